#pragma once
// The batch files that run the product's own commands, with the path
// variables set, and the install directory on the PATH of autoexec.bat.

#include "core/String.h"
#include "platform/File.h"

// Writes the commands with their SET lines to a new private batch file
// (createPrivateBatch), never into `directory`, which ordinary users may be
// able to write to; runs it through the command processor in `directory`,
// taking no program from there that a command does not name with a path;
// waits for it while the windows keep painting, and deletes it. Blank
// commands do nothing; a batch that cannot be written is skipped. Hidden
// batches and automatic mode lose their PAUSE lines.
void runBatch(const String& directory, bool hide, const String& commands);

// Makes a new batch file in the temporary folder, which only this user can
// write to, under a name nobody can know beforehand ("unins", eight
// hexadecimal digits, ".bat"), and keeps it open for writing alone, so that
// nobody can have put a file or a folder there first or swap it before it
// runs. False, with `file` closed, when none could be made.
bool createPrivateBatch(File& file, String& path);

// Adds the install directory's PATH line to the boot drive's autoexec.bat, or
// removes it. Empty when done or nothing was needed, else the problem text.
String updateAutoexecPath(bool add);
