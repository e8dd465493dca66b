#pragma once
// The %Name% tokens of the texts the installer expands (targets, the
// installation folder, shortcut arguments and working folders, association
// commands and icons, deletion patterns, uninstall values). The installer
// replaces its own path variables and leaves any other token as it stands, so
// a misspelt or foreign one (%InstalDir%, %ProgramFiles%) would become part of
// a path on the target machine: keld refuses it instead. Batches are not
// checked: there %1, %PATH% and their own SET variables are the command
// processor's.

#include <toml++/toml.h>

#include <string>

namespace keld {

class ProjectReading;

// The first "%Name%" of `text` that is not one of the installer's path
// variables, compared without regard to case; empty when there is none. A
// name starts with a letter or "_" and holds letters, digits, "_" and
// parentheses ("%ProgramFiles(x86)%"). A doubled percent, a lone one, "%1"
// and a URL escape such as "%C3%" name no variable.
std::string unknownPathVariable(const std::string& text);

// "%BootDrive%, %CommonDir%, ... and %WinDir%", for messages.
std::string pathVariableList();

// Reports, at the key, an unknown variable in the text of `key` in `table`;
// false when it did. A key that is absent or no text is left to its reader.
bool onlyPathVariables(ProjectReading& r, const toml::table& table, const char* key);

} // namespace keld
