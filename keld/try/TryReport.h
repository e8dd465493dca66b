#pragma once
// What `keld try` tells a publisher: the windows the installer showed, what
// the installation made on the throwaway machine, what its uninstallation
// left, and every problem on the way; as text and as JSON.

#include "keld/try/WineMachine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace keld {

struct TryWindow {
    int number = 0;
    std::string stage; // "install" or "uninstall"
    std::string caption;
    std::string text;
    std::string pressed; // the button pressed, if any
    std::string picture; // the PNG written for it, if any
};

struct TryItem {
    std::string what;   // a path, or a key's path
    std::string detail; // a size, a shortcut's target, a value's name and data
};

struct TryInstallation {
    std::vector<TryItem> files;     // path, size
    std::vector<TryItem> folders;   // path
    std::vector<TryItem> shortcuts; // link path, target and arguments
    std::string uninstallKey;
    std::vector<TryItem> uninstallValues; // name, data
    std::vector<TryItem> fileTypes;       // key, "name = data"
    std::vector<TryItem> registry;        // the other keys and values written
    std::vector<TryItem> pathChanges;     // PATH values or autoexec.bat
    std::vector<TryItem> restartPending;  // replacements and deletions left for a restart
    std::vector<TryItem> changedOutside;  // files that existed before and changed or went
};

struct TryReport {
    std::string setup;
    std::string windowsVersion; // empty: Wine's default
    bool dialogs = false;
    bool ran = false; // the installer was run at all
    std::vector<TryWindow> windows;
    TryInstallation installation;
    std::string uninstallCommand;   // the entry's QuietUninstallString, as run
    std::vector<TryItem> leftovers; // what differs from the machine before
    std::vector<std::string> problems;
    std::vector<std::string> notes; // worth knowing, no failure

    bool passed() const { return problems.empty() && leftovers.empty(); }
};

// Reads one file of the throwaway machine by its Windows path; false when it
// cannot.
using MachineFileReader = std::function<bool(const std::string& path, std::vector<uint8_t>&)>;

// What the installation made: the changes from the machine before it to the
// machine after it, sorted for a person.
TryInstallation describeInstallation(const Machine& before, const Machine& after,
                                     const MachineFileReader& read);

// Everything of the machine after the uninstallation that differs from the
// machine before the installation.
std::vector<TryItem> describeLeftovers(const Machine& before, const Machine& after);

// The problems an Install.LOG block reports: empty when its last block ends
// with one of the success texts, else that block after its header.
std::string installLogProblems(const std::string& log,
                               const std::vector<std::string>& successTexts);

void printTryReport(const TryReport& report, std::ostream& out);
nlohmann::ordered_json tryReportJson(const TryReport& report);

} // namespace keld
