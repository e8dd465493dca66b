// The [product] and [display] tables.
#include "keld/project/BitmapFile.h"
#include "keld/project/PathVariableNames.h"
#include "keld/project/ProjectNames.h"
#include "keld/project/ProjectReading.h"
#include "keld/project/WindowsNames.h"

namespace keld {

namespace {

// The registry's limit on a key name's length, counted in the bytes that checkUninstallKey
// measures. A name of 255 bytes passes and one of 256 is reported.
const int kMaxRegistryKeyName = 255;

// Flags named in a list; `which` says what the names are for messages.
bool readBits(ProjectReading& r, const toml::table& table, const char* key,
              const std::vector<NamedValue>& names, const char* which, uint64_t& out) {
    // An absent key adds nothing and counts as success. Any bits found are ORed into `out`, so
    // bits the caller set earlier stay set.
    const toml::node* node = table.get(key);
    if (!node)
        return true;
    const toml::array* list = node->as_array();
    if (!list) {
        r.error(*node,
                std::string("\"") + key + "\" must be a list of " + which + " in square brackets");
        return false;
    }
    bool ok = true;
    for (const toml::node& item : *list) {
        const auto* name = item.as_string();
        // An item that is not a string gets a null name, which unknownName reports as no text at
        // all. Each bad item is reported and the loop goes on, so one read lists every wrong name.
        // The valid bits are still ORed in, but the result is false.
        const std::optional<uint64_t> bit = name ? valueOf(names, name->get()) : std::nullopt;
        if (!bit) {
            r.error(item, unknownName(which, name ? &name->get() : nullptr, names));
            ok = false;
            continue;
        }
        out |= *bit;
    }
    return ok;
}

void readUninstallerPatch(ProjectReading& r, const toml::table& product, InstallSettings& s) {
    int64_t offset = 0;
    // The range stops at INT32_MAX so that the int32_t cast below cannot overflow. An absent key
    // leaves the offset at 0.
    r.integer(product, "uninstaller-patch-offset", 0, INT32_MAX, offset);
    r.fileContents(product, "uninstaller-patch", s.uninstallerPatchBytes);
    s.uninstallerPatchOffset = int32_t(offset);
    // Presence is judged by the key, not by whether the file could be read, so an unreadable file
    // is reported once, by fileContents, and not again as a pairing problem.
    const bool hasBytes = product.get("uninstaller-patch") != nullptr;
    // Both go together or neither is given. An offset of 0 with a file is reported, and so is an
    // offset of 100 with no file; an offset of 0 with no file passes.
    if (hasBytes != (offset > 0))
        r.error(product.source(), "\"uninstaller-patch\" and \"uninstaller-patch-offset\" "
                                  "go together (an offset above 0 and a file)");
    // This depends on the flags being read first, which readProductSection does before it calls
    // this function.
    if (hasBytes && !s.has(Uninstallable))
        r.error(*product.get("uninstaller-patch"),
                "an uninstaller patch needs the flag \"Uninstallable\"");
}

// A place the installer makes below the installation folder, the Start Menu
// or the desktop: refused when Windows cannot hold it there.
void placeBelow(ProjectReading& r, const toml::table& product, const char* key,
                const String& value) {
    // An absent key or an empty value is not checked. pathProblem returns an empty text when the
    // path can be made there.
    if (!product.get(key) || value.isEmpty())
        return;
    const std::string path(value.c_str(), size_t(value.length()));
    const std::string problem = pathProblem(path);
    if (!problem.empty())
        r.error(*product.get(key), std::string("\"") + key + "\" " + problem);
}

// The uninstall entry is one key straight below Windows's list of installed
// programs: Add/Remove Programs reads only that level, so a backslash would hide the
// product there and leave an empty key behind after the uninstallation; and a key
// name longer than the registry holds is never written at all.
void checkUninstallKey(ProjectReading& r, const toml::table& product, const InstallSettings& s) {
    // A non-blank "uninstall-key" is the one checked. Otherwise the product name stands in for it,
    // and the error points at the "name" key.
    const bool own = !s.uninstallKey.isBlank();
    const toml::node* node = product.get(own ? "uninstall-key" : "name");
    // With no key to point at there is nothing to report here; a missing name has already been
    // reported by readProductSection.
    if (!node)
        return;
    const String& key = own ? s.uninstallKey : s.productName;
    const std::string what = own ? "\"uninstall-key\""
                                 : "the name, which names the uninstall entry when no "
                                   "\"uninstall-key\" is given,";
    // findChar gives a negative index when there is no backslash. For a 300-byte name, the message
    // below says it takes 300 bytes and that a registry key name holds at most 255.
    if (key.findChar('\\') >= 0)
        r.error(*node, what + " holds a backslash; the uninstall entry must be one key straight "
                              "below Windows's list of installed programs");
    else if (key.length() > kMaxRegistryKeyName)
        r.error(*node, what + " takes " + std::to_string(key.length()) +
                           " bytes in the product's code page; a registry key name holds at most " +
                           std::to_string(kMaxRegistryKeyName));
}

// setup.exe's own face: the version information from the texts as written,
// which the resource holds in Unicode, and the icon file.
void readIdentity(ProjectReading& r, const toml::table& product) {
    // These texts are read a second time through the std::string overload, so they stay UTF-8 and
    // are not converted to the code page as the copies in the settings are.
    SetupIdentity& identity = r.project().identity;
    r.text(product, "name", identity.productName);
    r.text(product, "publisher", identity.publisher);
    r.text(product, "version", identity.version);
    r.text(product, "copyright", identity.copyright);
    // The description is built before the icon is handled, so it is set even when the icon fails;
    // "Foo" becomes "Foo Setup". With no name it is just " Setup".
    identity.description = identity.productName + " Setup";
    std::string icon;
    // An absent icon, or one that is not text (reported by r.text), ends the function here.
    if (!product.get("icon") || !r.text(product, "icon", icon))
        return;
    std::string bytes;
    // The path is relative to the project folder. readSource reports an unreadable file and
    // records a readable one among the settings sources.
    if (!r.readSource(*product.get("icon"), r.resolve(icon), bytes))
        return;
    identity.icon.assign(bytes.begin(), bytes.end());
    // An empty problem means the icon is accepted. The bytes stay assigned even when a problem is
    // reported.
    const std::string problem = iconProblem(identity.icon);
    if (!problem.empty())
        r.error(*product.get("icon"), "the icon \"" + icon + "\" " + problem);
}

// Where the title goes: a name, or the installer's own number.
void readTitlePosition(ProjectReading& r, const toml::table& display, InstallSettings& s) {
    const std::vector<NamedValue>& names = titlePositionNames();
    const toml::node* node = display.get("title-position");
    if (!node)
        return;
    // A string must be one of titlePositionNames(). Anything else goes to r.integer, which reports
    // values that are not whole numbers or fall outside 0 to 255, so the uint8_t cast always fits.
    if (const auto* name = node->as_string()) {
        const std::optional<uint64_t> value = valueOf(names, name->get());
        if (value)
            s.titlePosition = uint8_t(*value);
        else
            r.error(*node, unknownName("title position", &name->get(), names));
        return;
    }
    int64_t value = 0;
    if (r.integer(display, "title-position", 0, 255, value))
        s.titlePosition = uint8_t(value);
}

} // namespace

void readProductSection(ProjectReading& r, const toml::table& root) {
    const toml::table* product = r.table(root, "product");
    // A [product] that is not a table has already been reported by r.table. Only a missing one
    // gets this message, so the same problem is not reported twice.
    if (!product) {
        if (!root.get("product"))
            r.error("the project has no [product] table; it needs at least a name");
        return;
    }
    r.onlyKeys(*product, "product");
    InstallSettings& s = r.project().settings;
    r.text(*product, "name", s.productName);
    // A blank name is reported at the "name" key when it exists, and otherwise at the table
    // itself.
    if (s.productName.isBlank())
        r.error(product->get("name") ? product->get("name")->source() : product->source(),
                "the product needs a \"name\"");
    r.text(*product, "publisher", s.publisher);
    r.text(*product, "version", s.displayVersion);
    r.text(*product, "install-dir", s.defaultInstallDir);
    onlyPathVariables(r, *product, "install-dir");
    r.text(*product, "uninstall-key", s.uninstallKey);
    r.text(*product, "uninstall-subdir", s.uninstallSubdir);
    // The default is set before the key is read so that the key overrides it. An explicit "" makes
    // the name blank, which the check below catches for uninstallable products.
    s.uninstallerName = "Uninstall.exe";
    r.text(*product, "uninstaller-name", s.uninstallerName);
    // These checks run after the texts are read, so they test the values converted to the code
    // page.
    placeBelow(r, *product, "uninstall-subdir", s.uninstallSubdir);
    placeBelow(r, *product, "uninstaller-name", s.uninstallerName);
    r.text(*product, "shared-path", s.sharedPath);
    r.text(*product, "start-menu", s.productStartMenu);
    placeBelow(r, *product, "start-menu", s.productStartMenu);
    r.text(*product, "registry", s.productRegistry);
    r.text(*product, "desktop-folder", s.desktopFolder);
    placeBelow(r, *product, "desktop-folder", s.desktopFolder);
    r.fileContents(*product, "desktop-folder-icon", s.desktopFolderIcon);

    // The flags must be read before the "Uninstallable" checks below and before
    // readUninstallerPatch, which depend on them.
    readBits(r, *product, "flags", productFlagNames(), "flag", s.productFlags);
    // The key's mere presence sets MasterProduct, even when its value is not text.
    if (product->get("master-product")) {
        r.text(*product, "master-product", s.masterProductName);
        s.productFlags |= MasterProduct;
    }
    // The uninstaller name can only be blank when the key itself made it so, because the default
    // is not blank. That means the key exists here to point at.
    if (s.has(Uninstallable) && s.uninstallerName.isBlank())
        r.error(*product->get("uninstaller-name"), "an uninstallable product needs an "
                                                   "\"uninstaller-name\"");
    if (s.has(Uninstallable))
        checkUninstallKey(r, *product, s);

    bool allUsers = false;
    r.boolean(*product, "all-users", allUsers);
    // "all-users" = true gives shortcut mode 1. An absent or false value gives 0.
    s.shortcutMode = allUsers ? 1 : 0;
    int64_t pause = 0;
    r.integer(*product, "step-pause", kStepPauseRange.min, kStepPauseRange.max, pause);
    s.stepPause = uint16_t(pause);
    // The system names are ORed into 64 bits and then narrowed to the int32_t field.
    uint64_t excluded = 0;
    readBits(r, *product, "excluded-systems", systemNames(), "system", excluded);
    s.excludedSystems = int32_t(excluded);
    // An absent "time" leaves the package time unset.
    r.time(*product, "time", r.project().packageTime);
    readUninstallerPatch(r, *product, s);
    readIdentity(r, *product);
}

void readDisplaySection(ProjectReading& r, const toml::table& root) {
    // The defaults are written before the table is read. Because taskbarText copies productName,
    // this function must run after readProductSection.
    InstallSettings& s = r.project().settings;
    // A plain blue gradient with a white title unless the project says otherwise.
    s.titleColor = 0xFFFFFF;
    // Colours are in the 0x00BBGGRR order, so 0x800000 is "#000080".
    s.topColor = 0x800000;
    s.bottomColor = 0x000000;
    s.titleFont = "Arial";
    s.taskbarText = s.productName;
    const toml::table* display = r.table(root, "display");
    if (display) {
        r.onlyKeys(*display, "display");
        r.text(*display, "taskbar-text", s.taskbarText);
        r.colour(*display, "title-color", s.titleColor);
        r.colour(*display, "top-color", s.topColor);
        // A top colour alone gives one plain colour.
        if (display->get("top-color"))
            s.bottomColor = s.topColor;
        r.colour(*display, "bottom-color", s.bottomColor);
        bool shadow = false;
        r.boolean(*display, "title-shadow", shadow);
        s.titleShadow = shadow ? 1 : 0;
        // One variable serves each integer key in turn, and it is reset to 0 before each read.
        int64_t value = 0;
        readTitlePosition(r, *display, s);
        r.text(*display, "title-font", s.titleFont);
        value = 0;
        if (r.integer(*display, "bitmap-size", kBitmapSizeRange.min, kBitmapSizeRange.max, value))
            s.bitmapSize = int32_t(value);
        value = 0;
        if (r.integer(*display, "stretch-mode", INT32_MIN, INT32_MAX, value))
            s.stretchMode = int32_t(value);
        String bitmap;
        // The file's raw bytes go to installerBitmap, which yields either the packed data or a
        // problem text.
        if (display->get("bitmap") && r.fileContents(*display, "bitmap", bitmap)) {
            std::string packed, problem;
            if (installerBitmap(std::string(bitmap.c_str(), size_t(bitmap.length())), packed,
                                problem))
                s.backgroundBitmapData = String(packed.data(), int(packed.size()));
            else
                r.error(*display->get("bitmap"), "the background bitmap " + problem);
            // Reading a bitmap file sets the flag, so the project need not also list
            // "BackgroundBitmap" among its flags.
            s.productFlags |= BackgroundBitmap;
        }
    }
    // This is worked out after every colour has been read. The defaults differ, so the display is
    // a gradient unless the two colours come out equal.
    s.monoColor = s.topColor == s.bottomColor;
    // The flag listed in [product] without a bitmap is reported as a problem of the project as a
    // whole.
    if (s.has(BackgroundBitmap) && s.backgroundBitmapData.isEmpty())
        r.error("the flag \"BackgroundBitmap\" needs a \"bitmap\" in [display]");
}

} // namespace keld
