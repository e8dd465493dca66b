#!/usr/bin/env python3
"""The floors of the code: a folder may include only its own floor and those
below, and portable code (a folder's root, keld outside its Win32 seam) no
Win32 file nor system header. Prints each include that breaks a rule and
exits 1; exits 0 when there is none.

    scripts/check-floors.py [ROOT]
"""
import pathlib
import re
import sys

# Lowest first. runtime/ is varnoke.exe's own start-up and C runtime, linked
# into the program alone, so it sits at the top beside the entry point; keld
# builds setup.exe from the portable floors and is above all of them.
FLOORS = {
    'core': 1,
    'format': 2,
    'platform': 3,
    'program': 4,
    'ui': 5,
    'archive': 6,
    'actions': 7,
    'uninstall': 8,
    'installer': 9,
    'runtime': 9,
    'keld': 10,
}
# Folders that are Win32 throughout.
WIN32_FOLDERS = {'platform', 'runtime'}
WIN32_HEADER = re.compile(
    r'^(windows|winbase|winnt|winreg|winuser|wingdi|winver|shellapi|shlobj|shlwapi|objbase|'
    r'objidl|ole2|oleauto|olectl|oaidl|unknwn|commctrl|commdlg|rpc\w*|wtypes|tchar|io|direct)\.h$',
    re.IGNORECASE)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_win32(path):
    parts = path.split('/')
    return parts[0] in WIN32_FOLDERS or 'win32' in parts[:-1]


def problems(root):
    found = []
    for folder in FLOORS:
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob('*')):
            if source.suffix not in ('.h', '.cpp', '.rc') or not source.is_file():
                continue
            name = source.relative_to(root).as_posix()
            floor = FLOORS[folder]
            portable = not is_win32(name)
            text = source.read_text(encoding='utf-8', errors='replace')
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, included = match.groups()
                where = f'{name}:{number}: {included}'
                if quote == '<':
                    if portable and WIN32_HEADER.match(included):
                        found.append(f'{where}: a portable file includes a Win32 header')
                    continue
                top = included.split('/')[0]
                if top not in FLOORS:
                    continue
                if FLOORS[top] > floor:
                    found.append(f'{where}: {folder}/ (floor {floor}) includes '
                                 f'{top}/ (floor {FLOORS[top]}) above it')
                if portable and is_win32(included):
                    found.append(f'{where}: a portable file includes a Win32 one')
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent)
    found = problems(root)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
