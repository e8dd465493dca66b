#pragma once
// One destination, one file. The installer writes the archive's files one
// after the other: a second file for the same place would replace the first
// without a word, and the uninstall list would name the place twice. So keld
// takes each destination once. One source listed twice (a folder, then one of
// its files again for a shortcut) stays one file with the options of both;
// two sources, or options that contradict each other, are refused.
// Destinations compare as the installer's paths do: completed against the
// place the kind, the options and the target say, without regard to case.

#include "keld/project/Project.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace keld {

// Where the installer puts `file`, each place it completes names against
// written as its path variable ("%InstallDir%\help\a.html"), in the code page
// of the names. `uninstallSubdir` places the uninstall folder.
std::string destinationOf(const ProjectFile& file, const std::string& uninstallSubdir);

class FileDestinations {
public:
    // Adds to `files`; its names and texts are in `codePage`.
    FileDestinations(std::vector<ProjectFile>& files, std::string uninstallSubdir, int codePage);

    // Adds `file`, or merges it into the earlier entry of its source for the
    // same destination. Returns why it cannot (another source, or an option
    // both set differently), for the position of `file`; empty when it could.
    std::string add(const ProjectFile& file);

private:
    std::vector<ProjectFile>& files_;
    std::string uninstallSubdir_;
    int codePage_;
    std::unordered_map<std::string, size_t> byDestination_; // folded -> index in files_
};

} // namespace keld
