/*
 * Runs keld's command line. runKeld first scans every word for --help, -h or --version, then parse
 * fills an Arguments and the matching command runs. build reads the project and the stub, settles
 * the output path, refuses to overwrite any input, and only then calls buildProject and writeBuild
 * in that order. Each command ends in one of three exit codes: usage mistakes go through
 * usageError for ExitUsage, failures give ExitProblems, and success gives ExitOk.
 */
#include "keld/commands/Cli.h"

#include "format/ArchiveLayout.h"
#include "keld/commands/Build.h"
#include "keld/commands/Help.h"
#include "keld/commands/Inspect.h"
#include "keld/project/Suggestion.h"
#include "keld/seam/Files.h"
#include "keld/seam/PathText.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace keld {

namespace {

// Printed for --help, for help with no topic, and after every usage error.
const char kUsage[] = "Usage:\n"
                      "  keld build PROJECT.toml [-o setup.exe] [--stub varnoke.exe] [-q]\n"
                      "  keld inspect setup.exe [--json]\n"
                      "  keld verify setup.exe [-q]\n"
                      "  keld try setup.exe [--dialogs] [--shots DIR] [--windows VERSION]\n"
                      "           [--json] [--keep DIR]\n"
                      "  keld help [project]\n"
                      "  keld --help | --version\n"
                      "\n"
                      "build    makes setup.exe (and its volume files) from a project file\n"
                      "inspect  shows what an installer holds, as its installer reads it\n"
                      "verify   checks an installer the way it checks itself; exit status 0\n"
                      "         only when it would install\n"
                      "try      installs and uninstalls it on a throwaway Windows machine\n"
                      "         (Wine, in a folder of its own) and reports what it showed,\n"
                      "         made and left; exit status 0 only with no problem and\n"
                      "         nothing left, 2 when Wine cannot run here\n"
                      "help     this text; \"help project\" shows every section and key a\n"
                      "         project file may hold, and what the installer does with it\n"
                      "\n"
                      "Exit status: 0 done, 1 problems in the project or the installer, 2 usage.\n";

// Filled by parse. The first word not starting with '-' is the command and the second is the
// input. An option tied to a command is only recognised once that command word has been seen:
// "keld -o x.exe build p.toml" fails with "unknown option -o".
struct Arguments {
    std::string command;
    std::string input;
    std::string output;
    std::string stub;
    bool quiet = false;
    bool json = false;
    // Collects --dialogs, --shots, --windows and --keep. runKeld adds setup and json just before
    // runTry.
    TryOptions trial;
};

// Returns ExitUsage so that callers can write `code = usageError(...)` or `return usageError(...)`
// in one step.
int usageError(std::ostream& err, const std::string& what) {
    err << "keld: " << what << "\n\n" << kUsage;
    return ExitUsage;
}

// False (reported) for anything the command does not take.
bool parse(const std::vector<std::string>& args, Arguments& a, std::ostream& err, int& code) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Whether a word follows, for the options that take a value; an option that ends the line
        // gets "needs a value".
        const bool hasValue = i + 1 < args.size();
        // Taken for any command and at any position, even where the command never reads it.
        if (arg == "-q" || arg == "--quiet") {
            a.quiet = true;
        } else if (arg == "--json" && (a.command == "inspect" || a.command == "try")) {
            a.json = true;
        } else if (arg == "--dialogs" && a.command == "try") {
            a.trial.dialogs = true;
        } else if ((arg == "--shots" || arg == "--windows" || arg == "--keep") &&
                   a.command == "try") {
            if (!hasValue) {
                code = usageError(err, arg + " needs a value");
                return false;
            }
            // Advancing i here consumes the value, so the loop does not take it as the input file;
            // the value may itself start with '-'.
            const std::string& value = args[++i];
            // The Windows version is checked against the known list now, so a bad one is a usage
            // error rather than a failure inside try.
            if (arg == "--windows" && !isTryWindowsVersion(value)) {
                code =
                    usageError(err, "--windows takes one of " + std::string(kTryWindowsVersions) +
                                        "; not \"" + value + "\"");
                return false;
            }
            (arg == "--shots"     ? a.trial.shots
             : arg == "--windows" ? a.trial.windowsVersion
                                  : a.trial.keep) = value;
        } else if ((arg == "-o" || arg == "--stub") && a.command == "build") {
            if (!hasValue) {
                code = usageError(err, arg + " needs a file name");
                return false;
            }
            (arg == "-o" ? a.output : a.stub) = args[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            code = usageError(err, "unknown option " + arg);
            return false;
        } else if (a.command.empty()) {
            a.command = arg;
            const std::vector<std::string> commands = {"build", "inspect", "verify", "try", "help"};
            if (std::find(commands.begin(), commands.end(), arg) == commands.end()) {
                code = usageError(err, "unknown command " + arg + didYouMean(arg, commands));
                return false;
            }
        } else if (a.input.empty()) {
            a.input = arg;
        } else {
            // A third plain word is refused, since every command takes at most one file.
            code = usageError(err, "one file at a time; \"" + arg + "\" is one too many");
            return false;
        }
    }
    if (a.command.empty()) {
        code = usageError(err, "no command given");
        return false;
    }
    // Only help may run without a file.
    if (a.input.empty() && a.command != "help") {
        code = usageError(err, a.command + " needs a file");
        return false;
    }
    return true;
}

