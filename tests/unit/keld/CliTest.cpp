/*
 * Drives the keld command line in-process through runKeld, using a fixture that owns a project
 * folder, an environment and captured output and error streams, and checks exit codes and
 * messages. Before each test the fixture writes a stub executable plus a good and a bad project
 * file. Tests then call run with argument lists, sometimes changing environment fields between
 * calls. Several tests build an installer and then pass it to verify or inspect, so the order of
 * calls inside a test matters: later commands read what earlier builds wrote. Messages are matched
 * by prefix or substring, and file-absence checks confirm that failing builds leave no output.
 */
#include "keld/commands/Cli.h"
#include "keld/seam/Files.h"
#include "tests/unit/keld/ProjectTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using keld::CliEnvironment;

// gtest constructs a fresh fixture for each test, so changes a test makes to env_ or to the folder
// never reach another test.
class CliTest : public ::testing::Test {
protected:
    CliTest() {
        const keld::Bytes stub = testStub();
        // The stub bytes from testStub are written as varnoke.exe, and the returned path becomes
        // the default stub. Builds without --stub use it, and the output-is-input test names it as
        // one of the inputs.
        env_.defaultStub = folder_.write("varnoke.exe", std::string(stub.begin(), stub.end()));
        // Cleared so that builds take no package time from the environment;
        // SourceDateEpochSetsThePackageTime sets it explicitly.
        env_.sourceDateEpoch = nullptr;
        folder_.write("a.txt", "a file");
        // The smallest valid project: a product name and one file, a.txt, whose content "a file"
        // is 6 bytes.
        folder_.write("good.toml", "[product]\nname = \"C\"\n[[files]]\nsource = \"a.txt\"\n");
        // Fails on its third line: "flags = [" fills columns 1 to 9, so the quote of the unknown
        // flag sits at column 10, the position ProblemsNameTheProjectLineAndColumn expects.
        folder_.write("bad.toml", "[product]\nname = \"C\"\nflags = [\"Nope\"]\n");
    }

    // Both streams are emptied first so that each check sees only this call's output. env_ is
    // passed as it stands, so any field a test changed beforehand applies.
    int run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return keld::runKeld(args, env_, out_, err_);
    }

    ProjectTestFolder folder_;
    CliEnvironment env_;
    std::ostringstream out_, err_;
};

// Cases run in order and share setup.exe. The quiet build creates it, and only the cases after it
// give verify, inspect and try a real installer to read. Earlier failing builds target the same
// path, so moving a case changes what later ones find.
TEST_F(CliTest, ExitStatusSaysDoneProblemsOrUsage) {
    const std::string setup = folder_.path("setup.exe");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{}, keld::ExitUsage},
        {{"--help"}, keld::ExitOk},
        {{"--version"}, keld::ExitOk},
        {{"make", "x.toml"}, keld::ExitUsage},
        {{"build"}, keld::ExitUsage},
        {{"build", folder_.path("good.toml"), "-o"}, keld::ExitUsage},
        {{"build", folder_.path("good.toml"), "--json"}, keld::ExitUsage},
        {{"verify", "a", "b"}, keld::ExitUsage},
        {{"build", folder_.path("bad.toml"), "-o", setup}, keld::ExitProblems},
        {{"build", folder_.path("none.toml"), "-o", setup}, keld::ExitProblems},
        {{"build", folder_.path("good.toml"), "-o", setup, "--stub", folder_.path("no.exe")},
         keld::ExitProblems},
        {{"build", folder_.path("good.toml"), "-q", "-o", setup}, keld::ExitOk},
        {{"verify", setup}, keld::ExitOk},
        {{"inspect", setup, "--json"}, keld::ExitOk},
        {{"verify", folder_.path("varnoke.exe")}, keld::ExitProblems},
        {{"help"}, keld::ExitOk},
        {{"help", "project"}, keld::ExitOk},
        {{"help", "projects"}, keld::ExitUsage},
        {{"help", "project", "files"}, keld::ExitUsage},
        {{"try"}, keld::ExitUsage},
        {{"try", setup, "--windows", "win12"}, keld::ExitUsage},
        {{"try", setup, "--shots"}, keld::ExitUsage},
        {{"build", folder_.path("good.toml"), "--dialogs"}, keld::ExitUsage},
    // keld.exe runs no Wine; keld reads the installer before it looks for Wine.
