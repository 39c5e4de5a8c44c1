#!/usr/bin/env bash
# Builds the library, the tool, the Python package and every test, and runs them: an optimised
# build, the ABI check against abi/libzuattach.abi, a build by clang, a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the concurrency tests under ThreadSanitizer,
# the fuzz targets for a bounded time, the API reference, and the Windows build under Wine where
# it can be had.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}" "${ZU_TEST_PACKAGES[@]}"
jobs=$(zu_jobs)

# Every part is asked for by name, so that what a build folder's cache holds from another run
# cannot leave one out; the arguments after the folder turn parts off again.
build() {
    local dir=$1
    shift
    zu_configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_BUILD_TESTS=ON \
        -DZU_BUILD_BENCH=ON -DZU_BUILD_TOOLS=ON -DZU_BUILD_EXAMPLES=ON -DZU_BUILD_PYTHON=ON "$@"
    cmake --build "build/$dir" -j "$jobs"
}
check() {
    local dir=$1
    shift
    ctest --test-dir "build/$dir" --output-on-failure --no-tests=error -j "$jobs" "$@"
}

echo "== optimised build"
build release -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_DOCS=ON
check release

echo "== ABI check (a RelWithDebInfo build: abidw reads the signatures from the debug information)"
zu_configure abi -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_BUILD_TESTS=ON -DZU_BUILD_BENCH=OFF \
    -DZU_BUILD_TOOLS=OFF -DZU_BUILD_EXAMPLES=OFF -DZU_BUILD_PYTHON=OFF
cmake --build build/abi -j "$jobs" --target zu_library
check abi -L abi

echo "== API reference (Doxygen, every warning an error)"
cmake --build build/release --target zu_docs

# The other builds use g++: the whole project built by clang too stays buildable by both. The
# ABI baseline is read from g++'s debug information, so its check is the ABI build's.
echo "== clang"
build clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14
check clang -LE 'peer|package|embed|abi'

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
build asan -DZU_SANITIZE=address,undefined -DZU_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    check asan -LE 'peer|package|embed'

echo "== ThreadSanitizer (concurrency tests)"
build tsan -DZU_SANITIZE=thread -DZU_BUILD_BENCH=OFF -DZU_BUILD_EXAMPLES=OFF -DZU_BUILD_PYTHON=OFF
TSAN_OPTIONS=halt_on_error=1 check tsan -L concurrency

echo "== fuzz targets"
build fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DZU_BUILD_FUZZ=ON -DZU_BUILD_TESTS=OFF \
    -DZU_BUILD_BENCH=OFF -DZU_BUILD_TOOLS=OFF -DZU_BUILD_EXAMPLES=OFF -DZU_BUILD_PYTHON=OFF
check fuzz -L fuzz

# Run by bash, so that a checkout that lost the file's mode still runs it.
echo "== Windows build under Wine"
bash scripts/test-windows.sh
