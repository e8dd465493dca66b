#pragma once
// The path variables with the target machine's values (actions/PathVariables.h
// holds the names and the expansion).

#include "actions/PathVariables.h"
#include "core/String.h"

// Looks each value up when asked: the folders as the registry says now, the
// installation's directories, the installer's own place.
class MachinePathVariables : public PathVariableSource {
public:
    String value(PathVariable variable) const override;
};

// Every value, for the batch file's SET lines.
PathVariableValues currentPathVariables();

// Replaces the path variables of text with the machine's values.
void expandPathVariables(String& text);
