#include "platform/Unlinked.h"

#include "core/Path.h"
#include "platform/DelayedFile.h"
#include "platform/FileFinder.h"
#include "platform/OsVersion.h"

#include <windows.h>

#include <cstddef>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The native calls behind the handle: every Windows NT has them, from 3.1
// on; Windows 9x has none, and there nothing is checked.
struct IoStatus {
    union {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};
using NtFileCall = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
using HandleInfoCall = BOOL(WINAPI*)(HANDLE, BY_HANDLE_FILE_INFORMATION*);

constexpr int kFileBasicInformation = 4;
constexpr int kFileNameInformation = 9;
constexpr int kFileRenameInformation = 10;
constexpr int kFileDispositionInformation = 13;
constexpr LONG kStatusDirectoryNotEmpty = LONG(0xC0000101);
constexpr LONG kStatusCannotDelete = LONG(0xC0000121);

struct BasicInformation {
    int64_t creationTime;
    int64_t lastAccessTime;
    int64_t lastWriteTime;
    int64_t changeTime;
    uint32_t attributes; // 0 leaves them as they are
    uint32_t padding;
};

struct HandleCalls {
    NtFileCall query = nullptr;
    NtFileCall set = nullptr;
    HandleInfoCall info = nullptr;
    bool ready = false;
};

template <class Function> void lookUp(HMODULE module, const char* name, Function& function) {
    function =
        module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

// Looked up on first use. ntdll.dll is part of every NT process already.
// Ready only on the NT family, asked each time: tests pose as Windows 9x.
const HandleCalls& handleCalls() {
    static HandleCalls calls;
    static bool looked = false;
    if (!looked) {
        looked = true;
        const HMODULE native = GetModuleHandleA("ntdll.dll");
        lookUp(native, "NtQueryInformationFile", calls.query);
        lookUp(native, "NtSetInformationFile", calls.set);
        lookUp(GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandle", calls.info);
    }
    calls.ready = calls.query && calls.set && calls.info && isNT();
    return calls;
}

// The name the file system gives the handle's item below its volume
// ("\Tools\Acme\a.txt"), after whatever links led there. The installer
// works on one thread: one buffer serves. (The volume is not asked for:
// under Wine that costs five times the deletion itself, and a link to the
// same path on another volume leads nowhere but to that path.)
constexpr int kRealNameChars = 2048;
struct NameInformation {
    ULONG length;
    WCHAR text[kRealNameChars];
};
NameInformation gNameBuffer;
char gNameText[kRealNameChars * 2];

bool realName(HANDLE handle, String& name) {
    const HandleCalls& calls = handleCalls();
    IoStatus io = {};
    if (calls.query(handle, &io, &gNameBuffer, sizeof gNameBuffer, kFileNameInformation) != 0)
        return false;
    const int count = static_cast<int>(gNameBuffer.length / sizeof(WCHAR));
    if (count <= 0 || count > kRealNameChars)
        return false;
    const int length = WideCharToMultiByte(CP_ACP, 0, gNameBuffer.text, count, gNameText,
                                           sizeof gNameText, nullptr, nullptr);
    if (length <= 0)
        return false;
    name.assign(String(gNameText, length));
    return true;
}

// `real` is `folderReal` with `name` below it, letter case aside.
bool isEntryOf(const String& real, const String& folderReal, const String& name) {
    String expected = folderReal;
    if (expected.lastChar() != '\\')
        expected += '\\';
    expected += name;
    return real.compare(expected, false) == 0;
}

// "X:", "X:\", "\\server", "\\server\share" and the same with a final
// backslash: where the walk up a path stops.
bool isVolumeRoot(const String& path) {
    String text = path;
    text.removeTrailingRun('\\');
    if (text.length() <= 2)
        return true;
    if (!text.startsWith("\\\\"))
        return false;
    int separators = 0;
    for (int i = 2; i < text.length(); ++i)
        if (text.charAt(i) == '\\')
            ++separators;
    return separators <= 1;
}

void (*gTreeWalkHook)(const String&) = nullptr;

Removal removeByPath(const String& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Removal::Missing;
    const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY)
                             ? (RemoveDirectoryA(path.c_str()) != FALSE)
                             : deleteFile(path, false);
    return removed ? Removal::Removed : Removal::Failed;
}

struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG length;
    WCHAR name[kRealNameChars];
};
RenameInformation gRenameBuffer;

void clearReadOnly(HANDLE handle) {
    const HandleCalls& calls = handleCalls();
    BY_HANDLE_FILE_INFORMATION info;
    if (!calls.info(handle, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return;
    BasicInformation basic = {};
    basic.attributes = info.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
    if (basic.attributes == 0)
        basic.attributes = FILE_ATTRIBUTE_NORMAL;
    IoStatus io = {};
    calls.set(handle, &io, &basic, sizeof basic, kFileBasicInformation);
}

} // namespace

uint32_t linkFlag() {
    return osVersion().platform == kPlatformNt && osVersion().major >= 5
               ? uint32_t(FILE_FLAG_OPEN_REPARSE_POINT)
               : 0;
}

uint32_t openItselfFlags() {
    return FILE_FLAG_BACKUP_SEMANTICS | linkFlag();
}

bool PlaceCheck::isAsNamed(void* handle, const String& path) {
    if (!handleCalls().ready)
        return true;
    const String folder = directoryPart(path);
    const String name = fileNamePart(path);
    if (folder.isEmpty() || name.isEmpty())
        return false;
    if (folder_.isEmpty() || !samePath(folder, folder_)) {
        folder_.clear();
        HANDLE opened = CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, openItselfFlags(), nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return false;
        const bool known = realName(opened, folderReal_);
        CloseHandle(opened);
        // Looked at after the place was measured: a link that was there
        // when it was measured is still seen now; one put there later leads
        // elsewhere than the place measured, and no item matches it.
        if (!known || pathHasLink(folder))
            return false;
        folder_ = folder;
    }
    String real;
    if (!realName(static_cast<HANDLE>(handle), real))
        return false;
    if (isEntryOf(real, folderReal_, name))
        return true;
    // A short name in the path: the folder's entry gives its long one.
    FileFinder finder;
    FileInfo info;
    return finder.findFirst(path, info) && isEntryOf(real, folderReal_, info.name);
}

PlaceCheck& sharedPlaceCheck() {
    static PlaceCheck check;
    return check;
}

bool pathHasLink(const String& path) {
    String at = path;
    while (!isVolumeRoot(at)) {
        const DWORD attributes = GetFileAttributesA(at.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        const String up = directoryPart(at);
        if (up.isEmpty() || up.length() >= at.length())
            break;
        at = up;
    }
    return false;
}

bool isPlainFileAsNamed(void* handle, const String& path) {
    const HandleCalls& calls = handleCalls();
    if (!calls.ready)
        return true;
    BY_HANDLE_FILE_INFORMATION info;
    if (!calls.info(static_cast<HANDLE>(handle), &info))
        return false;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.nNumberOfLinks != 1)
        return false;
    return sharedPlaceCheck().isAsNamed(handle, path);
}

bool deleteThroughHandle(void* handle) {
    const HandleCalls& calls = handleCalls();
    if (!calls.ready)
        return false;
    IoStatus io = {};
    BOOLEAN remove = TRUE;
    LONG status = calls.set(static_cast<HANDLE>(handle), &io, &remove, sizeof remove,
                            kFileDispositionInformation);
    if (status == kStatusCannotDelete) {
        // Read-only: cleared on the same handle, then once more.
        clearReadOnly(static_cast<HANDLE>(handle));
        status = calls.set(static_cast<HANDLE>(handle), &io, &remove, sizeof remove,
                           kFileDispositionInformation);
    }
    if (status == 0)
        return true;
    SetLastError(status == kStatusDirectoryNotEmpty ? ERROR_DIR_NOT_EMPTY : ERROR_ACCESS_DENIED);
    return false;
}

Removal removeUnlinked(const String& path, PlaceCheck& check) {
    if (!handleCalls().ready)
        return removeByPath(path);
    HANDLE handle = CreateFileA(path.c_str(),
                                DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                                kShareAll, nullptr, OPEN_EXISTING, openItselfFlags(), nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? Removal::Missing
                                                                                : Removal::Failed;
    }
    Removal result = Removal::Refused;
    if (check.isAsNamed(handle, path))
        result = deleteThroughHandle(handle) ? Removal::Removed : Removal::Failed;
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(result == Removal::Refused ? DWORD(ERROR_ACCESS_DENIED) : error);
    return result;
}

bool moveUnlinked(const String& path, const String& destination, PlaceCheck& check) {
    const HandleCalls& calls = handleCalls();
    if (!calls.ready)
        return false;
    // The system's own spelling of a full path, "\??\C:\...".
    const String target = String("\\??\\") + destination;
    const int count = MultiByteToWideChar(CP_ACP, 0, target.c_str(), target.length(),
                                          gRenameBuffer.name, kRealNameChars);
    if (count <= 0)
        return false;
    HANDLE handle = CreateFileA(path.c_str(),
                                DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                                kShareAll, nullptr, OPEN_EXISTING, openItselfFlags(), nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool moved = false;
    if (check.isAsNamed(handle, path)) {
        gRenameBuffer.replaceIfExists = FALSE;
        gRenameBuffer.rootDirectory = nullptr;
        gRenameBuffer.length = ULONG(count * sizeof(WCHAR));
        const ULONG size = ULONG(offsetof(RenameInformation, name) + gRenameBuffer.length);
        IoStatus io = {};
        moved = calls.set(handle, &io, &gRenameBuffer, size, kFileRenameInformation) == 0;
        if (moved)
            clearReadOnly(handle);
    }
    CloseHandle(handle);
    return moved;
}

void setTreeWalkHook(void (*hook)(const String& entry)) {
    gTreeWalkHook = hook;
}

void callTreeWalkHook(const String& entry) {
    if (gTreeWalkHook)
        gTreeWalkHook(entry);
}
