/*
 * Provides a fixture in which tests change the registry roots and shell folders freely, plus
 * helpers that write and read registry values and a reader for link files. SetUp saves and resets
 * the global installation and settings, builds three scratch keys under the real
 * HKEY_CURRENT_USER, writes the Shell Folders values and only then overrides the predefined keys.
 * TearDown lifts the overrides before deleting the scratch tree and restoring the saved state.
 * Helpers taking an HKEY work on the handles from user(), machine() and classes() or on the
 * overridden roots.
 */
#pragma once
// A scratch machine for the shell integration: the current user's, the
// machine's and the classes root's registry trees are stood in for by scratch
// keys (so no real association, count or folder value is read or changed),
// and the shell folders those keys name lie in the scratch directory. The
// installation state and settings are put back afterwards.

#include "FileScratch.h"

#include "actions/Installation.h"
#include "program/InstallSettings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <string>

// Both the user's and the machine's folder values are written under this subkey.
inline const char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// What a shell link file holds, read back through the shell's own object.
struct LinkContents {
    bool loaded = false;
    std::string target;
    std::string arguments;
    std::string workingDirectory;
    std::string iconPath;
    // Stays -1 when the link could not be loaded.
    int iconIndex = -1;
};

inline LinkContents readLink(const std::string& path) {
    static const CLSID shellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    static const IID shellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    static const IID persistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    LinkContents contents;
    IShellLinkA* link = nullptr;
    // COM must already be initialized, which ShellScratch::SetUp does; on failure an unloaded
    // result comes back.
    if (FAILED(CoCreateInstance(shellLinkClass, nullptr, CLSCTX_INPROC_SERVER, shellLinkInterface,
                                reinterpret_cast<void**>(&link))))
        return contents;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(persistFileInterface, reinterpret_cast<void**>(&file)))) {
        WCHAR wide[MAX_PATH] = {};
        // The path goes through the ANSI code page because IPersistFile::Load takes a wide string.
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        if (SUCCEEDED(file->Load(wide, STGM_READ))) {
            contents.loaded = true;
            char text[1024] = {};
            // SLGP_RAWPATH returns the stored target without expanding environment strings.
            link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
            contents.target = text;
            // The buffer is cleared before each getter, so a getter that writes nothing yields an
            // empty field rather than the previous one.
            text[0] = '\0';
            link->GetArguments(text, sizeof text);
            contents.arguments = text;
            text[0] = '\0';
            link->GetWorkingDirectory(text, sizeof text);
            contents.workingDirectory = text;
            text[0] = '\0';
            link->GetIconLocation(text, sizeof text, &contents.iconIndex);
            contents.iconPath = text;
        }
        file->Release();
    }
    link->Release();
    return contents;
}

