/*
 * Runs an installer under Wine in a work folder of its own and reports what it showed, made and
 * left. It first reads setup.exe through readSetup and refuses one that is not accepted, checks
 * that the robot and try-wine.sh exist, and has the script prepare a Wine prefix. Trial takes
 * three snapshots of that machine: before, after the install and after the quiet uninstall. It
 * drives each stage through the robot, whose JSON lines become the report's windows, problems and
 * notes. Install.LOG files are searched for problems, the before and after snapshots give the
 * leftovers, and the robot's bitmaps become PNG files; runTry prints the report as text or JSON
 * and returns its exit code.
 */
#include "keld/commands/Try.h"

#include "keld/commands/Cli.h"
#include "keld/commands/Inspect.h"
#include "keld/project/CodePage.h"
#include "keld/seam/Files.h"
#include "keld/seam/PathText.h"
#include "keld/seam/Picture.h"
#include "keld/seam/Program.h"
#include "keld/try/TryReport.h"
#include "keld/try/WineMachine.h"
#include "program/MessageTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace keld {

// The same list is the text users are shown and the text isTryWindowsVersion matches against, so
// the names must stay separated by ", ".
const char kTryWindowsVersions[] =
    "win95, win98, winme, nt40, win2k, winxp, win2003, vista, win2008, win7, win8, win81, "
    "win10, win11";

bool isTryWindowsVersion(const std::string& name) {
    // Bracketing the list with ", " and "," matches whole names only: "win8" finds ", win8," and
    // never the inside of ", win81,", and an empty name is rejected outright.
    const std::string list = std::string(", ") + kTryWindowsVersions + ",";
    return !name.empty() && list.find(", " + name + ",") != std::string::npos;
}

namespace {

namespace fs = std::filesystem;

// Where Wine sees a file of the building machine: drive Z: is its root.
std::string winePath(const std::string& unixPath) {
    std::error_code ec;
    // Relative paths are made absolute against the current directory and normalized, so
    // "/tmp/a/../setup.exe" becomes "Z:\tmp\setup.exe".
    std::string path = fromFsPath(fs::absolute(toFsPath(unixPath), ec).lexically_normal());
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

// The installer's texts are in the product's code page; Wine shows them, and
// the robot reads them, as Unicode.
std::string shown(const std::string& text) {
    // The code page is fixed at 1252 for every installer.
    return fromCodePage(text, 1252);
}

// Used on texts from the robot and from Install.LOG, so Windows line ends show as single newlines.
std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// One message in every language of the installer, as the installer shows it.
std::vector<std::string> messageTexts(const InstallSettings& settings, int id) {
    std::vector<std::string> texts;
    // The loop runs at least once, for language 0, even when the settings count no languages; a
    // language whose message is empty adds nothing, so the result may be empty.
    for (int language = 0; language < std::max(1, settings.languages.count()); ++language) {
        const String text =
            messageFrom(settings.messageTable, id, language, settings.productName, "C:\\windows");
        if (!text.isEmpty())
            texts.push_back(text.c_str());
    }
    return texts;
}

// A file name's part for a window's caption: "License Agreement" ->
// "license-agreement".
std::string pictureName(int number, const std::string& caption) {
    // Lowercase letters and digits are kept and capitals are lowered; every run of other bytes
    // (spaces, punctuation, non-ASCII) becomes one dash, and never a leading one.
    std::string slug;
    for (char c : caption) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += c;
        else if (c >= 'A' && c <= 'Z')
            slug += char(c - 'A' + 'a');
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
        // The slug stops growing once it reaches 40 characters.
        if (slug.size() >= 40)
            break;
    }
    // Trailing dashes are dropped, so "Setup!" numbered 1 gives "window-01-setup.png", and a
    // caption with no letters or digits gives "window-01.png".
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    // The number is zero-padded to two digits; a three-digit number just makes the prefix longer.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "window-%02d", number);
    return std::string(prefix) + (slug.empty() ? "" : "-" + slug) + ".png";
}

// The robot's picture of the screen (a 24-bit bitmap, rows bottom up) as PNG.
bool convertPicture(const std::string& bmp, const std::string& png, std::string& error) {
    std::vector<uint8_t> bytes;
    // 54 bytes is a BMP's file header (14) plus its info header (40); anything shorter, or not
    // starting with "BM", is refused.
    if (!readFile(bmp, bytes) || bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        error = "no picture in " + bmp;
        return false;
    }
    // Reads a little-endian 32-bit value at a byte offset of the header.
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    // Offsets 10, 18, 22 and 28 are the BMP fields for the start of the pixels, the width, the
    // height and the bits per pixel; a negative height (rows top down) fails the height check
    // below.
    const uint32_t offset = u32(10);
    const int width = int(u32(18));
    const int height = int(u32(22));
    const uint32_t bits = uint32_t(bytes[28]) | uint32_t(bytes[29]) << 8;
    // Each BMP row is padded to a multiple of four bytes: width 3 needs 9 bytes and gets a stride
    // of 12, while width 4 needs 12 and keeps 12.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    // The size caps and the division check that height rows of stride bytes fit after offset,
    // without multiplying to an overflow.
    if (bits != 24 || width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        offset > bytes.size() || (bytes.size() - offset) / stride < size_t(height)) {
        error = "the picture " + bmp + " is not a 24-bit bitmap";
        return false;
    }
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up, so output row y reads file row height-1-y.
        const uint8_t* row = &bytes[offset + size_t(height - 1 - y) * stride];
        uint8_t* to = &rgb[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x) {
            // The file stores blue, green, red; the bytes are swapped into red, green, blue for
            // writePng.
            to[x * 3] = row[x * 3 + 2];
            to[x * 3 + 1] = row[x * 3 + 1];
            to[x * 3 + 2] = row[x * 3];
        }
    }
    return writePng(png, width, height, rgb, error);
}