// A missing or empty variable is silently absent. Text with trailing characters, or a negative
// number, only gets a warning and the build goes on without it: "17x" warns, "1700" gives 1700.
std::optional<int64_t> epochFrom(const char* text, std::ostream& err) {
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (*end != '\0' || value < 0) {
        err << "keld: SOURCE_DATE_EPOCH is not a number of seconds; it is ignored\n";
        return std::nullopt;
    }
    return int64_t(value);
}

// The first input that `output` would overwrite: the project, the stub, a page
// or picture, or a source file; empty when it is none of them.
std::string inputAt(const std::string& output, const Project& project,
                    const std::string& stubPath) {
    // The project, the stub and every settings source are reported at the project file's start;
    // source files are reported at their own place in the project.
    std::vector<std::pair<SourceLocation, std::string>> inputs = {
        {{project.path, 0, 0}, project.path}, {{project.path, 0, 0}, stubPath}};
    for (const std::string& path : project.settingsSources)
        inputs.push_back({{project.path, 0, 0}, path});
    for (const ProjectFile& f : project.files)
        inputs.push_back({f.where, f.source});
    // Checked in list order, so a clash with the project itself is reported before one with a
    // source.
    for (const auto& [where, path] : inputs)
        if (sameFile(output, path))
            return describe(where, "the output \"" + output + "\" is the input \"" + path +
                                       "\"; writing it would destroy it (name another with -o)");
    return std::string();
}

