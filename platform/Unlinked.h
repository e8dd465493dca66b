#pragma once
// The installer and the uninstaller run as administrator, while the
// product's folder may lie where every ordinary user can write (a folder
// made below a drive root). A user there can put a link (a junction, a
// symbolic link) where a file or folder of the product is expected, or swap
// a folder for one while the installer works, to have it write or delete
// elsewhere. What is done here opens the item itself, never what a link
// points to, checks on that handle that the item lies where its path says,
// and acts through the same handle. Windows 9x has neither links nor other
// users: there everything goes by path.

#include "core/String.h"

#include <cstdint>

// Whether handles of items, taken one folder after another, are the entries
// their paths name. The last folder looked at is remembered with the place
// the file system gives it, so that the files of one folder cost one look at
// the folder; a folder swapped for a link later leads to another place, which
// the next item then fails to match.
class PlaceCheck {
public:
    // The item `handle` has open is the one `path` names: the path's folder
    // and the folders above it carry no link, and the handle is that
    // folder's entry of the path's last name. True where the system cannot
    // tell (Windows 9x); false for a path without a folder.
    bool isAsNamed(void* handle, const String& path);

private:
    String folder_;     // as the paths name it; empty until one was looked at
    String folderReal_; // as the file system names it, below its volume
};

// One check for every caller that has no run of items of its own.
PlaceCheck& sharedPlaceCheck();

enum class Removal {
    Removed,
    Missing, // nothing of that name
    Refused, // not where its path says, or reached through a link: left alone
    Failed,  // in use, a folder not empty, no access: the system's error kept
};

// Removes the file, the empty folder or the link `path` names, through one
// handle opened on the item itself (a link goes as a link, what it points to
// stays), once `check` has found it where its path says. The read-only
// attribute is cleared first.
Removal removeUnlinked(const String& path, PlaceCheck& check);

// Moves the file `path` names to `destination`, a new name on the same
// volume, through a handle on the file itself once `check` has found it
// where its path says, and clears its read-only attribute there. A running
// program can be moved so on Windows NT, though not deleted. False leaves it
// where it was (also on Windows 9x, which cannot tell).
bool moveUnlinked(const String& path, const String& destination, PlaceCheck& check);

// The path, or a folder above it short of the drive or share root, is a link
// (it carries the reparse-point attribute) or cannot be looked at.
bool pathHasLink(const String& path);

// What File::open asks of a file opened with NoLinks: where its path says,
// not a link, and no other name (a hard link) through which it is also
// someone else's file. True where the system cannot tell.
bool isPlainFileAsNamed(void* handle, const String& path);

// Deletes the item `handle` has open, through that handle; it needs DELETE
// access. Used to take back a file that an open with NoLinks made in the
// wrong place.
bool deleteThroughHandle(void* handle);

// The flag that opens a link itself rather than what it points to, for the
// systems that have links (Windows 2000 and later); Windows NT 4.0 has none
// and refuses the flag.
uint32_t linkFlag();
// The item itself, a link included, and a folder as well as a file.
uint32_t openItselfFlags();

// Test seam of the tree removal (platform/Directory): called with each entry
// between listing it and acting on it, where tests swap folders for links.
// Null, the default, calls nothing.
void setTreeWalkHook(void (*hook)(const String& entry));
void callTreeWalkHook(const String& entry);
