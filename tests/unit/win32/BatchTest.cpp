/*
 * Tests for `runBatch`, which runs a batch of commands in a directory, and for
 * `updateAutoexecPath`, which adds the install directory to or removes it from the PATH line of
 * the boot drive's autoexec.bat. The `Batch` fixture, built on `FileScratch`, takes the command
 * processor from COMSPEC and points the install directory at the scratch root and the uninstall
 * directory at its "uninstall" folder. It restores the installation and automatic mode afterwards.
 * `Autoexec` edits the machine's real autoexec.bat, so it holds a named mutex shared by every test
 * process for the whole test and puts the file back before releasing it.
 */
#include "FileScratch.h"

#include "actions/Installation.h"
#include "actions/win32/Batch.h"
#include "platform/KnownFolders.h"
#include "program/win32/Program.h"

#include <algorithm>
#include <cstdlib>

namespace {

class Batch : public FileScratch {
protected:
    // `FileScratch::SetUp` runs first because `at` and `makeDir` need the scratch root it creates.
    void SetUp() override {
        FileScratch::SetUp();
        savedInstallation_ = installation();
        // Tests cannot run without COMSPEC, since the batches here run through the command
        // processor it names.
        const char* comspec = std::getenv("COMSPEC");
        ASSERT_NE(comspec, nullptr);
        startupValues().commandProcessor = comspec;
        // `at("")` ends with a backslash; it is removed so %InstallDir% and `dir()` are the bare
        // directory.
        installation().installDir = at("");
        installation().installDir.removeTrailingChar('\\');
        installation().uninstallDir = at("uninstall");
        makeDir("uninstall");
    }
    void TearDown() override {
        // `HiddenOrAutomaticBatchesLoseTheirPauseLines` turns automatic mode on, so it is reset
        // for the tests that follow.
        programState().automaticMode = false;
        installation() = savedInstallation_;
        FileScratch::TearDown();
    }

    String dir() const { return installation().installDir; }

private:
    Installation savedInstallation_;
};

// The batch file itself lies elsewhere: the directory may be one that
// ordinary users can write to, and the batch runs as administrator.
TEST_F(Batch, RunsInTheDirectoryWithThePlacesSetAndIsDeletedAfterwards) {
    // The batch writes out the place variables, its current directory and its own path (%0), so
    // the test can see where it ran and where its file lay.
    runBatch(dir(), true,
             "echo %InstallDir%>where.txt\n"
             "echo %InstallDrive%>>where.txt\n"
             "echo %UninstallDir%>>where.txt\n"
             "cd>>where.txt\n"
             "echo %0>batch.txt\n");
    const std::string root = dir().c_str();
    // %InstallDrive% is the first two characters of the directory, such as "C:". The `cd` output
    // equal to the root shows that the batch ran in the install directory.
    EXPECT_EQ(contentOf("where.txt"), root + "\r\n" + root.substr(0, 2) + "\r\n" + root +
                                          "\\uninstall\r\n" + root + "\r\n");
    std::string batch = contentOf("batch.txt");
    // Quotes are removed because %0 may be echoed in quotes.
    batch.erase(std::remove(batch.begin(), batch.end(), '"'), batch.end());
    const std::string temp = std::string(startupValues().tempDir.c_str()) + "\\";
    // The batch file lay directly in the temporary directory: its path starts with tempDir plus a
    // backslash and has no further backslash.
    EXPECT_EQ(batch.rfind(temp, 0), 0u) << batch;
    EXPECT_EQ(batch.find('\\', temp.size()), std::string::npos) << batch;
    ASSERT_GT(batch.size(), 2u);
    // Drops the CRLF that `echo` added, leaving the path, which must no longer exist once
    // `runBatch` returns.
    batch.resize(batch.size() - 2);
    EXPECT_EQ(GetFileAttributesA(batch.c_str()), INVALID_FILE_ATTRIBUTES) << batch;
    EXPECT_FALSE(exists("KELDBAT.BAT"));
}

TEST_F(Batch, HiddenOrAutomaticBatchesLoseTheirPauseLines) {
    // The batch copies itself while it runs.
    const String commands = "@echo off\r\n  @PAUSE  \r\ntype %0>copy.txt\r\n";
    struct Case {
        bool hide;
        bool automatic;
    };
    // One hidden batch and one automatic one; each run overwrites copy.txt.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.hide ? "hidden" : "automatic");
        programState().automaticMode = c.automatic;
        runBatch(dir(), c.hide, commands);
        const std::string copy = contentOf("copy.txt");
        // The commands' own "@echo off" follows the SET lines (see the check below), so this
        // leading one is written by `runBatch` itself.
        EXPECT_EQ(copy.rfind("@echo off\r\n", 0), 0u) << copy;
        EXPECT_NE(copy.find("SET InstallDir=" + std::string(dir().c_str()) + "\r\n"),
                  std::string::npos)
            << copy;
        EXPECT_EQ(copy.find("PAUSE"), std::string::npos) << copy;
        // The SET lines end with CommonDir, and the commands follow directly, with only the pause
        // line missing.
        EXPECT_NE(copy.find("SET CommonDir=" + std::string(commonDir().c_str()) +
                            "\r\n@echo off\r\ntype %0>copy.txt\r\n"),
                  std::string::npos)
            << copy;
    }
}

