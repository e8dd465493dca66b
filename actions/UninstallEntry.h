#pragma once
// The uninstall entry in the registry as both sides name it: where it lives,
// its values, the command lines it holds and its version numbers.
// actions/win32/InstallRecords.h writes it; the uninstaller and the next
// installation read it back, so its names are fixed.

#include "core/String.h"

#include <cstdint>

// Below HKEY_LOCAL_MACHINE\Software: where every product's uninstall entry lives.
// It carries its alignment (as kUninstallStringIds does), so that the installer's
// objects (data aligned as the ABI asks) and the tests' agree on their size.
alignas(4) inline constexpr char kUninstallEntryRoot[] =
    "Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The uninstall entry's value that vouches for Uninstall.DAT: the SHA-256 of
// its bytes in hexadecimal. The entry needs administrator rights to change,
// the file may not: a file that no longer matches is not the installation's.
inline constexpr char kUninstallDataDigestValue[] = "UninstallDataDigest";
// The entry's value naming the outermost folder the installation created on
// the way to the install directory (absent when it created none above it).
inline constexpr char kCreatedFolderValue[] = "CreatedFolder";
// The entry's other values that the installation writes and the uninstaller
// (or the next installation) reads back: each name once, for both sides.
inline constexpr char kUninstallStringValue[] = "UninstallString";
inline constexpr char kQuietUninstallStringValue[] = "QuietUninstallString";
inline constexpr char kDisplayNameValue[] = "DisplayName";
inline constexpr char kDisplayVersionValue[] = "DisplayVersion";
inline constexpr char kProductRegistryValue[] = "ProductRegistry";
inline constexpr char kProductStartMenuValue[] = "ProductStartMenu";
inline constexpr char kSharedPathValue[] = "SharedPath";
inline constexpr char kProductFontsValue[] = "ProductFonts";
inline constexpr char kProductFlagsValue[] = "ProductFlags";
inline constexpr char kUninstallBatch1Value[] = "UninstallBatch1";
inline constexpr char kUninstallBatch2Value[] = "UninstallBatch2";
inline constexpr char kSharedFilesValue[] = "SharedFiles";
inline constexpr char kUninstallSubdirValue[] = "UninstallSubdir";
inline constexpr char kShortcutModeValue[] = "ShortcutMode";
inline constexpr char kDisplayTitleValue[] = "DisplayTitle";
inline constexpr char kTitleColorValue[] = "TitleColor";
inline constexpr char kTopColorValue[] = "TopColor";
inline constexpr char kBottomColorValue[] = "BottomColor";
inline constexpr char kMonoColorValue[] = "MonoColor";
inline constexpr char kTitleShadowValue[] = "TitleShadow";
inline constexpr char kTitlePositionValue[] = "TitlePosition";
inline constexpr char kTitleFontValue[] = "TitleFont";
inline constexpr char kTaskbarTextValue[] = "TaskbarText";
inline constexpr char kBitmapSizeValue[] = "BitmapSize";
inline constexpr char kStretchModeValue[] = "StretchMode";
inline constexpr char kInstallLocationValue[] = "InstallLocation";

// A command line that starts `program` with `arguments`: the program in
// double quotes, so that a space in its path cannot start another program.
String quotedCommandLine(const String& program, const String& arguments);

// The uninstall entry's version numbers, present only when the version holds
// a ".": the number before it, and the one right after it (0x80000000 when
// the "." ends the text).
bool hasVersionNumbers(const String& displayVersion);
int32_t versionMajor(const String& displayVersion);
int32_t versionMinor(const String& displayVersion);