// How long the programs an installer or uninstaller started may run on once it
// has ended.
constexpr int kAfterSeconds = 60;

// One run of the try command. run sets settings_ and work_ and every later step uses them, and
// rawPictures_ grows in step with report.windows.
class Trial {
public:
    Trial(const TryOptions& options, const TryTools& tools, std::ostream& err)
        : options_(options), tools_(tools), err_(err) {}

    // Returns ExitProblems when the reading is not accepted (report.ran stays false); ExitUsage
    // when the tools, the Wine check or the work folder fail; and otherwise runInWork's code.
    int run(TryReport& report) {
        report.setup = options_.setup;
        report.windowsVersion = options_.windowsVersion;
        report.dialogs = options_.dialogs;
        // settings_ points into this local reading, so the other methods may use it only while run
        // is still executing.
        const SetupReading reading = readSetup(options_.setup);
        if (reading.verdict != SetupVerdict::Accepted) {
            report.problems.push_back(options_.setup + ": " + verdictText(reading));
            return ExitProblems;
        }
        settings_ = &reading.settings;
        if (!fileInfo(tools_.robot)) {
            err_ << "keld try: the robot that answers the installer's windows is missing ("
                 << tools_.robot << "); install keld whole with cmake --install\n";
            return ExitUsage;
        }
        const std::string script = joinPath(tools_.scripts, "try-wine.sh");
        if (!fileInfo(script)) {
            err_ << "keld try: the Wine scripts are missing (" << script
                 << "); install keld whole with cmake --install\n";
            return ExitUsage;
        }
        std::string error;
        // Any nonzero status from the check means Wine cannot be used here; only a negative one,
        // where the program could not be run at all, prints runProgram's error.
        int status = runProgram({"bash", script, "check"}, std::string(), error);
        if (status != 0) {
            if (status < 0)
                err_ << "keld try: " << error << "\n";
            return ExitUsage;
        }
        if (!makeWorkFolder(error)) {
            err_ << "keld try: " << error << "\n";
            return ExitUsage;
        }
        // From here on, the report is printed even when a later stage ends early.
        report.ran = true;
        const int code = runInWork(report, script);
        // Without --keep, the work folder (prefix and raw bitmaps included) is removed whatever
        // the outcome; with --keep it stays for inspection.
        if (options_.keep.empty()) {
            std::error_code ec;
            fs::remove_all(toFsPath(work_), ec);
        }
        return code;
    }

private:
    // A temporary folder when --keep is empty. Otherwise the kept folder must be absent or empty,
    // so an earlier machine is never mixed into this one.
    bool makeWorkFolder(std::string& error) {
        if (options_.keep.empty()) {
            work_ = makeTemporaryFolder("keld-try-", error);
            return !work_.empty();
        }
        std::error_code ec;
        const fs::path keep = toFsPath(options_.keep);
        if (fs::exists(keep, ec) && !fs::is_empty(keep, ec)) {
            error = "--keep wants a new or empty folder; " + options_.keep + " is not";
            return false;
        }
        fs::create_directories(keep, ec);
        if (ec) {
            error = "cannot make " + options_.keep + ": " + ec.message();
            return false;
        }
        // Stored absolute, so the scripts get a full path whatever the current directory is.
        work_ = fromFsPath(fs::absolute(keep, ec));
        return true;
    }

