/*
 * Runs the Windows build's programs under Wine through the robot and reads back what they left in
 * the prefix's registry and user folders. Each run entry point turns `presses` into robot flags
 * with pressArgs, adds its own flags and the program after "--", and passes the list to runRobot.
 * runRobot checks the environment, starts "wine robot.exe" through runWine and parses the robot's
 * JSON lines into a RunResult. The registry helpers also call reg.exe through runWine, pick the
 * view with registryView, and fail the current test when the registry cannot be read.
 */
#include "Wine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// Beyond the robot's own timeout: Wine's start, and a robot that itself hangs.
const int kWatchdogExtraSeconds = 60;

// The environment is checked before anything is spawned, so a run without WINEPREFIX or DISPLAY
// returns only an error and never touches the user's own Wine.
RunResult runRobot(const std::vector<std::string>& robotArgs, int timeoutSeconds) {
    RunResult result;
    std::string problem = wineEnvironmentProblem();
    if (!problem.empty()) {
        result.error = problem;
        return result;
    }
    // "wine" comes first so that runWine's retry message can name the element after it; --timeout
    // goes before the caller's arguments because the robot stops reading options at "--".
    std::vector<std::string> argv = {"wine", robotExe(), "--timeout",
                                     std::to_string(timeoutSeconds)};
    argv.insert(argv.end(), robotArgs.begin(), robotArgs.end());
    // The robot says "starting" before it starts the program, so a robot that
    // printed nothing has done nothing, and only then is it started again.
    ProcessResult process = runWine(argv, timeoutSeconds + kWatchdogExtraSeconds);
    // The robot sends the program's own output to its stderr, so stderr is the readable log and
    // stdout carries only JSON lines.
    result.output = process.err;
    result.robotStatus = process.status;
    parseRobotOutput(process.out, result);
    // The order decides which error wins: a failed start, then the watchdog's kill, and each
    // replaces any error the robot printed; a missing exit is reported only when the robot gave no
    // error of its own.
    if (!process.startError.empty())
        result.error = process.startError;
    else if (process.timedOut)
        result.error = "the robot did not end: killed after " +
                       std::to_string(timeoutSeconds + kWatchdogExtraSeconds) + " s";
    else if (result.error.empty() && result.exitCode < 0)
        result.error = "the robot reported no exit (status " + std::to_string(process.status) +
                       "): " + process.err;
    return result;
}

// Keeps the order of `presses`, since the robot uses labels one per window in that order. sizeof
// on the prefix array counts its terminating NUL, hence the -1: "watch:Setup" has a 7-byte prefix
// array, so substr(6) gives "Setup" and the pair "--watch", "Setup".
std::vector<std::string> pressArgs(const std::vector<std::string>& presses) {
    std::vector<std::string> args;
    for (const std::string& press : presses) {
        // rfind(prefix, 0) == 0 is a starts-with test; entries matching no prefix are plain labels
        // or "id:N".
        if (press.rfind(kWatchPrefix, 0) == 0) {
            args.push_back("--watch");
            args.push_back(press.substr(sizeof kWatchPrefix - 1));
        } else if (press.rfind(kWatchProgressPrefix, 0) == 0) {
            args.push_back("--watch-progress");
            args.push_back(press.substr(sizeof kWatchProgressPrefix - 1));
        } else if (press.rfind(kFollowPrefix, 0) == 0) {
            args.push_back("--follow");
            args.push_back(press.substr(sizeof kFollowPrefix - 1));
        } else {
            args.push_back("--press");
            args.push_back(press);
        }
    }
    return args;
}

std::string programPath(const std::string& program) {
    // Only an absolute Unix path is converted; a relative path or one already in Windows form is
    // passed unchanged.
    return !program.empty() && program[0] == '/' ? toWinePath(program) : program;
}

} // namespace

