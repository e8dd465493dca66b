/*
 * Normalises Windows paths and decides which directories and registry keys the uninstaller may
 * remove. collapseDotComponents resolves "." and ".." below the root that rootLength finds, and
 * isBelowPath and holdsAnyOf build containment tests on top of it. The chain functions walk upward
 * with directoryPart and stop at roots, the install directory, kept folders or
 * kMaxStartMenuLevels. The key checks keep registry removal away from the listed top-level keys in
 * kWindowsKeys.
 */
#include "uninstall/UninstallPaths.h"

#include "core/Path.h"
#include "core/StringParse.h"
#include "uninstall/UninstallLists.h"

namespace {

// The part that ".." never climbs out of: "X:\", "\\server\share\" or "\".
int rootLength(const String& path) {
    // Examples: C:\x gives 3, C:x gives 2, and \\srv\share\x gives 12. \\srv alone gives its whole
    // length, \x gives 1, and a relative path gives 0.
    if (path.charAt(1) == ':')
        return path.charAt(2) == '\\' ? 3 : 2;
    if (path.startsWith("\\\\")) {
        int i = path.findChar('\\', 2);
        if (i >= 0)
            i = path.findChar('\\', i + 1);
        return i < 0 ? path.length() : i + 1;
    }
    return path.firstChar() == '\\' ? 1 : 0;
}

const char* const kWindowsKeys[] = {
    "Classes", "Clients", "Microsoft", "Policies", "RegisteredApplications", "Wow6432Node"};

} // namespace

String collapseDotComponents(const String& path) {
    const int root = rootLength(path);
    Array<String> parts;
    int pos = root;
    while (pos < path.length()) {
        int end = path.findChar('\\', pos);
        if (end < 0)
            end = path.length();
        const String part = substring(path, pos, end - pos);
        // Example: C:\a\.\b\..\c becomes C:\a\c. A ".." at the root is dropped, so C:\..\a becomes
        // C:\a, and empty components from doubled or trailing backslashes vanish.
        if (part == "..") {
            if (parts.count() > 0)
                parts.removeLast();
        } else if (!part.isEmpty() && part != ".") {
            parts.append(part);
        }
        pos = end + 1;
    }
    String result = substring(path, 0, root);
    for (int i = 0; i < parts.count(); ++i) {
        if (i > 0)
            result += '\\';
        result += parts[i];
    }
    return result;
}

bool isBelowPath(const String& path, const String& root) {
    const String inner = collapseDotComponents(path);
    String outer = collapseDotComponents(root);
    // Strictly below only, because equal paths fail the length test. The separator added to
    // `outer` stops C:\ab from counting as below C:\a.
    if (outer.isEmpty() || inner.length() <= outer.length())
        return false;
    if (outer.lastChar() != '\\')
        outer += '\\';
    return inner.compare(outer, false, outer.length()) == 0;
}

bool holdsAnyOf(const String& path, const Array<String>& folders) {
    for (const String& folder : folders) {
        if (folder.isBlank())
            continue;
        // True when the path is one of the folders or contains one: a kept C:\App\data blocks
        // C:\App.
        if (samePath(collapseDotComponents(path), collapseDotComponents(folder)) ||
            isBelowPath(folder, path))
            return true;
    }
    return false;
}

Array<String> recordedDirectoryChain(const String& directory, const String& installDir,
                                     const Array<String>& kept) {
    Array<String> chain;
    String current = collapseDotComponents(directory);
    for (;;) {
        // Stops at a drive root (three characters or fewer), at the install directory or at a kept
        // folder. Example: C:\P\App\data\x with install directory C:\P\App yields C:\P\App\data\x,
        // then C:\P\App\data.
        if (current.length() <= 3 || samePath(current, installDir))
            break;
        bool isKept = false;
        for (const String& folder : kept)
            isKept = isKept || (!folder.isBlank() && samePath(current, folder));
        if (isKept)
            break;
        chain.append(current);
        const String parent = directoryPart(current);
        // Stops when directoryPart gives no shorter parent, which would otherwise loop forever.
        if (parent.length() >= current.length())
            break;
        current = parent;
        current.removeTrailingRun('\\');
    }
    return chain;
}

