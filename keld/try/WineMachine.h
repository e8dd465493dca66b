#pragma once
// The throwaway Windows machine of `keld try` as it stands between two
// programs: the files under its drive C: and its registry, read from the Wine
// prefix's own files (drive_c/, system.reg, user.reg), and what changed from
// one such picture to the next.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace keld {

// A value's data as the registry file writes it: "\"text\"", "dword:0000002a",
// "hex(2):41,00,...", "str(2):\"...\"". Two equal values have equal data.
using RegistryValues = std::map<std::string, std::string>; // value name ("" default) -> data
// Keys by their whole path with the root's name first ("HKLM\Software\Acme").
using Registry = std::map<std::string, RegistryValues>;

// Adds the keys of one Wine registry file (its text) under `root` ("HKLM",
// "HKCU"); false, with the line, when the text is not such a file.
bool readWineRegistry(const std::string& text, const std::string& root, Registry& into,
                      std::string& error);

// A value's data as a person reads it: the text of a string (each string of a
// list on its own, separated by " | "), the number of a DWORD, bytes in hex.
std::string registryValueText(const std::string& data);

struct MachineFile {
    bool folder = false;
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds, only ever compared
};

struct Machine {
    std::map<std::string, MachineFile> files; // "C:\Program Files\Acme\app.exe"
    Registry registry;
};

// The machine in the Wine prefix `prefix`; false, with the reason, when its
// files cannot be read.
bool readMachine(const std::string& prefix, Machine& machine, std::string& error);

// The Unix path of a file of drive C: ("C:\a\b" -> PREFIX/drive_c/a/b).
std::string unixPathOf(const std::string& prefix, const std::string& windowsPath);

struct ValueChange {
    std::string key;
    std::string name;
    std::string before; // empty when the value is new
    std::string after;  // empty when the value is gone
};

struct MachineChanges {
    std::vector<std::string> filesAdded, filesRemoved, filesChanged; // paths
    std::vector<std::string> keysAdded, keysRemoved;
    std::vector<ValueChange> values; // of keys on both sides, and of new keys
    bool empty() const;
};

MachineChanges compareMachines(const Machine& before, const Machine& after);

} // namespace keld