ProcessResult runWine(const std::vector<std::string>& argv, int timeoutSeconds) {
    ProcessResult process;
    for (int attempt = 1;; ++attempt) {
        process = runProcess(argv, timeoutSeconds);
        // A start counts as failed only with a positive status, no output on either stream, no
        // timeout and no start error; anything else is returned at once.
        const bool neverStarted = process.status > 0 && process.out.empty() &&
                                  process.err.empty() && !process.timedOut &&
                                  process.startError.empty();
        // The third attempt is returned whatever it looks like.
        if (!neverStarted || attempt == 3)
            return process;
        const auto wine = std::find(argv.begin(), argv.end(), "wine");
        // The message names the element after "wine", or the first element when none follows it.
        const std::string& program = wine + 1 < argv.end() ? *(wine + 1) : argv.front();
        std::fprintf(stderr,
                     "e2e: %s ended with status %d before printing anything: started again\n",
                     program.c_str(), process.status);
    }
}

std::string wineEnvironmentProblem() {
    const char* prefix = std::getenv("WINEPREFIX");
    const char* display = std::getenv("DISPLAY");
    // Both variables must be set and non-empty; the robot's existence is checked only after that.
    if (!prefix || !*prefix || !display || !*display)
        return "WINEPREFIX and DISPLAY are not set: run the end-to-end tests in the "
               "environment of scripts/wine-env.sh";
    if (!std::filesystem::exists(robotExe()))
        return "no robot at " + robotExe() + ": build the windows preset first";
    return std::string();
}

RunResult runUnderRobot(const std::vector<std::string>& programArgs,
                        const std::vector<std::string>& presses, int timeoutSeconds) {
    // An empty list is rejected here, before programArgs[0] is read.
    if (programArgs.empty()) {
        RunResult result;
        result.error = "no program to run";
        return result;
    }
    std::vector<std::string> args = pressArgs(presses);
    args.push_back("--");
    // Only the program path is converted; the remaining elements go over unchanged, and the robot
    // quotes each one for the C runtime's splitter.
    args.push_back(programPath(programArgs[0]));
    args.insert(args.end(), programArgs.begin() + 1, programArgs.end());
    return runRobot(args, timeoutSeconds);
}

RunResult runUnderRobotRaw(const std::string& program, const std::string& argumentText,
                           const std::vector<std::string>& presses, int timeoutSeconds) {
    std::vector<std::string> args = pressArgs(presses);
    // --cmdline must come before "--", and the robot refuses it together with further program
    // arguments, so only the program follows.
    args.push_back("--cmdline");
    args.push_back(argumentText);
    args.push_back("--");
    args.push_back(programPath(program));
    return runRobot(args, timeoutSeconds);
}

RunResult runUnderRobotHolding(const std::string& program, const std::string& argumentText,
                               const std::string& heldFile, const std::vector<std::string>& presses,
                               int timeoutSeconds) {
    std::vector<std::string> args = pressArgs(presses);
    args.push_back("--hold");
    args.push_back(heldFile);
    args.push_back("--cmdline");
    args.push_back(argumentText);
    args.push_back("--");
    args.push_back(programPath(program));
    return runRobot(args, timeoutSeconds);
}

RunResult runUnderRobotAs(const std::string& program, const std::string& argv0,
                          const std::string& argumentText, const std::vector<std::string>& presses,
                          int timeoutSeconds) {
    std::vector<std::string> args = pressArgs(presses);
    args.push_back("--argv0");
    args.push_back(argv0);
    args.push_back("--cmdline");
    args.push_back(argumentText);
    args.push_back("--");
    args.push_back(programPath(program));
    return runRobot(args, timeoutSeconds);
}

RunResult runCommandLineUnderRobot(const std::string& commandLine,
                                   const std::vector<std::string>& presses, int timeoutSeconds) {
    std::vector<std::string> args = pressArgs(presses);
    // The command line is passed untouched: no path conversion, since it must already be in the
    // form Windows parses.
    args.push_back("--whole-line");
    args.push_back("--");
    args.push_back(commandLine);
    return runRobot(args, timeoutSeconds);
}

