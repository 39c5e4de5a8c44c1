#!/usr/bin/env bash
# Long fuzzing, outside the test command: builds the fuzz targets, runs every one of them at the
# same time for SECONDS (default 1200) with inputs of up to 64 KiB, then merges what each found
# into its committed seed folder, minimised (libFuzzer's -merge=1 keeps the smallest set of
# inputs that covers the same features), so that the test command's short runs start from there.
# Prints, per target, the executions, the coverage reached and the findings (crash, leak,
# timeout and out-of-memory inputs, which stay in build/fuzz-long/findings/TARGET/).
#
#   scripts/fuzz-long.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}" clang-14 libclang-rt-14-dev python3

seconds=${1:-1200}
case "$seconds" in
    '' | *[!0-9]*) echo "usage: scripts/fuzz-long.sh [SECONDS]" >&2; exit 2 ;;
esac

dir=fuzz-long
zu_configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DZU_BUILD_FUZZ=ON -DZU_BUILD_TESTS=OFF -DZU_BUILD_BENCH=OFF -DZU_BUILD_TOOLS=OFF \
    -DZU_BUILD_EXAMPLES=OFF
cmake --build "build/$dir" -j "$(zu_jobs)"

# Each target with its seed folder, as the test command runs it: the last argument of its test.
targets=$(ctest --test-dir "build/$dir" -L fuzz --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    command = test["command"]
    print(test["name"], command[0], command[-1])
')
[ -n "$targets" ] || { echo "no fuzz targets found" >&2; exit 1; }

work="build/$dir/long"
rm -rf "$work"
mkdir -p "$work"
echo "== $(wc -l <<<"$targets") targets, ${seconds} s each, all at once"
while read -r name binary seeds; do
    mkdir -p "$work/$name/corpus" "$work/$name/findings"
    "$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$name/findings/" \
        "$work/$name/corpus" "$seeds" >"$work/$name/log" 2>&1 &
done <<<"$targets"
wait || true

echo "== merging into the seed folders"
printf '%-32s %14s %8s %8s %8s %9s\n' target executions cov ft seeds findings
while read -r name binary seeds; do
    merged="$work/$name/merged"
    mkdir -p "$merged"
    # The seeds are replaced only by a merge that ran to its end and kept something.
    if "$binary" -merge=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        "$merged" "$seeds" "$work/$name/corpus" >"$work/$name/merge.log" 2>&1 &&
        [ -n "$(find "$merged" -maxdepth 1 -type f -print -quit)" ]; then
        find "$seeds" -maxdepth 1 -type f -delete
        cp "$merged"/* "$seeds"/
    else
        echo "$name: the merge failed (see $work/$name/merge.log); its seeds are left as they were" >&2
    fi
    log="$work/$name/log"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    count=$(find "$seeds" -maxdepth 1 -type f | wc -l)
    findings=$(find "$work/$name/findings" -type f | wc -l)
    printf '%-32s %14s %8s %8s %8s %9s\n' "$name" "${executions:-?}" "${cov:-?}" "${ft:-?}" \
        "$count" "$findings"
done <<<"$targets"

if [ -n "$(find "$work" -path '*/findings/*' -type f -print -quit)" ]; then
    echo "findings (inputs that crashed, leaked, timed out or ran out of memory):" >&2
    find "$work" -path '*/findings/*' -type f >&2
    exit 1
fi