// Each early return comes before buildProject, so a bad project, stub or output path costs no
// compression.
int build(const Arguments& a, const CliEnvironment& env, std::ostream& out, std::ostream& err) {
    Project project;
    ProjectErrors problems;
    // Every message from readProject is printed, not just the first.
    if (!readProject(a.input, project, problems)) {
        for (const std::string& message : problems.messages)
            err << message << "\n";
        return ExitProblems;
    }
    BuildOptions options;
    // --stub wins over the environment's default stub.
    const std::string stubPath = a.stub.empty() ? env.defaultStub : a.stub;
    if (!readFile(stubPath, options.stub)) {
        err << "keld: " << unreadableFile("the installer stub", stubPath)
            << "; name one with --stub\n";
        return ExitProblems;
    }
    options.outputPath = a.output;
    // -o wins. Otherwise the project's output file is taken relative to the project's folder;
    // without either, it is "setup.exe" in the working directory.
    if (options.outputPath.empty())
        options.outputPath = project.output.file.empty()
                                 ? "setup.exe"
                                 : joinPath(project.baseDir, project.output.file);
    const std::string overwritten = inputAt(options.outputPath, project, stubPath);
    if (!overwritten.empty()) {
        err << overwritten << "\n";
        return ExitProblems;
    }
    options.sourceDateEpoch = epochFrom(env.sourceDateEpoch, err);
    // Only when not quiet and stderr is a terminal. Each line ends in '\r', so the next one
    // overwrites it.
    if (!a.quiet && env.terminal)
        options.progress = [&err](const std::string& line) { err << line << "\r" << std::flush; };

    BuildResult result;
    std::vector<std::string> errors;
    const bool built = buildProject(project, options, result, errors);
    // "\33[K" clears the last progress line, whether or not the build succeeded, so that error
    // messages do not mix with it.
    if (options.progress)
        err << "\33[K" << std::flush;
    if (!built) {
        for (const std::string& message : errors)
            err << message << "\n";
        return ExitProblems;
    }
    std::string error;
    // Reached only after a successful build, so a failed build leaves the output path untouched.
    if (!writeBuild(result, options.outputPath, error)) {
        err << "keld: " << error << "\n";
        return ExitProblems;
    }
    if (!a.quiet) {
        // For example "setup.exe: 81234 bytes, 3 files (204800 bytes), 2 volume files"; the volume
        // part appears only when there are volume files.
        out << options.outputPath << ": " << result.installer.setup.size() << " bytes, "
            << project.files.size() << " files (" << result.sourceBytes << " bytes)";
        if (!result.installer.volumes.empty())
            out << ", " << result.installer.volumes.size() << " volume files";
        out << "\n";
    }
    return ExitOk;
}

// The verdict alone decides the exit status. A rejection is always printed on err, even with -q.
int verify(const Arguments& a, std::ostream& out, std::ostream& err) {
    const SetupReading reading = readSetup(a.input);
    if (reading.verdict == SetupVerdict::Accepted) {
        if (!a.quiet)
            out << a.input << ": " << verdictText(reading) << " (" << reading.files.size()
                << " files)\n";
        return ExitOk;
    }
    err << a.input << ": " << verdictText(reading) << "\n";
    return ExitProblems;
}

// Prints whatever could be read, even from a rejected installer, and still exits with ExitProblems
// when it is not accepted.
int inspect(const Arguments& a, std::ostream& out) {
    const SetupReading reading = readSetup(a.input);
    if (a.json)
        out << inspectJson(reading).dump(2) << "\n";
    else
        printInspection(reading, out);
    return reading.verdict == SetupVerdict::Accepted ? ExitOk : ExitProblems;
}

// The usage, or the page the topic names.
int help(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (a.input.empty()) {
        out << kUsage;
        return ExitOk;
    }
    if (a.input == "project") {
        out << projectReference();
        return ExitOk;
    }
    return usageError(err, "no help on " + a.input + didYouMean(a.input, {"project"}));
}

} // namespace

int runKeld(const std::vector<std::string>& args, const CliEnvironment& env, std::ostream& out,
            std::ostream& err) {
    // These words win wherever they stand: "keld build --version" prints the version and builds
    // nothing.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return ExitOk;
        }
        if (arg == "--version") {
            // The format number is split into digits: 123 prints "keld 1.2 (archive format 123)",
            // because 123/100 = 1 and 123%100/10 = 2.
            out << "keld " << kFormatVersion / 100 << "." << kFormatVersion % 100 / 10
                << " (archive format " << kFormatVersion << ")\n";
            return ExitOk;
        }
    }
    Arguments a;
    // parse overwrites code only when it fails.
    int code = ExitUsage;
    if (!parse(args, a, err, code))
        return code;
    if (a.command == "build")
        return build(a, env, out, err);
    if (a.command == "verify")
        return verify(a, out, err);
    if (a.command == "help")
        return help(a, out, err);
    if (a.command == "try") {
        a.trial.setup = a.input;
        a.trial.json = a.json;
        return runTry(a.trial, env.tryTools, out, err);
    }
    // parse lets only five commands through, so this is inspect.
    return inspect(a, out);
}

} // namespace keld
