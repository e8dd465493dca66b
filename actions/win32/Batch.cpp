#include "actions/win32/Batch.h"

#include "actions/Installation.h"
#include "actions/win32/PathVariables.h"
#include "core/Array.h"
#include "core/Path.h"
#include "core/StartupValues.h"
#include "platform/DelayedFile.h"
#include "platform/File.h"
#include "platform/FileFinder.h"
#include "platform/FileHelpers.h"
#include "platform/KnownFolders.h"
#include "platform/OsVersion.h"
#include "platform/Process.h"
#include "platform/SystemNames.h"
#include "program/InstallSettings.h"
#include "program/win32/Program.h"

#include <windows.h>

namespace {

// The command interpreter's environment size, room for the SET lines.
constexpr int kBatchEnvironmentSize = 5000;

// What the command processor runs by a bare name.
const char* const kProgramExtensions[] = {".com", ".exe", ".bat", ".cmd"};

bool isProgramName(const String& name, String& stem) {
    const int dot = extensionPosition(name);
    if (dot <= 0)
        return false;
    for (const char* extension : kProgramExtensions) {
        if (String(name.c_str() + dot).compare(extension, false) == 0) {
            stem = name;
            stripExtension(stem);
            return true;
        }
    }
    return false;
}

// A program of that name in the system or Windows folder: a command a
// batch names bare.
bool isSystemCommand(const String& stem) {
    for (const String& folder : {systemDir(), windowsDir()})
        for (const char* extension : kProgramExtensions) {
            String path = joinPath(folder, stem);
            path += extension;
            if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
                return true;
        }
    return false;
}

// The programs in `directory` that stand in a system command's way: a
// command processor that does not honour NoDefaultCurrentDirectoryInExePath
// (before Windows Vista, and Wine's) would run them for it. Held open for no
// one else while the batch runs, they cannot be run; the command that named
// the system's program fails instead of running someone else's.
Array<HANDLE> blockShadowingPrograms(const String& directory) {
    Array<HANDLE> held;
    FileFinder finder;
    FileInfo info;
    if (!finder.findFirst(joinPath(directory, String("*.*")), info))
        return held;
    do {
        String stem;
        if (info.isDirectory() || !isProgramName(info.name, stem) || !isSystemCommand(stem))
            continue;
        HANDLE handle = CreateFileA(joinPath(directory, info.name).c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            held.append(handle);
    } while (finder.findNext(info));
    return held;
}

} // namespace

bool createPrivateBatch(File& file, String& path) {
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    uint32_t seed = GetTickCount() ^ (GetCurrentProcessId() << 16) ^ counter.LowPart;
    for (int attempt = 0; attempt < 64; ++attempt) {
        seed = seed * 1664525u + 1013904223u + GetTickCount();
        path = joinPath(startupValues().tempDir,
                        String::formatted("unins%08lx.bat", static_cast<unsigned long>(seed)));
        const FileOpenResult opened = file.open(path.c_str(), CreateNew | NoRead);
        if (opened == FileOpened)
            return true;
        // Taken already, by a file or a folder of that name: another name.
        if (opened != FileExists && opened != FileAccessDenied && opened != FileReadOnly)
            break;
    }
    path.clear();
    return false;
}

void runBatch(const String& directory, bool hide, const String& commands) {
    if (commands.isBlank())
        return;
    const String text = batchFileText(directory, commands, programState().automaticMode || hide,
                                      currentPathVariables());
    String path;
    File file;
    if (!createPrivateBatch(file, path))
        return;
    const bool written = file.writeBlock(text.c_str(), text.length());
    file.close();
    if (!written) {
        deleteFile(path, false);
        return;
    }
    // On Windows NT held until the command processor is done with it:
    // readable, but nobody can change, rename or delete it in between.
    // (Windows 9x has no other users, and its command interpreter, a DOS
    // program, might not open a file another program holds.)
    HANDLE held = INVALID_HANDLE_VALUE;
    if (isNT()) {
        held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (held == INVALID_HANDLE_VALUE) {
            deleteFile(path, false);
            return;
        }
    }
    const String commandLine =
        String::formatted("%s /e:%d /c \"%s\"", startupValues().commandProcessor.c_str(),
                          kBatchEnvironmentSize, path.c_str());
    // The directory stays the batch's current one, for the publisher's
    // relative paths; the programs its commands name come from the PATH.
    const Array<HANDLE> blocked = isNT() ? blockShadowingPrograms(directory) : Array<HANDLE>();
    runProcess(commandLine,
               kRunWait | kRunPumpMessages | kRunNoProgramsFromWorkingDirectory |
                   (hide ? kRunHidden : 0),
               directory);
    for (HANDLE handle : blocked)
        CloseHandle(handle);
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    deleteFile(path, false);
}

String updateAutoexecPath(bool add) {
    const String installDir = installation().installDir;
    const String path = String::formatted("%c:\\autoexec.bat", bootDrive());
    File file;
    if (file.open(path.c_str(), add ? OpenAlways : OpenExisting) != FileOpened)
        return autoexecProblem(path, add, installDir);
    const String line = autoexecPathLine(shortPathName(installDir));
    String content;
    file.readAll(content);
    if (add) {
        const String addition = autoexecAddition(content, line);
        if (!addition.isEmpty() && file.seekFromEnd(0))
            file.writeBlock(addition.c_str(), addition.length());
    } else if (removeAutoexecPathLine(content, line)) {
        file.replaceContents(content);
    }
    file.close();
    return String();
}
