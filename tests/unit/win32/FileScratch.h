/*
 * Shared helpers for the file tests. `str` copies a `String` by its length, `besideTests` names a
 * file in the test program's directory, and `FileScratch` builds a fresh directory for each test.
 * The directory is named after the suite, the test and the process id under the system temporary
 * path. `SetUp` first removes any leftover tree of that name, then creates the root with "temp"
 * and "windows" folders and points `startupValues()` at them. `TearDown` restores the saved
 * startup values and removes the tree. Derived fixtures call `FileScratch::SetUp` before using
 * `path` or `at`, since both build on the root it sets.
 */
#pragma once
// A scratch directory under the test prefix's temporary folder, removed with
// everything in it when the test ends. It also stands in for the installer's
// temporary and Windows directories, which are restored afterwards.

#include "core/Path.h"
#include "core/StartupValues.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// Uses the length rather than the terminator, so embedded zero bytes survive; "ab\0cd" stays 5
// bytes.
inline std::string str(const String& s) {
    return std::string(s.c_str(), static_cast<size_t>(s.length()));
}

// The fixture libraries lie beside the test program.
inline String besideTests(const char* name) {
    char self[MAX_PATH];
    // A null module means the running program's own file, whose directory part is joined with
    // `name`.
    DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    return joinPath(directoryPart(String(self, static_cast<int>(length))), String(name));
}

class FileScratch : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = startupValues();
        char temp[MAX_PATH];
        // `GetTempPathA` returns a path ending in a backslash, so the name is appended directly.
        DWORD length = GetTempPathA(sizeof temp, temp);
        ASSERT_GT(length, 0u);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::string(temp) + "varnoke-" + test->test_suite_name() + "-" + test->name() +
                "-" + std::to_string(GetCurrentProcessId());
        // Clears what an earlier run under the same name left behind, since `CreateDirectoryA`
        // fails on an existing directory.
        removeTree(root_);
        ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr)) << root_;
        makeDir("temp");
        makeDir("windows");
        // The code under test then takes its temporary and Windows directories from inside the
        // scratch tree.
        startupValues().tempDir = String(path("temp").c_str());
        startupValues().windowsDir = String(path("windows").c_str());
    }

    void TearDown() override {
        // The startup values are restored before the tree goes, so nothing keeps pointing into a
        // removed directory.
        startupValues() = saved_;
        removeTree(root_);
    }

    // A path inside the scratch directory.
    std::string path(const std::string& relative) const { return root_ + "\\" + relative; }
    // Like `path`, but as a `String`; `at("")` ends with a backslash.
    String at(const std::string& relative) const { return String(path(relative).c_str()); }
    const std::string& root() const { return root_; }

    // A failed assertion here ends only this helper, not the test that called it.
    void makeDir(const std::string& relative) const {
        ASSERT_TRUE(CreateDirectoryA(path(relative).c_str(), nullptr)) << relative;
    }

    // Creates the file or empties an existing one. The byte count is checked so a short write
    // fails the test.
    void makeFile(const std::string& relative, const std::string& content = "") const {
        HANDLE h = CreateFileA(path(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << relative;
        DWORD written = 0;
        WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(h);
        ASSERT_EQ(written, content.size());
    }

    // The content, or "<missing>".
    std::string contentOf(const std::string& relative) const { return fileContent(path(relative)); }
    // Reads in 4096-byte pieces until `ReadFile` fails or returns 0 bytes. Any file that cannot be
    // opened, including a directory, gives "<missing>".
    static std::string fileContent(const std::string& fullPath) {
        HANDLE h = CreateFileA(fullPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "<missing>";
        std::string content;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
            content.append(buffer, got);
        CloseHandle(h);
        return content;
    }

    // True for directories as well as files.
    bool exists(const std::string& relative) const {
        return GetFileAttributesA(path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // The test's own clean-up, independent of the code under test.
    static void removeTree(const std::string& directory) {
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((directory + "\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string full = directory + "\\" + name;
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    removeTree(full);
                else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(full.c_str());
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &data));
            FindClose(h);
        }
        RemoveDirectoryA(directory.c_str());
    }

private:
    // The startup values as they were before `SetUp`, put back by `TearDown`.
    StartupValues saved_;
    std::string root_;
};