void parseRobotOutput(const std::string& stdoutText, RunResult& result) {
    std::istringstream lines(stdoutText);
    std::string line;
    while (std::getline(lines, line)) {
        // Parsing without exceptions marks bad JSON as discarded, so a stray line from the program
        // is kept as text instead of aborting the test.
        nlohmann::json item = nlohmann::json::parse(line, nullptr, false);
        if (item.is_discarded() || !item.is_object()) {
            result.strayText += line + "\n";
        } else if (item.contains("window")) {
            Window window;
            window.caption = item.value("caption", "");
            window.text = item.value("text", "");
            window.pressed = item.value("pressed", "");
            for (const nlohmann::json& button : item.value("buttons", nlohmann::json::array()))
                window.buttons.push_back(Button{button.value("id", 0), button.value("label", "")});
            result.windows.push_back(window);
            // A followed dialog's window line carries "progress", and that first sight also
            // becomes the first Update; a missing progress reads as -1 and a missing time as 0.
            if (item.contains("progress"))
                result.updates.push_back(
                    Update{window.text, item.value("progress", -1), item.value("ms", 0LL)});
        } else if (item.contains("update")) {
            result.updates.push_back(
                Update{item.value("text", ""), item.value("progress", -1), item.value("ms", 0LL)});
        } else if (item.contains("starting")) {
            // Printed before the program starts; nothing to keep.
        } else if (item.contains("exit")) {
            result.exitCode = item["exit"].get<long long>();
        } else if (item.contains("error")) {
            // A later error line replaces an earlier one.
            result.error = item.value("error", "");
            if (item.contains("visible"))
                result.error += " (windows: " + item["visible"].dump() + ")";
        } else {
            result.strayText += line + "\n";
        }
    }
}

std::string windowsBuildDir() {
    return VARNOKE_WIN_BUILD_DIR;
}

std::string varnokeExe() {
    return windowsBuildDir() + "/installer/varnoke.exe";
}

std::string robotExe() {
    return windowsBuildDir() + "/tests/robot/robot.exe";
}

std::string toWinePath(const std::string& unixPath) {
    // lexically_normal drops "." and ".." parts: "/a/./b/../c" becomes "Z:\a\c".
    std::string absolute = std::filesystem::absolute(unixPath).lexically_normal().string();
    std::string out = "Z:";
    for (char c : absolute)
        out += c == '/' ? '\\' : c;
    return out;
}

std::optional<RegistryValue> parseRegQuery(const std::string& output, const std::string& name) {
    // reg.exe shows each value as "    NAME    TYPE    DATA", the default one as
    // "(Default)"; names may contain blanks, so the line is matched from its start.
    std::string lead = "    " + (name.empty() ? std::string("(Default)") : name) + "    REG_";
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // reg.exe ends its lines with "\r\n", and a left-over '\r' would end up in the data.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, lead.size(), lead) != 0)
            continue;
        // Stepping back 4 characters keeps "REG_" in `rest`: for name "Path" and the line "
        // Path    REG_SZ    C:\x", `rest` is "REG_SZ    C:\x", so the type is "REG_SZ" and the
        // data is "C:\x". Without a second gap the data stays empty.
        std::string rest = line.substr(lead.size() - 4);
        size_t gap = rest.find("    ");
        RegistryValue value;
        value.type = rest.substr(0, gap);
        if (gap != std::string::npos)
            value.data = rest.substr(gap + 4);
        return value;
    }
    return std::nullopt;
}

std::string windowsSeen(const RunResult& run) {
    std::string all;
    for (const Window& w : run.windows)
        all += "[" + w.caption + ": " + w.text + "] ";
    return all;
}

std::string registryView(const std::string& key) {
    // The root is the text before the first backslash, so both "HKCR\.acmenote" and
    // "HKEY_CLASSES_ROOT\..." select the 64-bit view.
    const std::string root = key.substr(0, key.find('\\'));
    if (root == "HKCR" || root == "HKEY_CLASSES_ROOT")
        return "/reg:64";
    return "/reg:32";
}

std::optional<RegistryValue> readRegistry32(const std::string& key, const std::string& name) {
    // A registry that cannot be read must not pass for a missing value.
    std::string problem = wineEnvironmentProblem();
    if (!problem.empty()) {
        ADD_FAILURE() << problem;
        return std::nullopt;
    }
    std::vector<std::string> argv = {"wine", "reg", "query", key};
    if (name.empty())
        argv.push_back("/ve");
    else {
        argv.push_back("/v");
        argv.push_back(name);
    }
    argv.push_back(registryView(key));
    // The query may also succeed without a line for the name, and then parseRegQuery returns
    // nothing as well.
    ProcessResult process = runWine(argv, 60);
    // reg.exe ends with 1 when the key or the value does not exist.
    if (process.status == 1)
        return std::nullopt;
    if (process.status != 0) {
        ADD_FAILURE() << "wine reg query " << key << " failed (status " << process.status
                      << "): " << process.startError << process.err;
        return std::nullopt;
    }
    return parseRegQuery(process.out, name);
}