#ifdef _WIN32
        {{"try", folder_.path("none.exe")}, keld::ExitUsage},
#else
        {{"try", folder_.path("none.exe")}, keld::ExitProblems},
#endif
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += arg + " ";
        // The joined arguments label any failing case, and the error stream is printed with it.
        SCOPED_TRACE(line);
        EXPECT_EQ(run(c.args), c.code) << err_.str();
    }
}

TEST_F(CliTest, ProblemsNameTheProjectLineAndColumn) {
    EXPECT_EQ(run({"build", folder_.path("bad.toml"), "-o", folder_.path("s.exe")}),
              keld::ExitProblems);
    // rfind from position 0 can only match at the start, so this requires the error to begin with
    // path:line:column.
    EXPECT_EQ(err_.str().rfind(folder_.path("bad.toml") + ":3:10: unknown flag \"Nope\"", 0), 0u)
        << err_.str();
    // The failed build must leave no s.exe behind.
    EXPECT_FALSE(keld::fileInfo(folder_.path("s.exe")));
}

// The page is built into keld; what it prints is the page of the source tree.
TEST_F(CliTest, HelpProjectPrintsTheReferencePage) {
    std::string page;
    ASSERT_TRUE(keld::readFile(VARNOKE_SOURCE_DIR "/docs/project.md", page));
    ASSERT_EQ(run({"help", "project"}), keld::ExitOk);
    const std::string shown = out_.str();
    // The mismatch offset only feeds the failure message, locating the first byte where the
    // printed page and the file in the source tree part.
    const auto differ = std::mismatch(shown.begin(), shown.end(), page.begin(), page.end());
    EXPECT_TRUE(shown == page) << "sizes " << shown.size() << " and " << page.size()
                               << ", first difference at byte " << differ.first - shown.begin();
    EXPECT_EQ(err_.str(), "");
}

TEST_F(CliTest, AMisspeltCommandOrTopicSaysWhatWasMeant) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each check is a prefix match. A close misspelling, including a difference in case as with
    // Verify, gets a quoted suggestion, while frobnicate gets none.
    const Case cases[] = {
        {{"bild", "good.toml"}, "keld: unknown command bild; did you mean \"build\"?\n"},
        {{"Verify", "setup.exe"}, "keld: unknown command Verify; did you mean \"verify\"?\n"},
        {{"help", "projct"}, "keld: no help on projct; did you mean \"project\"?\n"},
        {{"frobnicate"}, "keld: unknown command frobnicate\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(run(c.args), keld::ExitUsage);
        EXPECT_EQ(err_.str().rfind(c.message, 0), 0u) << err_.str();
    }
}

TEST_F(CliTest, QuietBuildPrintsNothingAndInspectShowsTheFiles) {
    const std::string setup = folder_.path("setup.exe");
    // Here -q comes before the command, whereas the exit-status table puts it after the project
    // path; both positions are accepted.
    ASSERT_EQ(run({"-q", "build", folder_.path("good.toml"), "-o", setup}), keld::ExitOk);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "");
    // Here --json comes before the installer path, after it in the exit-status table. The JSON
    // must list a.txt and report "accepted": true.
    ASSERT_EQ(run({"inspect", "--json", setup}), keld::ExitOk);
    EXPECT_NE(out_.str().find("\"name\": \"a.txt\""), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("\"accepted\": true"), std::string::npos);
}

