#!/usr/bin/env python3
"""The floors of the code: a folder may include only its own floor and those
below, and portable code (a folder's root, keld outside its Win32 seam) no
Win32 file nor system header; and each of the installer's libraries declares,
in its folder's CMakeLists.txt, the libraries whose headers its files include
(directly or through the libraries it declares). Prints each include that
breaks a rule and exits 1; exits 0 when there is none.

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


# The installer's libraries: varnoke_<folder>, and varnoke_<folder>_win32 for
# a folder's win32/; core/ (with its seam), format/ and platform/ are one
# library each.
SINGLE_LIBRARY = ('core', 'format', 'platform')
LIBRARY_FOLDERS = ('core', 'format', 'platform', 'program', 'ui', 'archive', 'actions',
                   'uninstall', 'installer')
LINK_CALL = re.compile(r'(varnoke_folder_library|target_link_libraries)\(\s*(\w+)([^)]*)\)', re.S)


def library_of(path):
    parts = path.split('/')
    if parts[0] not in LIBRARY_FOLDERS:
        return None
    if 'win32' in parts[1:-1] and parts[0] not in SINGLE_LIBRARY:
        return f'varnoke_{parts[0]}_win32'
    return f'varnoke_{parts[0]}'


def declared_links(root):
    """Each library's declared links, read from its folder's CMakeLists.txt."""
    links = {}
    for folder in LIBRARY_FOLDERS:
        lists = root / folder / 'CMakeLists.txt'
        if not lists.is_file():
            continue
        text = re.sub(r'#[^\n]*', '', lists.read_text(encoding='utf-8'))
        for call, name, rest in LINK_CALL.findall(text):
            words = rest.split()
            if call == 'target_link_libraries':
                links.setdefault(name, set()).update(w for w in words if w.startswith('varnoke_'))
                continue
            section = None
            portable, win32 = set(), {name}
            for word in words:
                if word in ('LINKS', 'WIN32_LINKS', 'PROGRAM_ONLY'):
                    section = word
                elif section == 'LINKS':
                    portable.add(word)
                elif section == 'WIN32_LINKS':
                    win32.add(word)
            links.setdefault(name, set()).update(portable)
            links.setdefault(name + '_win32', set()).update(win32)
    return links


def reachable(links, library):
    seen, stack = {library}, [library]
    while stack:
        for linked in links.get(stack.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                stack.append(linked)
    return seen


def problems(root):
    found = []
    links = declared_links(root)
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
                mine, theirs = library_of(name), library_of(included)
                if (mine and theirs and links and theirs != mine and
                        theirs not in reachable(links, mine)):
                    found.append(f'{where}: {mine} does not declare {theirs} among its links')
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