class ShellScratch : public FileScratch {
protected:
    void SetUp() override {
        FileScratch::SetUp();
        // COM is needed for the shell link objects in readLink and in the code under test, and
        // TearDown uninitializes it.
        CoInitialize(nullptr);
        savedInstallation_ = installation();
        savedSettings_ = installSettings();
        // Each test starts from a default installation and settings, and whatever it sets is
        // undone in TearDown.
        installation() = Installation();
        installSettings() = InstallSettings();

        static unsigned serial = 0;
        // Tick count, low 16 bits of the process id and a per-process counter keep names apart
        // between runs and tests; for tick 0x0012ABCD, process 0x1234 and serial 3 the key is
        // Software\VarnokeShell0012abcd12343.
        String name = String::formatted(
            "Software\\VarnokeShell%08lx%04lx%u", static_cast<unsigned long>(GetTickCount()),
            static_cast<unsigned long>(GetCurrentProcessId() & 0xFFFF), ++serial);
        keyPath_ = name.c_str();
        // All three keys are made under the real HKEY_CURRENT_USER, which is why this runs before
        // the overrides.
        user_ = createKey(HKEY_CURRENT_USER, keyPath_ + "\\user");
        machine_ = createKey(HKEY_CURRENT_USER, keyPath_ + "\\machine");
        classes_ = createKey(HKEY_CURRENT_USER, keyPath_ + "\\classes");
        ASSERT_TRUE(user_ && machine_ && classes_);

        // Columns: the user's value name, everyone's value name, and the folder name used under
        // both user and all.
        const char* folders[][3] = {
            {"Desktop", "Common Desktop", "Desktop"},
            {"Programs", "Common Programs", "Programs"},
            {"Startup", "Common Startup", "Startup"},
        };
        makeDir("user");
        makeDir("all");
        for (const auto& folder : folders) {
            makeDir(std::string("user\\") + folder[2]);
            makeDir(std::string("all\\") + folder[2]);
            setText(user_, kShellFoldersKey, folder[0], path(std::string("user\\") + folder[2]));
            setText(machine_, kShellFoldersKey, folder[1], path(std::string("all\\") + folder[2]));
        }
        // From here on the process sees the scratch keys in place of the three roots.
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, user_), ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_), ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_), ERROR_SUCCESS);
    }

    void TearDown() override {
        // The overrides are lifted first, since keyPath_ lies under the real HKEY_CURRENT_USER and
        // would otherwise be looked for under user_.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        // gone_ is null unless makeInaccessible ran.
        for (HKEY key : {user_, machine_, classes_, gone_})
            if (key)
                RegCloseKey(key);
        RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, keyPath_.c_str());
        installation() = savedInstallation_;
        installSettings() = savedSettings_;
        CoUninitialize();
        FileScratch::TearDown();
    }

    // Makes `root` a key that refuses to open or make anything below it:
    // one deleted after it was opened.
    void makeInaccessible(HKEY root) {
        // The deleted key is made once per test and reused for every root made inaccessible.
        if (!gone_) {
            gone_ = createKey(user_, "gone");
            // The handle stays open, but opening or creating anything below a key that has been
            // deleted fails.
            RegDeleteKeyA(user_, "gone");
        }
        ASSERT_EQ(RegOverridePredefKey(root, gone_), ERROR_SUCCESS);
    }

    HKEY user() const { return user_; }
    HKEY machine() const { return machine_; }
    HKEY classes() const { return classes_; }

    // Returns null on failure instead of asserting, so each caller decides how to react.
    static HKEY createKey(HKEY root, const std::string& subKey) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return nullptr;
        return key;
    }
    static void setText(HKEY root, const std::string& subKey, const char* name,
                        const std::string& value) {
        HKEY key = createKey(root, subKey);
        // The assertion returns only from this helper, not from the test, when the key cannot be
        // made.
        ASSERT_NE(key, nullptr) << subKey;
        // The length includes the terminating null, as REG_SZ data should.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
    static void setNumber(HKEY root, const std::string& subKey, const char* name, DWORD value) {
        HKEY key = createKey(root, subKey);
        ASSERT_NE(key, nullptr) << subKey;
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        RegCloseKey(key);
    }
    static bool keyExists(HKEY root, const std::string& subKey) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    // A text value, or "<none>" when the key or the value is missing.
    static std::string textOf(HKEY root, const std::string& subKey, const char* name = "") {
        // The empty name default reads the key's default value.
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "<none>";
        char buffer[1024] = {};
        // One byte is held back so the buffer stays null-terminated even if the stored data has no
        // terminator.
        DWORD size = sizeof buffer - 1;
        DWORD type = 0;
        LONG result =
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        return result == ERROR_SUCCESS ? std::string(buffer) : "<none>";
    }
    // A number value, or -1 when the value is missing.
    static long numberOf(HKEY root, const std::string& subKey, const char* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return -1;
        DWORD value = 0;
        DWORD size = sizeof value;
        LONG result =
            RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        // long is 32 bits on Windows, so values above 0x7FFFFFFF come back negative and 0xFFFFFFFF
        // reads as -1, like a missing value.
        return result == ERROR_SUCCESS ? static_cast<long>(value) : -1;
    }

    // These expose the installation's log, problem report and uninstall list as std::string for
    // comparison.
    std::string log() const { return str(installation().installLog); }
    std::string problems() const { return str(installation().problemReport); }
    std::string uninstallList() const { return str(installation().uninstallList); }

private:
    // Copies taken in SetUp and written back in TearDown.
    Installation savedInstallation_;
    InstallSettings savedSettings_;
    std::string keyPath_;
    HKEY user_ = nullptr;
    HKEY machine_ = nullptr;
    HKEY classes_ = nullptr;
    // The deleted key that makeInaccessible puts in place of a root.
    HKEY gone_ = nullptr;
};