// The text says what the JSON says of the files: their shortcuts and the
// rest of their options.
TEST_F(CliTest, InspectShowsEveryFileOptionInText) {
    folder_.write("b.txt", "b");
    folder_.write("c.txt", "c");
    // The three files cover different mixes. a.txt has both shortcuts plus shortcut arguments and
    // a working directory, b.txt only a desktop shortcut, and c.txt a start-menu shortcut with
    // permanent, exists and attributes.
    folder_.write("options.toml",
                  "[product]\nname = \"C\"\n"
                  "[[files]]\nsource = \"a.txt\"\ndesktop-shortcut = \"A\"\n"
                  "start-menu-shortcut = \"A\"\nshortcut-arguments = \"/x\"\n"
                  "shortcut-working-dir = \"%InstallDir%\"\n"
                  "[[files]]\nsource = \"b.txt\"\ndesktop-shortcut = \"B\"\n"
                  "[[files]]\nsource = \"c.txt\"\nstart-menu-shortcut = \"C\"\npermanent = true\n"
                  "exists = \"when-absent\"\nattributes = [\"hidden\"]\n");
    const std::string setup = folder_.path("setup.exe");
    ASSERT_EQ(run({"-q", "build", folder_.path("options.toml"), "-o", setup}), keld::ExitOk)
        << err_.str();
    ASSERT_EQ(run({"inspect", setup}), keld::ExitOk);
    const std::string time = "2023-11-14 22:13:20";
    // Each expected line holds name, destination, size and time, then only the options that file
    // sets. a.txt is 6 bytes and b.txt and c.txt are 1 byte each.
    for (const std::string& line : {
             "  a.txt  install-dir  6 bytes  " + time +
                 "  shortcut=\"A\"  arguments=\"/x\"  workingDirectory=\"%InstallDir%\"  "
                 "options=[\"desktop-shortcut\",\"start-menu-shortcut\"]\n",
             "  b.txt  install-dir  1 bytes  " + time +
                 "  shortcut=\"B\"  options=[\"desktop-shortcut\"]\n",
             "  c.txt  install-dir  1 bytes  " + time +
                 "  shortcut=\"C\"  options=[\"start-menu-shortcut\",\"permanent\"]  "
                 "exists=\"when-absent\"  attributes=[\"hidden\"]\n",
         })
        EXPECT_NE(out_.str().find(line), std::string::npos) << line << out_.str();
}

// The folders the installer completes with the target machine's own are
// marked as examples, and only those.
TEST_F(CliTest, InspectMarksTheSampleMachinesFoldersAsExamples) {
    struct Case {
        const char* product;
        std::vector<std::string> lines;
    };
    // The first case sets no folders, so both values are marked as examples and an explanatory
    // note follows. The second uses <os> only in install-dir, so only DefaultInstallDir is marked.
    // The third gives both literally and expects no marker.
    const Case cases[] = {
        {"",
         {"  DefaultInstallDir (example) = \"C:\\\\Program Files\\\\C\"\n",
          "  SharedPath (example) = \"C:\\\\Program Files\\\\Common Files\\\\C\"\n",
          "  (example): completed as on a machine with the folders C:\\WINDOWS, C:\\Program Files "
          "and C:\\Program Files\\Common Files; the installer uses the target machine's own\n"}},
        {"install-dir = \"<os>\\\\Acme\"\nshared-path = \"E:\\\\Shared\"\n",
         {"  DefaultInstallDir (example) = \"C:\\\\WINDOWS\\\\Acme\"\n",
          "  SharedPath = \"E:\\\\Shared\"\n"}},
        {"install-dir = \"D:\\\\Acme\"\nshared-path = \"E:\\\\Shared\"\n",
         {"  DefaultInstallDir = \"D:\\\\Acme\"\n", "  SharedPath = \"E:\\\\Shared\"\n"}},
    };
    const std::string setup = folder_.path("setup.exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // The project is rewritten for each case and built into the same setup.exe, so each
        // inspect reads the installer of its own case.
        folder_.write("places.toml", std::string("[product]\nname = \"C\"\n") +
                                         "flags = [\"Uninstallable\"]\n" + c.product +
                                         "[[files]]\nsource = \"a.txt\"\n");
        ASSERT_EQ(run({"-q", "build", folder_.path("places.toml"), "-o", setup}), keld::ExitOk)
            << err_.str();
        ASSERT_EQ(run({"inspect", setup}), keld::ExitOk);
        for (const std::string& line : c.lines)
            EXPECT_NE(out_.str().find(line), std::string::npos) << line << out_.str();
        // anyExample is true only if some expected line holds "(example)". The check that follows
        // then requires the marker in the output exactly in that case, so no unexpected line can
        // carry it.
        bool anyExample = false;
        for (const std::string& line : c.lines)
            anyExample = anyExample || line.find("(example)") != std::string::npos;
        EXPECT_EQ(out_.str().find("(example)") != std::string::npos, anyExample) << out_.str();
    }
}

