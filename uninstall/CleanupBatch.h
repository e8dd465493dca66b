#pragma once
// The batch file that finishes an uninstallation once the uninstaller's own
// process has ended: nothing can delete a running program, so the batch
// retries until the uninstaller is gone, then removes the emptied
// directories and finally itself.

#include "core/Array.h"
#include "core/String.h"

// The directories the clean-up removes once empty, in this order: the
// uninstall directory (when it is a subdirectory), the install directory,
// then `parents` in their order (the install directory's parents that the
// installation made).
Array<String> cleanupDirectories(const String& installDir, const String& uninstallSubdir,
                                 const Array<String>& parents = {});

// The batch's text: it deletes `program` (none when empty), retrying until
// the program has ended, then removes `directories` with "rd", which takes
// only empty ones, and finally deletes itself. Percent signs in the paths
// are doubled, because the command processor would read them as variables.
String cleanupBatchText(const String& program, const Array<String>& directories,
                        const String& batchFile);
