#!/usr/bin/env bash
# Cross-builds the library, the tool and the tests for 32-bit Windows with MinGW-w64 and runs
# every GoogleTest suite, the C test of the C interface (built by MinGW, and by clang in MSVC
# mode with lld-link) and the tool's end-to-end tests under Wine. As root it installs what
# that needs; without the tools and without root it says what is missing and leaves with
# success, so that the rest of the test command still counts, except under CI=true, where a
# Windows build that cannot run is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh

# Wine, the i686 cross compiler, and the host packages the cross build takes sources and
# headers from (GoogleTest's sources, nlohmann-json and CLI11); for the C test as a caller with
# Microsoft's conventions, clang, lld-link and Wine's C runtime headers and import libraries.
ZU_WINDOWS_PACKAGES=(wine wine32:i386 g++-mingw-w64-i686 binutils-mingw-w64-i686
                     cmake make googletest nlohmann-json3-dev libcli11-dev
                     clang-14 lld-14 libwine-dev:i386)
# Labels that stay on Linux: Python peers, package consumers, fuzzers.
ZU_WINDOWS_EXCLUDED_LABELS='peer|package|fuzz'

build_dir=build/windows

if [ "$(id -u)" = 0 ]; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
        # The package lists must then be read again, even when nothing else is missing.
        apt-get update -qq
    fi
    zu_ensure_packages "${ZU_WINDOWS_PACKAGES[@]}"
else
    missing=$(zu_missing_packages "${ZU_WINDOWS_PACKAGES[@]}" | xargs)
    if [ -n "$missing" ]; then
        echo "Windows build skipped: missing $missing" >&2
        echo "  as root: dpkg --add-architecture i386 && apt-get update &&" \
             "apt-get install $missing" >&2
        if [ "${CI:-}" = true ]; then
            echo "  under CI=true a Windows build that cannot run is a failure" >&2
            exit 1
        fi
        exit 0
    fi
fi

jobs=$(zu_jobs)
[ "$jobs" -gt 8 ] && jobs=8

echo "-- $(i686-w64-mingw32-g++-posix --version | head -n 1), $(wine --version)"
zu_configure windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_TESTS=ON -DZU_BUILD_TOOLS=ON -DZU_BUILD_EXAMPLES=ON \
    -DZU_BUILD_BENCH=OFF -DZU_BUILD_FUZZ=OFF
cmake --build "$build_dir" -j "$jobs"

# One quiet Wine prefix for the whole run, made afresh, with one server that stays up between
# the test programs and is stopped at the end.
export WINEPREFIX="$PWD/$build_dir/wineprefix"
export WINEDEBUG=-all
export LC_ALL=C.UTF-8  # Wine's ANSI code page follows the locale: 1252
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true  # a server left by a run that was cut short
fi
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p </dev/null >/dev/null 2>&1
# Wine's own services start here, not in a test, whose output pipes they would keep open.
wineboot -i >/dev/null 2>&1

started=$SECONDS
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs" \
    -LE "$ZU_WINDOWS_EXCLUDED_LABELS"
echo "-- the Windows suite ran under Wine in $((SECONDS - started)) s"
