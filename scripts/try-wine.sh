#!/usr/bin/env bash
# Wine for `keld try`: a throwaway machine in one folder, with its own prefix,
# its own virtual display and its own home, so that nothing of the user's
# (~/.wine, the desktop's menus and icons, ~/.cache) is read or written.
#
#   try-wine.sh check
#       exit 0 when Wine, Xvfb and a way to run 32-bit programs are here; else
#       exit 2 with what is missing and the Debian packages that bring it
#   try-wine.sh prepare WORK VERSION PROGRAM...
#       makes the prefix WORK/wineprefix; with a VERSION (win95 ... win11), Wine
#       poses as that Windows for each PROGRAM file name
#   try-wine.sh run WORK SECONDS -- PROGRAM [ARGS...]
#       runs PROGRAM under Wine on a new display, then waits until every program
#       of the prefix has ended, SECONDS at most; what still runs then is ended,
#       and the exit status is 124. Otherwise the status is PROGRAM's.
#
# Between two steps no Wine program runs and the registry files are written out.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

missing() {
    echo "keld try: $1" >&2
    exit 2
}

check() {
    command -v wine >/dev/null && command -v wineserver >/dev/null ||
        missing "Wine is not installed (Debian: dpkg --add-architecture i386; apt-get update; apt-get install wine wine32 wine64)"
    [ -x /usr/lib/wine/wine ] || [ -x /usr/lib/i386-linux-gnu/wine/wine ] ||
        missing "Wine's 32-bit loader is not installed (Debian: dpkg --add-architecture i386; apt-get update; apt-get install wine32)"
    command -v Xvfb >/dev/null || missing "Xvfb is not installed (Debian: apt-get install xvfb)"
    # shellcheck source=i386.sh
    source "$here/i386.sh"
    i386_runs || missing "$I386_REASON; install an emulator that runs them (Debian: apt-get install -t bookworm-backports qemu-user-binfmt, qemu 8 or later) or boot a kernel with IA-32 emulation"
    return 0
}

# The throwaway machine's own home: the prefix's shell folders and Wine's
# caches land in WORK, never in the user's.
enter() {
    work=$(cd "$1" && pwd) || missing "no folder $1"
    export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
    export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    export TMPDIR="$work/tmp"
    mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
    # No menu entries nor file types handed to the desktop, no Mono nor Gecko.
    export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml="
    # shellcheck source=wine-env.sh
    source "$here/wine-env.sh" "$work" || exit 2
}

# Whether Wine knows the version's name: its ntdll holds the names it takes, in
# UTF-16. Without an ntdll to look at, the name is taken on trust.
knows_version() {
    local dll pattern found=""
    pattern=$(printf '%s' "$1" | sed 's/./&\\x00/g')
    for dll in /usr/lib/*/wine/*-windows/ntdll.dll /usr/lib/wine/*-windows/ntdll.dll; do
        [ -f "$dll" ] || continue
        found=1
        LC_ALL=C grep -qaP "\\x00${pattern}\\x00\\x00" "$dll" && return 0
    done
    [ -z "$found" ]
}

prepare() {
    enter "$1"
    local version=$2
    shift 2
    wine_env_start >/dev/null 2>>"$work/wine.log" ||
        missing "the Wine prefix could not be made in $work: $(tail -n 3 "$work/wine.log")"
    # What every Windows has and a new prefix lacks, so that it is not taken for
    # what the installer made: the shared-file counts' key, and (below) the
    # console's settings, which Wine writes the first time a batch runs.
    local name view
    for view in 32 64; do
        _wine_env_reg_add 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' \
            /reg:$view 2>>"$work/wine.log" || missing "cannot prepare the registry"
    done
    if [ -n "$version" ]; then
        knows_version "$version" ||
            missing "this Wine ($(wine --version 2>/dev/null)) does not know the Windows version $version"
        for name in "$@"; do
            _wine_env_reg_add "HKCU\\Software\\Wine\\AppDefaults\\$name" /v Version /t REG_SZ \
                /d "$version" || missing "cannot set the Windows version for $name"
        done
    fi
    wine_env_stop
    # A console window (as a batch gets one) writes them as it closes: once its
    # program has ended and the server with it.
    run "$work" 120 -- start /min /wait cmd /c exit >/dev/null 2>&1 </dev/null
    [ -n "$(sed -n '/^\[Console\]/p' "$WINEPREFIX/user.reg")" ] ||
        missing "the console's settings were not written in $work"
}

run() {
    enter "$1"
    local seconds=$2
    shift 3
    _wine_env_start_xvfb || missing "Xvfb could not start"
    trap 'kill "$WINE_ENV_XVFB_PID" 2>/dev/null; rm -f "$WINE_ENV_XVFB_PID_FILE"' EXIT
    "$here/wine-start.sh" "$@"
    local status=$?
    # The server ends a few seconds after the prefix's last program: a batch or
    # program the installer started is waited for too.
    if ! timeout "$seconds" wineserver -w; then
        wineserver -k
        wineserver -w
        status=124
    fi
    return "$status"
}

case "${1:-}" in
check) check ;;
prepare) [ $# -ge 3 ] || missing "usage: try-wine.sh prepare WORK VERSION PROGRAM..."; shift; prepare "$@" ;;
run) [ $# -ge 5 ] && [ "$4" = "--" ] || missing "usage: try-wine.sh run WORK SECONDS -- PROGRAM [ARGS...]"; shift; run "$@" ;;
*) missing "usage: try-wine.sh check | prepare WORK VERSION PROGRAM... | run WORK SECONDS -- PROGRAM [ARGS...]" ;;
esac
