#!/usr/bin/env python3
"""scripts/check-floors.py on small trees that break one rule each, and on the
source tree itself, which must break none."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
CHECK = ROOT / 'scripts' / 'check-floors.py'


def check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class FloorCheck(unittest.TestCase):
    # (file, its include line, whether the check must refuse it)
    CASES = [
        ('program/win32/Program.cpp', '#include "installer/CommandLine.h"', True),
        ('ui/win32/Dialogs.cpp', '#include "actions/Installation.h"', True),
        ('platform/File.cpp', '#include "program/InstallSettings.h"', True),
        ('core/Path.cpp', '#include "format/ArchiveLayout.h"', True),
        ('archive/Archive.h', '#include "ui/win32/Progress.h"', True),
        ('actions/Placement.h', '#include <windows.h>', True),
        ('uninstall/UninstallPaths.cpp', '#include "platform/File.h"', True),
        ('keld/commands/Build.cpp', '#include "program/win32/Program.h"', True),
        ('actions/win32/Placement.cpp', '#include "archive/win32/ArchiveLoading.h"', False),
        ('actions/win32/Placement.cpp', '#include <windows.h>', False),
        ('uninstall/win32/Removal.cpp', '#include "actions/win32/Placement.h"', False),
        ('ui/DisplaySettings.h', '#include "program/InstallSettings.h"', False),
        ('runtime/Start.cpp', '#include "platform/LibrarySearch.h"', False),
        ('keld/commands/Build.cpp', '#include "uninstall/UninstallLists.h"', False),
        ('keld/seam/win32/Files.cpp', '#include <windows.h>', False),
        ('installer/CommandLine.cpp', '#include <cstdint>', False),
    ]

    def test_each_rule(self):
        for source, line, refused in self.CASES:
            with self.subTest(source=source, line=line), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp) / source
                path.parent.mkdir(parents=True)
                path.write_text(f'#pragma once\n{line}\n')
                result = check(tmp)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn(f'{source}:2:', result.stdout)

    # (what ui/CMakeLists.txt declares, the include of ui/win32/Dialogs.cpp,
    # whether the check must refuse it)
    LINK_CASES = [
        ('varnoke_folder_library(varnoke_ui LINKS varnoke_core\n'
         '    WIN32_LINKS varnoke_platform)', '#include "program/InstallSettings.h"', True),
        ('varnoke_folder_library(varnoke_ui LINKS varnoke_program varnoke_core\n'
         '    WIN32_LINKS varnoke_platform)', '#include "program/InstallSettings.h"', False),
        ('varnoke_folder_library(varnoke_ui LINKS varnoke_program\n'
         '    WIN32_LINKS varnoke_platform)', '#include "program/win32/Program.h"', True),
        ('varnoke_folder_library(varnoke_ui LINKS varnoke_program\n'
         '    WIN32_LINKS varnoke_program_win32)', '#include "program/win32/Program.h"', False),
        # Through a library it declares: program declares format.
        ('varnoke_folder_library(varnoke_ui LINKS varnoke_program)', '#include "format/FileEntry.h"',
         False),
        ('# LINKS varnoke_format\nvarnoke_folder_library(varnoke_ui)', '#include "format/FileEntry.h"',
         True),
    ]

    def test_each_library_declares_what_it_includes(self):
        for declared, line, refused in self.LINK_CASES:
            with self.subTest(declared=declared, line=line), tempfile.TemporaryDirectory() as tmp:
                root = pathlib.Path(tmp)
                for folder in ('program', 'ui/win32'):
                    (root / folder).mkdir(parents=True)
                (root / 'program' / 'CMakeLists.txt').write_text(
                    'varnoke_folder_library(varnoke_program LINKS varnoke_format varnoke_core)\n')
                (root / 'ui' / 'CMakeLists.txt').write_text(declared + '\n')
                (root / 'ui' / 'win32' / 'Dialogs.cpp').write_text(f'{line}\n')
                result = check(tmp)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn('among its links', result.stdout)

    def test_the_source_tree_keeps_its_floors(self):
        result = check(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == '__main__':
    unittest.main()
