#!/usr/bin/env bash
# Runs every test: the portable unit tests natively under the sanitizers, the
# same tests and the Win32 tests under Wine, and the end-to-end tests that
# drive varnoke.exe under Wine. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc)
cmake --preset windows >/dev/null
cmake --build build/windows -j "$jobs"
cmake --preset native >/dev/null
cmake --build build/native -j "$jobs"

status=0
ctest --test-dir build/native -L native --output-on-failure -j "$jobs" || status=1

source scripts/i386.sh
if ! i386_runs; then
    if [ "${VARNOKE_WINE_TESTS:-}" = off ]; then
        echo "test.sh: native suites only, as asked (VARNOKE_WINE_TESTS=off)." >&2
        exit $status
    fi
    echo "test.sh: FAILED: the Wine and end-to-end suites cannot run: $I386_REASON." >&2
    exit 1
fi

source scripts/wine-env.sh build/windows
wine_env_start
trap wine_env_stop EXIT

ctest --test-dir build/windows -L wine --output-on-failure -j "$jobs" || status=1
# keld try's tests make machines of their own (prefix, display, server) and spend
# most of their time waiting on them: they run beside the others, which share one.
ctest --test-dir build/native -L e2e -R 'KeldTry' --output-on-failure -j 3 \
    >build/native/keld-try-tests.log 2>&1 &
try_tests=$!
ctest --test-dir build/native -L e2e -E 'KeldTry' --output-on-failure || status=1
wait "$try_tests" || status=1
cat build/native/keld-try-tests.log

# The Windows versions once more in a 32-bit prefix: its own Xvfb, server and
# prefix, made once and kept in the build folder like the first.
wine_env_stop
export WINEARCH=win32
source scripts/wine-env.sh build/windows/wine32
wine_env_start
ctest --test-dir build/native -L e2e -R '^Example/(WindowsVersions|EveryonesLinks)\.' \
    --output-on-failure || status=1
exit $status
