/*
 * Works on paths as plain text in either the POSIX or the Windows style, without touching the file
 * system. rootLength finds the root, and every other function builds on it. folderOf, fileNameOf
 * and fileStemOf cut the path only after the root, and joinPath uses hasRoot to decide whether a
 * path stands alone.
 */
#include "keld/seam/PathText.h"

namespace keld {

namespace {

// The search never goes below `from`, so a separator inside the root is never taken for the last
// one.
size_t lastSeparator(const std::string& path, size_t from, PathStyle style) {
    for (size_t i = path.size(); i > from; --i)
        if (isPathSeparator(path[i - 1], style))
            return i - 1;
    return std::string::npos;
}

// "\\server\share\": the server's and the share's names, and the separator after them.
size_t shareRootLength(const std::string& path) {
    // Scanning starts past the leading two separators. Example: "\\srv\share\a" stops after "srv\"
    // at 6 and after "share\" at 12, so the root is 12 characters long.
    size_t i = 2;
    for (int names = 0; names < 2; ++names) {
        while (i < path.size() && !isPathSeparator(path[i], PathStyle::Windows))
            ++i;
        if (i < path.size())
            ++i;
    }
    return i;
}

} // namespace

bool isPathSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

size_t rootLength(const std::string& path, PathStyle style) {
    if (path.empty())
        return 0;
    if (style == PathStyle::Posix)
        return path[0] == '/' ? 1 : 0;
    if (path.size() >= 2 && isPathSeparator(path[0], style) && isPathSeparator(path[1], style))
        return shareRootLength(path);
    if (isPathSeparator(path[0], style))
        return 1;
    // OR-ing 0x20 lowers an ASCII capital, so "C:" and "c:" are both drives.
    const char letter = char(path[0] | 0x20);
    if (path.size() >= 2 && path[1] == ':' && letter >= 'a' && letter <= 'z')
        return path.size() >= 3 && isPathSeparator(path[2], style) ? 3 : 2;
    return 0;
}

bool hasRoot(const std::string& path, PathStyle style) {
    return rootLength(path, style) > 0;
}

std::string folderOf(const std::string& path, PathStyle style) {
    const size_t root = rootLength(path, style);
    size_t end = lastSeparator(path, root, style);
    if (end == std::string::npos)
        return path.substr(0, root);
    // A run of separators goes with them: "a//b" gives "a". Stopping at `root` keeps the root's
    // own separator.
    while (end > root && isPathSeparator(path[end - 1], style))
        --end;
    return path.substr(0, end);
}

std::string fileNameOf(const std::string& path, PathStyle style) {
    const size_t root = rootLength(path, style);
    const size_t separator = lastSeparator(path, root, style);
    return path.substr(separator == std::string::npos ? root : separator + 1);
}

std::string fileStemOf(const std::string& path, PathStyle style) {
    const std::string name = fileNameOf(path, style);
    const size_t dot = name.find_last_of('.');
    // A dot at position 0 starts the name rather than an extension.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string joinPath(const std::string& folder, const std::string& path, PathStyle style) {
    if (folder.empty() || path.empty() || hasRoot(path, style))
        return path;
    const bool driveOnly = style == PathStyle::Windows && folder.back() == ':' &&
                           rootLength(folder, style) == folder.size();
    // "C:" joined with "a" gives "C:a" with no separator added, since a separator would move the
    // path to the drive's root.
    if (isPathSeparator(folder.back(), style) || driveOnly)
        return folder + path;
    return folder + (style == PathStyle::Windows ? '\\' : '/') + path;
}

} // namespace keld