    std::string prefix() const { return joinPath(work_, "wineprefix"); }

    // The stages run in a fixed order: prepare, snapshot, install, snapshot, uninstall, snapshot.
    // A snapshot that cannot be read, or a stage that cannot start, ends the run with ExitUsage;
    // the first snapshot is compared with both later ones.
    int runInWork(TryReport& report, const std::string& script) {
        std::string error;
        const std::string uninstaller =
            fileNameOf(shown(settings_->uninstallerName.c_str()), PathStyle::Windows);
        // prepare gets the work folder, the Windows version, setup's file name and, when the
        // settings name one, the uninstaller's file name in Windows form.
        std::vector<std::string> prepare = {
            "bash", script, "prepare", work_, options_.windowsVersion, fileNameOf(options_.setup)};
        if (!uninstaller.empty())
            prepare.push_back(uninstaller);
        if (runProgram(prepare, std::string(), error) != 0) {
            if (!error.empty())
                err_ << "keld try: " << error << "\n";
            return ExitUsage;
        }
        Machine before, installed, after;
        if (!readMachine(prefix(), before, error)) {
            err_ << "keld try: " << error << "\n";
            return ExitUsage;
        }

        // The installation, through the robot.
        const std::string rawShots = joinPath(work_, "pictures");
        std::vector<std::string> robot = robotCommand(rawShots);
        robot.push_back("--");
        robot.push_back(winePath(options_.setup));
        if (!options_.dialogs)
            robot.push_back("/a");
        if (!runStage(report, robot, "install"))
            return ExitUsage;
        if (!readMachine(prefix(), installed, error)) {
            err_ << "keld try: " << error << "\n";
            return ExitUsage;
        }
        const std::string drive = prefix();
        // Files the installation names are read from the prefix: unixPathOf maps a Windows path on
        // the machine to its file under prefix().
        report.installation = describeInstallation(
            before, installed, [&](const std::string& path, std::vector<uint8_t>& bytes) {
                return readFile(unixPathOf(drive, path), bytes);
            });
        // Install.LOG is searched using the before and installed snapshots, so the uninstall
        // cannot remove it first.
        checkInstallLog(report, before, installed);

        // The uninstallation, as Add/Remove Programs starts it silently.
        const std::string key = report.installation.uninstallKey;
        const auto entry = installed.registry.find(key);
        std::string quiet;
        if (entry != installed.registry.end()) {
            const auto value = entry->second.find("QuietUninstallString");
            if (value != entry->second.end())
                quiet = registryValueText(value->second);
        }
        if (quiet.empty()) {
            report.problems.push_back(
                key.empty() ? "the installation made no uninstall entry: nothing takes the "
                              "product back"
                            : "the uninstall entry " + key +
                                  " has no QuietUninstallString: it cannot be taken back "
                                  "unattended");
        } else {
            report.uninstallCommand = quiet;
            // An empty shots folder means the uninstall's windows get no pictures.
            std::vector<std::string> uninstall = robotCommand(std::string());
            uninstall.insert(uninstall.end(), {"--whole-line", "--", quiet});
            if (!runStage(report, uninstall, "uninstall"))
                return ExitUsage;
        }
        if (!readMachine(prefix(), after, error)) {
            err_ << "keld try: " << error << "\n";
            return ExitUsage;
        }
        // Leftovers are the machine before installation compared with the machine after
        // uninstallation.
        report.leftovers = describeLeftovers(before, after);
        savePictures(report, rawShots);
        // The report's passed() chooses between ExitOk and ExitProblems.
        return report.passed() ? ExitOk : ExitProblems;
    }

