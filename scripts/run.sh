#!/usr/bin/env bash
# Builds the library and runs the main job: the example program that builds an attachment
# list, copies it, merges another list into it and prints the result.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(zu_jobs)" --target merge_example
build/release/examples/merge_example