TEST_F(Batch, BlankOrUnwritableBatchesRunNothing) {
    // A batch file already there shows that nothing was written or deleted.
    makeFile("KELDBAT.BAT", "keep");
    // Blanks and line breaks alone count as no batch at all.
    runBatch(dir(), true, " \r\n\t\n");
    EXPECT_EQ(contentOf("KELDBAT.BAT"), "keep");

    const String ran = at("ran.txt");
    // The echo targets an absolute path in the scratch root, so a run would leave ran.txt there
    // even though the batch's directory is missing.
    runBatch(at("missing\\folder"), true, String::formatted("echo x>\"%s\"\r\n", ran.c_str()));
    EXPECT_FALSE(exists("ran.txt"));
    // The missing directory is not created to run the batch in.
    EXPECT_FALSE(exists("missing"));
}

// autoexec.bat is the machine's: the tests take turns and put it back.
class Autoexec : public Batch {
protected:
    // The mutex is taken before anything else and is held until `TearDown` has put the file back.
    // WAIT_ABANDONED also grants ownership, for when a previous holder died. The wait gives up
    // after 60 seconds.
    void SetUp() override {
        lock_ = CreateMutexA(nullptr, FALSE, "VarnokeTestAutoexec");
        ASSERT_NE(lock_, nullptr);
        const DWORD waited = WaitForSingleObject(lock_, 60000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << waited;
        Batch::SetUp();
        file_ = std::string(1, bootDrive()) + ":\\autoexec.bat";
        saved_ = read();
        // The file's attributes are reset so a read-only or hidden autoexec.bat does not stop the
        // tests from writing it. The saved content is "<missing>" when there was no file.
        SetFileAttributesA(file_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override {
        // When there was no file, the one a test made is deleted; otherwise the saved content is
        // written back. The mutex is released only after that.
        SetFileAttributesA(file_.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (saved_ == "<missing>")
            DeleteFileA(file_.c_str());
        else
            write(saved_);
        Batch::TearDown();
        if (lock_ != nullptr) {
            ReleaseMutex(lock_);
            CloseHandle(lock_);
        }
    }

    std::string read() const { return fileContent(file_); }
    // Replaces the whole file. A failed `ASSERT_NE` inside this helper ends only the helper, not
    // the test.
    void write(const std::string& content) const {
        HANDLE h = CreateFileA(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, content.data(), DWORD(content.size()), &written, nullptr);
        CloseHandle(h);
    }
    // The line expected in autoexec.bat appends the 8.3 short form of the install directory to
    // PATH. `n` is the number of characters copied, not counting the terminator.
    std::string line() const {
        char shortName[MAX_PATH];
        const DWORD n = GetShortPathNameA(dir().c_str(), shortName, sizeof shortName);
        return "PATH=%PATH%;" + std::string(shortName, n) + "\r\n";
    }

    std::string file_;

private:
    HANDLE lock_ = nullptr;
    std::string saved_;
};

// The file starts without a final line break. Adding first ends the last line with CRLF and then
// appends the PATH line. Adding again leaves a single line, and removing it keeps the CRLF that
// was added. An empty result means there was nothing to report.
TEST_F(Autoexec, AddingTwiceGivesOneLineAndRemovingPutsTheFileBack) {
    write("@echo off\r\nPROMPT $p$g");
    EXPECT_EQ(updateAutoexecPath(true), "");
    EXPECT_EQ(updateAutoexecPath(true), "");
    EXPECT_EQ(read(), "@echo off\r\nPROMPT $p$g\r\n" + line());
    EXPECT_EQ(updateAutoexecPath(false), "");
    EXPECT_EQ(read(), "@echo off\r\nPROMPT $p$g\r\n");
}

// Removing from a missing file reports the manual step and makes no file. Adding creates the file,
// starting with CRLF before the PATH line.
TEST_F(Autoexec, AMissingFileIsMadeWhenAddingAndReportedWhenRemoving) {
    DeleteFileA(file_.c_str());
    const std::string problem = "Unable to modify " + file_ +
                                ".  You will need to manually remove " + dir().c_str() +
                                " from the PATH environment variable.\r\n\r\n";
    EXPECT_EQ(updateAutoexecPath(false), problem.c_str());
    EXPECT_EQ(read(), "<missing>");
    EXPECT_EQ(updateAutoexecPath(true), "");
    EXPECT_EQ(read(), "\r\n" + line());
}

// A directory in its place stands for a file that cannot be opened (a
// read-only file would not do: Wine lets root write it).
TEST_F(Autoexec, AFileThatCannotBeOpenedIsReportedAndLeftAlone) {
    // The directory stands where the file would be, so autoexec.bat cannot be opened. The report
    // names the manual "add" step, and the directory is left in place.
    DeleteFileA(file_.c_str());
    ASSERT_TRUE(CreateDirectoryA(file_.c_str(), nullptr));
    const std::string problem = "Unable to modify " + file_ + ".  You will need to manually add " +
                                dir().c_str() + " to the PATH environment variable.\r\n\r\n";
    EXPECT_EQ(updateAutoexecPath(true), problem.c_str());
    EXPECT_NE(GetFileAttributesA(file_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    RemoveDirectoryA(file_.c_str());
}

} // namespace
