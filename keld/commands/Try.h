#pragma once
// `keld try setup.exe`: the installer run on a throwaway Windows machine made
// by Wine in a folder of its own, installing and then uninstalling, with a
// report of what it showed, made and left.

#include <iosfwd>
#include <string>

namespace keld {

struct TryOptions {
    std::string setup;
    bool dialogs = false;       // through the dialogs, not silently
    std::string shots;          // folder for the windows' pictures; empty: none
    std::string windowsVersion; // "winxp" ...; empty: Wine's default
    bool json = false;
    std::string keep;         // folder to make the machine in and keep; empty: a temporary one
    int timeoutSeconds = 600; // the longest the installer may go without a new window
};

// What `keld try` runs beside keld: the robot that reads and answers the
// windows (robot.exe) and the folder of the Wine scripts (try-wine.sh and
// the scripts it uses).
struct TryTools {
    std::string robot;
    std::string scripts;
};

// The Windows versions `--windows` takes.
bool isTryWindowsVersion(const std::string& name);
extern const char kTryWindowsVersions[];

// 0 when the installation had no problem and the uninstallation left nothing;
// 1 otherwise, each problem and leftover named; 2 when it cannot run here.
int runTry(const TryOptions& options, const TryTools& tools, std::ostream& out, std::ostream& err);

} // namespace keld