bool registryKeyExists32(const std::string& key) {
    std::string problem = wineEnvironmentProblem();
    if (!problem.empty()) {
        ADD_FAILURE() << problem;
        return false;
    }
    ProcessResult process = runWine({"wine", "reg", "query", key, registryView(key)}, 60);
    // Status 1 (no such key) is a plain false; any other non-zero status also fails the test.
    if (process.status != 0 && process.status != 1)
        ADD_FAILURE() << "wine reg query " << key << " failed (status " << process.status
                      << "): " << process.startError << process.err;
    return process.status == 0;
}

void writeRegistry32(const std::string& key, const std::string& name, const std::string& value) {
    std::string problem = wineEnvironmentProblem();
    if (!problem.empty()) {
        ADD_FAILURE() << problem;
        return;
    }
    std::vector<std::string> argv = {"wine", "reg", "add", key};
    if (name.empty()) {
        argv.push_back("/ve");
    } else {
        argv.push_back("/v");
        argv.push_back(name);
    }
    const std::string view = registryView(key);
    // The list holds pointers into `value` and `view`; both outlive the loop, and argv stores its
    // own copies of the strings. /f lets reg.exe overwrite an existing value without asking.
    for (const char* arg : {"/d", value.c_str(), "/f", view.c_str()})
        argv.push_back(arg);
    ProcessResult process = runWine(argv, 60);
    if (process.status != 0)
        ADD_FAILURE() << "wine reg add " << key << " failed (status " << process.status
                      << "): " << process.startError << process.err;
}

void deleteRegistryKey32(const std::string& key) {
    // Without a usable environment nothing is done and no failure is added; the status is ignored,
    // so a key that is already gone is fine.
    if (wineEnvironmentProblem().empty())
        runWine({"wine", "reg", "delete", key, "/f", registryView(key)}, 60);
}

void forgetEarlierExampleRuns() {
    // The uninstall entry and the file type's two keys, all deleted with whatever lies below them.
    for (const char* key :
         {"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Acme Notes",
          "HKCR\\.acmenote", "HKCR\\AcmeNotes.Note"})
        deleteRegistryKey32(key);
}

namespace {

// "unins" and eight hexadecimal digits, ".bat": the uninstaller's clean-up
// batches; ".exe": the uninstaller a batch deletes once it has ended.
bool isCleanupBatchName(const std::string& name) {
    // 17 characters are "unins", eight hex digits and a four-character extension:
    // "unins1a2B3c4D.bat" passes, "unins1234567g.exe" fails on 'g'. The digits may be either case;
    // the extension must be lower case.
    if (name.size() != 17 || name.compare(0, 5, "unins") != 0 ||
        (name.compare(13, 4, ".bat") != 0 && name.compare(13, 4, ".exe") != 0))
        return false;
    return std::all_of(name.begin() + 5, name.begin() + 13,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool anyCleanupBatch() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix)
        return false;
    // The error_code overloads never throw; the first error ends the search with "not found".
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (std::filesystem::recursive_directory_iterator
             it(std::string(prefix) + "/drive_c/users", options, error),
         end;
         it != end; it.increment(error)) {
        if (error)
            break;
        // Folders deeper than five levels below "users" are listed but not entered.
        if (it.depth() > 5)
            it.disable_recursion_pending();
        if (isCleanupBatchName(it->path().filename().string()))
            return true;
    }
    return false;
}

} // namespace

bool cleanupBatchesFinished() {
    // 300 polls 100 ms apart make the 30-second limit; when no batch is found the first check
    // returns at once.
    for (int i = 0; i < 300; ++i) {
        if (!anyCleanupBatch())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace e2e
