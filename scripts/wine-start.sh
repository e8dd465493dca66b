#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest (the windows preset's emulator):
#   scripts/wine-start.sh program.exe [args]...
# Under qemu's emulator of 32-bit programs, Wine now and then ends before the
# program has started at all: a non-zero status and not a byte of output. Only
# such a start is made again, at most twice more, and said so on stderr; a
# program that printed anything ran, and its result stands. The output is
# passed on when the program has ended.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
    wine "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$status" -gt 128 ]; then
        break
    fi
    [ "$attempt" -lt 3 ] &&
        echo "wine-start.sh: $1 ended with status $status before printing anything: started again" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
