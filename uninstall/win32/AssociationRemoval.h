#pragma once
// The uninstaller's side of the file associations (actions/win32/Associations.h
// makes them).

#include "core/Array.h"
#include "core/String.h"

// Puts back the values the associations replaced,
// and removes the keys and values they made where there were none (a type
// they made, and its extension, once nothing else is left below it); then
// tells the shell. What the record does not show as made stays.
struct RecordedAssociation;
void removeFileAssociations(const Array<RecordedAssociation>& associations,
                            const String& productName);