    // Each stage is try-wine.sh run in the work folder with kAfterSeconds, then the robot with the
    // per-window timeout, then the watched and answered captions in every language. A shots folder
    // is made and passed only for the install stage, and only when --shots was given.
    std::vector<std::string> robotCommand(const std::string& shots) {
        std::vector<std::string> robot = {"bash",
                                          joinPath(tools_.scripts, "try-wine.sh"),
                                          "run",
                                          work_,
                                          std::to_string(kAfterSeconds),
                                          "--",
                                          tools_.robot,
                                          "--timeout",
                                          std::to_string(options_.timeoutSeconds)};
        if (!shots.empty() && !options_.shots.empty()) {
            std::error_code ec;
            fs::create_directories(toFsPath(shots), ec);
            robot.insert(robot.end(), {"--shots", winePath(shots)});
        }
        // The progress dialogs are watched, never pressed: their one button cancels.
        for (int id : {54, 55})
            for (const std::string& caption : messageTexts(*settings_, id))
                robot.insert(robot.end(), {"--watch-progress", shown(caption)});
        // Asked whether to read the problems, the robot says no: they are read
        // from Install.LOG, and no editor is left open.
        for (const std::string& caption : messageTexts(*settings_, 41))
            robot.insert(robot.end(), {"--answer", shown(caption) + "=No"});
        return robot;
    }