TEST_F(CliTest, SourceDateEpochSetsThePackageTime) {
    const std::string setup = folder_.path("setup.exe");
    // 86400 seconds is one day after the epoch, so the package time reads 1970-01-02 00:00:00.
    env_.sourceDateEpoch = "86400";
    ASSERT_EQ(run({"build", folder_.path("good.toml"), "-o", setup}), keld::ExitOk);
    ASSERT_EQ(run({"inspect", "--json", setup}), keld::ExitOk);
    EXPECT_NE(out_.str().find("\"PackageTime\": \"1970-01-02 00:00:00\""), std::string::npos)
        << out_.str();
}

// A product of some megabytes shows how far its compression has come, on a
// terminal only, and not with -q.
TEST_F(CliTest, CompressingALargeProductShowsItsProgressOnATerminal) {
    std::string big;
    // Lines are appended until the text reaches 3u << 20 = 3,145,728 bytes, which the progress
    // line reports as 3 MB. i * 7919 % 100003 varies the number in each line.
    for (int i = 0; big.size() < (3u << 20); ++i)
        big += "line " + std::to_string(i * 7919 % 100003) + " of the big file\n";
    folder_.write("big.txt", big);
    folder_.write("big.toml", "[product]\nname = \"B\"\n[[files]]\nsource = \"big.txt\"\n"
                              "[output]\ncompression = \"fast\"\n");
    const std::string setup = folder_.path("big.exe");
    struct Case {
        bool terminal;
        bool quiet;
        bool shown;
    };
    // Progress shows only on a terminal without -q; a pipe, or a terminal with -q, shows none. The
    // progress text ends in \r and is looked for on the error stream.
    for (const Case c :
         {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(std::string(c.terminal ? "terminal" : "pipe") + (c.quiet ? " -q" : ""));
        env_.terminal = c.terminal;
        std::vector<std::string> args = {"build", folder_.path("big.toml"), "-o", setup};
        if (c.quiet)
            args.push_back("-q");
        ASSERT_EQ(run(args), keld::ExitOk) << err_.str();
        const std::string shown = err_.str();
        EXPECT_EQ(shown.find("Compressing 1 file, 3 MB: 100%\r") != std::string::npos, c.shown)
            << shown;
    }
}

// A folder where a file belongs is named as such, and nothing is written.
TEST_F(CliTest, AFolderWhereAFileBelongsIsRefusedWithItsName) {
    const std::string setup = folder_.path("setup.exe");
    folder_.write("dir/inside.txt", "x");
    folder_.write("page.toml", "[product]\nname = \"C\"\n[pages]\nreadme = \"dir\"\n"
                               "[[files]]\nsource = \"a.txt\"\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The cases cover a folder given as the project, as the stub, as a page, as the verify and
    // inspect input, as the output, and an output whose parent folder is missing. Messages may
    // land in either stream, so both are searched.
    const Case cases[] = {
        {{"build", folder_.path("dir"), "-o", setup}, "it is a folder, not a file"},
        {{"build", folder_.path("good.toml"), "-o", setup, "--stub", folder_.path("dir")},
         "cannot read the installer stub \"" + folder_.path("dir") + "\": it is a folder"},
        {{"build", folder_.path("page.toml"), "-o", setup},
         folder_.path("page.toml") + ":4:10: cannot read the file \"" + folder_.path("dir") +
             "\": it is a folder, not a file"},
        {{"verify", folder_.path("dir")}, "it is a folder, not a file"},
        {{"inspect", folder_.path("dir")}, "it is a folder, not a file"},
        {{"build", folder_.path("good.toml"), "-o", folder_.path("dir")},
         "cannot write \"" + folder_.path("dir") + "\": it is a folder"},
        {{"build", folder_.path("good.toml"), "-o", folder_.path("none/setup.exe")},
         "cannot write \"" + folder_.path("none/setup.exe") + "\": there is no folder \"" +
             folder_.path("none") + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run(c.args), keld::ExitProblems);
        EXPECT_NE((err_.str() + out_.str()).find(c.message), std::string::npos)
            << err_.str() << out_.str();
        // No case may write setup.exe, so it must still be absent after each one.
        EXPECT_FALSE(keld::fileInfo(setup));
    }
}

// An output that is one of the inputs is refused before it is overwritten.
TEST_F(CliTest, AnOutputThatIsAnInputIsRefusedAndLeftAlone) {
    folder_.write("license.txt", "the licence");
    folder_.write("inputs.toml", "[product]\nname = \"C\"\n[pages]\nlicense = \"license.txt\"\n"
                                 "[[files]]\nsource = \"a.txt\"\n");
    struct Case {
        std::string output;
        std::string message;
    };
    const Case cases[] = {
        {folder_.path("inputs.toml"), "is the input \"" + folder_.path("inputs.toml") + "\""},
        {env_.defaultStub, "is the input \"" + env_.defaultStub + "\""},
        {folder_.path("license.txt"), "is the input"},
        {folder_.path("a.txt"), folder_.path("inputs.toml") + ":6:10: the output"},
        // Another spelling of the same file.
        {folder_.dir() + "/./a.txt", "is the input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(run({"build", folder_.path("inputs.toml"), "-o", c.output}), keld::ExitProblems);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("writing it would destroy it"), std::string::npos);
    }
    // After all cases the inputs keep their contents. The stub still starts with MZ and is over
    // 1000 bytes, so it was not truncated.
    EXPECT_EQ(folder_.read("a.txt"), "a file");
    EXPECT_EQ(folder_.read("license.txt"), "the licence");
    EXPECT_NE(folder_.read("inputs.toml").find("[product]"), std::string::npos);
    EXPECT_EQ(folder_.read("varnoke.exe").substr(0, 2), "MZ");
    EXPECT_GT(folder_.read("varnoke.exe").size(), 1000u);
}

// Files whose sizes together pass what the archive can hold are refused from
// their sizes alone; sparse files, so that reading them would show.
TEST_F(CliTest, DataBeyondTheArchivesLimitIsRefusedBeforeItIsRead) {
    std::string toml = "[product]\nname = \"C\"\n";
    for (const char* name : {"big1.bin", "big2.bin"}) {
        const std::string path = folder_.write(name, "");
        std::error_code ec;
        // resize_file extends each empty file to 1 << 30 = 1,073,741,824 bytes without writing
        // data. Two of them total 2,147,483,648, the figure in the expected message.
        std::filesystem::resize_file(keld::toFsPath(path), uint64_t(1) << 30, ec);
        ASSERT_FALSE(ec) << ec.message();
        toml += std::string("[[files]]\nsource = \"") + name + "\"\n";
    }
    folder_.write("big.toml", toml);
    EXPECT_EQ(run({"build", folder_.path("big.toml"), "-o", folder_.path("big.exe")}),
              keld::ExitProblems);
    EXPECT_NE(err_.str().find(folder_.path("big.toml") + ": the files hold 2147483648 bytes, more "
                                                         "than the installer's data area takes"),
              std::string::npos)
        << err_.str();
    // The refused build must leave no big.exe behind.
    EXPECT_FALSE(keld::fileInfo(folder_.path("big.exe")));
}

} // namespace