Array<String> startMenuChain(const String& programsDir, const String& productStartMenu) {
    Array<String> chain;
    if (productStartMenu.isBlank() || programsDir.isBlank())
        return chain;
    String current = collapseDotComponents(joinPath(programsDir, productStartMenu));
    // Example: Programs directory P and product menu Co\App yield P\Co\App, then P\Co. P itself is
    // never included, and at most kMaxStartMenuLevels entries are taken.
    while (chain.count() < kMaxStartMenuLevels && isBelowPath(current, programsDir)) {
        chain.append(current);
        current = directoryPart(current);
    }
    return chain;
}

bool mayRemoveInstallTree(const String& installDir, const Array<String>& kept) {
    const String collapsed = collapseDotComponents(installDir);
    // Besides being a usable location, the collapsed path must be longer than its root and than
    // three characters, so no drive or share root is removed. It must also hold no kept folder.
    return isUsableInstallLocation(installDir) && collapsed.length() > rootLength(collapsed) &&
           collapsed.length() > 3 && !holdsAnyOf(installDir, kept);
}

bool isUsableInstallLocation(const String& installDir) {
    if (!isRemovablePath(installDir))
        return false;
    const String collapsed = collapseDotComponents(installDir);
    const int root = rootLength(collapsed);
    if (root >= 3 && collapsed.length() > root)
        return true;
    // A drive root only as "X:\" itself: "X:" alone is whatever folder that
    // drive is in, and a root reached through ".." was never chosen as one.
    return installDir.length() == 3 && installDir.charAt(1) == ':' && installDir.charAt(2) == '\\';
}

Array<String> createdParentChain(const String& installDir, const String& createdFolder,
                                 const Array<String>& kept) {
    Array<String> chain;
    const String outermost = collapseDotComponents(createdFolder);
    // createdFolder must strictly contain the install directory; otherwise nothing was created
    // above it.
    if (createdFolder.isBlank() || !isBelowPath(installDir, outermost))
        return chain;
    String current = collapseDotComponents(installDir);
    while (chain.count() < kMaxStartMenuLevels) {
        const String parent = directoryPart(current);
        if (parent.length() >= current.length())
            break;
        current = collapseDotComponents(parent);
        // Walks up from the install directory's parent, adding each folder up to and including the
        // created one. With install directory C:\A\B\C and created folder C:\A, it yields C:\A\B,
        // then C:\A. Roots and folders holding a kept folder end the walk.
        if (current.length() <= rootLength(current) || current.length() <= 3 ||
            holdsAnyOf(current, kept) ||
            !(isBelowPath(current, outermost) || samePath(current, outermost)))
            break;
        chain.append(current);
        if (samePath(current, outermost))
            break;
    }
    return chain;
}

bool isUsableSubdir(const String& subdir) {
    if (subdir.isEmpty())
        return true;
    if (isAbsolutePath(subdir.c_str()) || subdir.firstChar() == '\\' || !isValidPath(subdir, 0))
        return false;
    // Joined to any folder, it must not climb out of it.
    const String base = "X:\\base";
    const String joined = joinPath(base, subdir);
    // Example: a\.. lands on the base and passes, while ..\x becomes X:\x and fails, as does
    // a\..\..
    return isBelowPath(joined, base) || samePath(collapseDotComponents(joined), base);
}

bool isProductKeyPath(const String& path) {
    String trimmed = path;
    trimmed.removeTrailingRun('\\');
    if (!isKeyPath(trimmed))
        return false;
    const int end = trimmed.findChar('\\');
    const String first = substring(trimmed, 0, end < 0 ? trimmed.length() : end);
    // Only the first component is checked: Microsoft\Windows is refused and Vendor\App accepted.
    for (const char* key : kWindowsKeys)
        if (first.compare(key, false) == 0)
            return false;
    return true;
}

bool parentKeyPath(String& path) {
    String parent = path;
    parent.removeTrailingRun('\\');
    const int last = parent.findLastChar('\\');
    if (last < 0)
        return false;
    parent.truncate(last);
    path = parent;
    return true;
}