    // Runs one stage and reads the robot's lines; false when it could not run.
    bool runStage(TryReport& report, const std::vector<std::string>& argv, const char* stage) {
        // The robot's output goes to <stage>.jsonl in the work folder, one JSON object per line.
        const std::string lines = joinPath(work_, std::string(stage) + ".jsonl");
        std::string error;
        // A negative status means the program could not be started; any other status goes on to
        // the lines below.
        const int status = runProgram(argv, lines, error);
        if (status < 0) {
            err_ << "keld try: " << error << "\n";
            return false;
        }
        std::string text;
        readFile(lines, text);
        bool ended = false;
        // Parsing with exceptions off gives a discarded value, not a throw, so lines that are not
        // JSON objects, such as an empty last line, are skipped.
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            const nlohmann::json line =
                nlohmann::json::parse(text.substr(pos, end - pos), nullptr, false);
            pos = end + 1;
            if (!line.is_object())
                continue;
            if (line.contains("window")) {
                TryWindow window;
                // Windows are numbered across both stages: the first uninstall window follows the
                // last install window.
                window.number = int(report.windows.size()) + 1;
                window.stage = stage;
                window.caption = line.value("caption", "");
                window.text = withoutCarriageReturns(line.value("text", ""));
                window.pressed = line.value("pressed", "");
                // One entry per window, empty when there is no shot, so index i here matches
                // report.windows[i] in savePictures.
                rawPictures_.push_back(line.value("shot", ""));
                // Unattended, a window with a button pressed was a question or a box
                // nobody would have seen: the progress dialogs alone are expected.
                const bool asked = !options_.dialogs || std::string(stage) == "uninstall";
                // asked is true for the silent install and for the uninstall, where every pressed
                // window is a problem. In dialog mode only a caption equal to message 41, in some
                // language, is one.
                if (asked && !window.pressed.empty())
                    report.problems.push_back(std::string("the ") + stage +
                                              "ation showed a window in automatic mode: \"" +
                                              window.caption + "\": " + window.text);
                for (const std::string& caption : messageTexts(*settings_, 41))
                    if (!asked && shown(caption) == window.caption)
                        report.problems.push_back("the installation reports problems: " +
                                                  window.text);
                report.windows.push_back(window);
            } else if (line.contains("exit")) {
                ended = true;
            } else if (line.contains("error")) {
                report.problems.push_back(std::string("the ") + stage +
                                          "ation: " + line.value("error", ""));
                ended = true;
            }
        }
        // A program the installation starts at its end (the product itself, as
        // publishers often do) may run on; one the uninstallation leaves running is
        // its own problem.
        const std::string still = "programs the " + std::string(stage) +
                                  "ation started still ran " + std::to_string(kAfterSeconds) +
                                  " s after it had ended, and were ended";
        // The run script's status 124 is read as programs still running kAfterSeconds after the
        // stage ended; for the install it becomes a note, for the uninstall a problem.
        if (status == 124 && std::string(stage) == "install")
            report.notes.push_back(still);
        else if (status == 124)
            report.problems.push_back(still);
        // With no exit or error line, including when the lines file is missing, the stage counts
        // as not run. The method still returns true, so the later snapshots are taken.
        if (!ended)
            report.problems.push_back(std::string("the ") + stage +
                                      "ation could not be run under Wine (status " +
                                      std::to_string(status) + ")");
        return true;
    }

    // The last block of an Install.LOG the installation wrote or added to.
    void checkInstallLog(TryReport& report, const Machine& before, const Machine& installed) {
        // Only files added or changed between before and installed are searched. The name
        // comparison ignores case, so INSTALL.LOG in any folder counts, and a folder with that
        // name is skipped.
        const MachineChanges changes = compareMachines(before, installed);
        std::vector<std::string> logs = changes.filesAdded;
        logs.insert(logs.end(), changes.filesChanged.begin(), changes.filesChanged.end());
        for (const std::string& path : logs) {
            std::string name = fileNameOf(path, PathStyle::Windows);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c) { return char(std::tolower(uint8_t(c))); });
            if (name != "install.log" || installed.files.at(path).folder)
                continue;
            std::string log;
            if (!readFile(unixPathOf(prefix(), path), log))
                continue;
            // installLogProblems gets message 43 in every language and returns the problem text,
            // empty when there is none; that text is converted from code page 1252.
            const std::string problems = installLogProblems(log, messageTexts(*settings_, 43));
            if (!problems.empty())
                report.problems.push_back("the installation reports problems in " + path + ":\n" +
                                          withoutCarriageReturns(fromCodePage(problems, 1252)));
        }
    }

    void savePictures(TryReport& report, const std::string& rawShots) {
        if (options_.shots.empty())
            return;
        std::error_code ec;
        fs::create_directories(toFsPath(options_.shots), ec);
        // Bounded by both lists, though runStage keeps them the same length.
        for (size_t i = 0; i < report.windows.size() && i < rawPictures_.size(); ++i) {
            // A window without a shot keeps no picture. The robot reports a Wine path, so only its
            // file name is joined to the raw shots folder on this side.
            if (rawPictures_[i].empty())
                continue;
            // The robot names its pictures window<N>.bmp in the folder it was given.
            const std::string bmp =
                joinPath(rawShots, fileNameOf(rawPictures_[i], PathStyle::Windows));
            // Named from the window's number and caption, so window 3 "License Agreement" becomes
            // window-03-license-agreement.png in the --shots folder.
            const std::string png = joinPath(
                options_.shots, pictureName(report.windows[i].number, report.windows[i].caption));
            std::string error;
            // A failed conversion is only reported on err; it is not a problem of the installer
            // and does not change the exit code.
            if (convertPicture(bmp, png, error))
                report.windows[i].picture = png;
            else
                err_ << "keld try: " << error << "\n";
        }
    }

    const TryOptions& options_;
    const TryTools& tools_;
    std::ostream& err_;
    // Points into the SetupReading local to run, and stays null until run has an accepted reading.
    const InstallSettings* settings_ = nullptr;
    std::string work_;
    std::vector<std::string> rawPictures_; // per window, the robot's picture or ""
};

} // namespace

// On Windows it only explains itself and returns ExitUsage. Elsewhere, an ExitUsage from the trial
// returns without a report, because its message is already on err.
int runTry(const TryOptions& options, const TryTools& tools, std::ostream& out, std::ostream& err) {
#ifdef _WIN32
    (void)options;
    (void)tools;
    (void)out;
    err << "keld try: it runs on Linux, where Wine makes the throwaway Windows machine; on "
           "Windows, try the installer in a virtual machine\n";
    return ExitUsage;
#else
    TryReport report;
    Trial trial(options, tools, err);
    const int code = trial.run(report);
    if (code == ExitUsage)
        return code;
    // Not ran means readSetup refused the installer: text mode then prints only its problem, on
    // err, while JSON mode still prints the report with ran false.
    if (!report.ran && !options.json) {
        for (const std::string& problem : report.problems)
            err << "keld try: " << problem << "\n";
        return code;
    }
    if (options.json)
        out << tryReportJson(report).dump(2) << "\n";
    else
        printTryReport(report, out);
    return code;
#endif
}

} // namespace keld
