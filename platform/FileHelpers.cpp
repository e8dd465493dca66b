/*
 * Writes, compares and appends whole files through File, so that a failed write leaves no partial
 * result behind. writeFileWhole first tries to create the file new. If the file exists, it checks
 * that the file opens for writing, writes a temporary copy beside it, and swaps the copy in with
 * replaceFileNow. dropFile and KeptError close and delete a half-written file while keeping the
 * failure's last error for the caller. appendToFile cleans up after a failed write and then
 * retries: it trims the file back to its earlier size, or deletes a file it created.
 */
#include "platform/FileHelpers.h"

#include "platform/DelayedFile.h"
#include "platform/File.h"
#include "platform/FileFinder.h"

#include <windows.h>

#include <cstring>

namespace {

// Below a page: the stub's frames stay under 4 KB, so that none needs a stack probe.
constexpr int kCompareBlock = 2048;
// The retry loop in appendToFile gives up when the attempt number reaches this value.
constexpr int kAppendAttempts = 10;

// Keeps the system's error of a failure across the clean-up after it.
class KeptError {
public:
    KeptError() : error_(GetLastError()) {}
    // The destructor runs after the clean-up calls, which may change the last error. A zero error
    // becomes ERROR_WRITE_FAULT, so a false result never carries an error that reads as success.
    ~KeptError() { SetLastError(error_ ? error_ : ERROR_WRITE_FAULT); }

private:
    DWORD error_;
};

// A time the system cannot take leaves the file's own; only the bytes count.
bool writeAndStamp(File& file, const void* data, int length, const TimeStamp* time) {
    // Null data or a length of zero or less writes nothing and still succeeds, leaving an empty
    // file.
    if (data && length > 0 && !file.writeBlock(data, length))
        return false;
    if (time)
        file.setLastWriteTime(*time);
    return true;
}

// Always returns false, so callers can end with `return ... || dropFile(file)`. The name is read
// while the file is open, and the handle is closed before the deletion.
bool dropFile(File& file) {
    const KeptError kept;
    const String name = file.name();
    file.close();
    DeleteFileA(name.c_str());
    return false;
}

} // namespace

bool writeFileWhole(const String& path, const void* data, int length, const TimeStamp* time,
                    uint32_t openFlags) {
    // kWholeText measures the data up to its zero byte, so "abc" gives a length of 3.
    if (data && length == kWholeText)
        length = static_cast<int>(std::strlen(static_cast<const char*>(data)));
    File file;
    const FileOpenResult created = file.open(path.c_str(), CreateNew | NoRead | openFlags);
    // Only FileExists falls through to the replacement path; any other failure ends at once.
    if (created == FileOpened)
        return writeAndStamp(file, data, length, time) || dropFile(file);
    if (created != FileExists)
        return false;
    // Fails as overwriting it would: in use, read-only, not a file.
    if (file.open(path.c_str(), OpenExisting | NoRead | openFlags) != FileOpened)
        return false;
    // The probe handle is released so that it does not hold the target while the copy is written
    // and moved over it.
    file.close();
    File copy;
    if (copy.open(path.c_str(), TempBeside | NoRead | openFlags) != FileOpened)
        return !copy.name().isEmpty() && dropFile(copy);
    if (!writeAndStamp(copy, data, length, time))
        return dropFile(copy);
    const String copyName = copy.name();
    // The copy must be closed before replaceFileNow can move it over the target.
    copy.close();
    if (replaceFileNow(copyName, path))
        return true;
    const KeptError kept;
    DeleteFileA(copyName.c_str());
    return false;
}

bool writeFile(const String& path, const void* data, int length) {
    return writeFileWhole(path, data, length, nullptr, NoLinks);
}

bool writeFile(const String& path, const String& data) {
    return writeFile(path, data.c_str(), data.length());
}

bool writeTempFile(const void* data, int length, String& name) {
    File file;
    FileOpenResult opened = file.open(nullptr, TempInTempDir);
    name = file.name();
    if (opened != FileOpened)
        return false;
    if (data && length == kWholeText)
        length = static_cast<int>(std::strlen(static_cast<const char*>(data)));
    if (!data || length <= 0 || file.writeBlock(data, length))
        return true;
    name.clear();
    return dropFile(file);
}

bool fileEquals(const String& path, const void* data, int length) {
    // Null data can only match an empty file, because any positive length is refused here.
    if (!data && length > 0)
        return false;
    File file;
    if (file.open(path.c_str(), OpenExisting | NoWrite | ShareRead) != FileOpened)
        return false;
    // Rejecting a size mismatch first means the loop reads exactly `length` bytes and never runs
    // past the file's end.
    if (file.size() != length)
        return false;
    const char* expected = static_cast<const char*>(data);
    char block[kCompareBlock];
    for (int done = 0; done < length; done += kCompareBlock) {
        // Each pass compares at most one block. For example, a length of 5000 is compared in
        // blocks of 2048, 2048 and 904.
        int count = length - done < kCompareBlock ? length - done : kCompareBlock;
        if (!file.readBlock(block, count) || std::memcmp(block, expected + done, count) != 0)
            return false;
    }
    return true;
}

bool appendToFile(const String& path, const char* text, int mode) {
    if (path.isBlank())
        return false;
    const uint32_t flags =
        NoLinks | SeekToEnd | ((mode & kAppendMustExist) ? OpenExisting : OpenAlways);
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    // Existence is noted before the first open, because OpenAlways would create the file and hide
    // whether it was already there.
    const bool existed = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    for (int attempt = 1;; ++attempt) {
        File file;
        if (file.open(path.c_str(), flags) != FileOpened)
            return false;
        // The size is taken before the optional line break, so a failed write also trims that line
        // break away.
        const int32_t before = file.size();
        if (mode & kAppendOnNewLine)
            file.ensureFinalLineBreak();
        if (file.writeBlock(text, length))
            return true;
        {
            // A full disk must not leave half a block, nor an empty new file.
            const KeptError kept;
            if (!existed) {
                dropFile(file);
            } else if (file.seek(before)) {
                file.truncate();
            }
        }
        if ((mode & kAppendNoRetry) || attempt == kAppendAttempts)
            return false;
        // The file is closed before the 100 ms pause, so it is not held open while waiting for the
        // next attempt.
        file.close();
        Sleep(100);
    }
}

bool lastWriteTime(const String& path, TimeStamp& time) {
    FileFinder finder;
    FileInfo info;
    // Only the first entry the finder returns is used, so a wildcard path gives the time of its
    // first match.
    if (!finder.findFirst(path, info))
        return false;
    time = info.lastWriteTime;
    return true;
}
