/*
 * Deletes the product's key with its contents, then each parent that is left empty, first for the
 * machine and then for the current user.
 */
#include "uninstall/win32/ProductKeyRemoval.h"

#include "platform/Registry.h"
#include "uninstall/UninstallPaths.h"

namespace {

// At most this many deletions in one tree.
constexpr int kMaxKeyDeletions = 20;

void removeSoftwareKeyAndEmptyParents(String path, bool currentUser) {
    RegistryKey key;
    int result = key.deleteSoftwareKeyByPath(path, currentUser, 0);
    // The first deletion counts toward the limit, so at most 19 parents go; a parent that still
    // holds keys, or any failed deletion, ends the climb.
    for (int deleted = 1; result == kRegDeleted && deleted < kMaxKeyDeletions; ++deleted) {
        if (!parentKeyPath(path))
            break;
        result = key.deleteSoftwareKeyByPath(path, currentUser, kRegOnlyIfEmpty);
    }
}

} // namespace

void removeProductRegistryKeys(const String& path) {
    if (!isProductKeyPath(path))
        return;
    String trimmed = path;
    trimmed.removeTrailingRun('\\');
    removeSoftwareKeyAndEmptyParents(trimmed, false);
    removeSoftwareKeyAndEmptyParents(trimmed, true);
}
