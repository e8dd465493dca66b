#!/usr/bin/env bash
# The main job: build varnoke.exe and keld, build the example product's
# installer with keld, check it, and try it the way a publisher would: `keld
# try` installs it under Wine on a throwaway machine through its dialogs (the
# robot agrees to the licence, reads the readme, keeps the folder and closes the
# finishing box), saves a picture of every window, lists what the installation
# made (files, shortcuts, the uninstall entry, the file association), runs the
# uninstaller and lists what is left. Then two mistakes, as a user meets them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
jobs=$(nproc)
# keld and varnoke.exe as they ship: the optimised release build, installed
# with what `keld try` runs beside them (the robot and the Wine scripts).
cmake --preset release >/dev/null
cmake --build build/release -j "$jobs"
cmake --install build/release --prefix build/release/dist >/dev/null

keld=build/release/dist/bin/keld
stub=build/release/dist/share/keld/varnoke.exe
robot=build/release/dist/share/keld/robot.exe
out=build/example
mkdir -p "$out"
"$keld" build examples/acme-notes/acme-notes.toml -o "$out/setup.exe"
"$keld" verify "$out/setup.exe"
echo "varnoke.exe: $(stat -c %s "$stub") bytes; setup.exe: $(stat -c %s "$out/setup.exe") bytes"

echo
echo "\$ keld try $out/setup.exe --dialogs --shots $out/shots"
rm -rf "$out/shots"
status=0
"$keld" try "$out/setup.exe" --dialogs --shots "$out/shots" || status=$?
[ "$status" -eq 0 ] || exit "$status"

source scripts/i386.sh
if ! i386_runs; then
    echo "demo.sh: $I386_REASON." >&2
    exit 1
fi
source scripts/wine-env.sh build/release
wine_env_start
trap wine_env_stop EXIT

echo
echo "\$ setup.exe /x   (a switch the installer does not know)"
wine "$robot" --timeout 30 -- "$out/setup.exe" /x || true
echo
echo "\$ varnoke.exe   (the stub alone, without an archive)"
wine "$robot" --timeout 30 -- "$stub" || true
