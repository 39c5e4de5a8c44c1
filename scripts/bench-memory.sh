#!/usr/bin/env bash
# Measures the tool's peak resident memory on lists of 1,000,000 records (ZU_BENCH_RECORDS)
# and prints it over the size of the input and the output together; then the peak of a scan of
# one message of 750,000 tiny parts (ZU_BENCH_PARTS, bench/scan/many_parts.py), by the
# library's scanner alone (bench/scan/zu_scan_files, built in build/bench) and by
# `zuattach scan --json`, over the size of the message and per part.
#
#   scripts/bench-memory.sh [TOOL]
#
# TOOL defaults to the optimised build's tool (build/release, built when missing). The peak
# is the maximum resident set that GNU time reports.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}" "${ZU_TOOL_BENCH_PACKAGES[@]}"
tool=$(zu_bench_tool "$@")
records=${ZU_BENCH_RECORDS:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 bench/tool/make_list.py mime "$records" "$work/list.mime"
python3 bench/tool/make_list.py tags "$records" "$work/list.txt"
python3 bench/tool/make_list.py json "$records" "$work/list.json"

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1e6 }'; }

printf '%-24s %9s %9s %9s %7s\n' operation "in MB" "out MB" "peak MB" "ratio"
row() {
    local name=$1 input=$2
    shift 2
    /usr/bin/time -v -o "$work/time" "$@" >"$work/out" 2>/dev/null || {
        echo "$name: the tool failed" >&2
        return 1
    }
    local in out peak
    in=$(stat -c %s "$input")
    out=$(stat -c %s "$work/out")
    peak=$(awk -F': ' '/Maximum resident set size/ { print $2 * 1024 }' "$work/time")
    printf '%-24s %9s %9s %9s %6.1fx\n' "$name" "$(mb "$in")" "$(mb "$out")" "$(mb "$peak")" \
        "$(awk -v p="$peak" -v s=$((in + out)) 'BEGIN { print p / s }')"
}

row "validate" "$work/list.mime" "$tool" validate "$work/list.mime"
row "mime-to-tags" "$work/list.mime" "$tool" mime-to-tags "$work/list.mime"
row "tags-to-mime" "$work/list.txt" "$tool" tags-to-mime "$work/list.txt"
row "convert json to mime" "$work/list.json" "$tool" convert --to mime "$work/list.json"

# The scan of one message whose records, not its bytes, fill the memory.
parts=${ZU_BENCH_PARTS:-750000}
zu_configure bench -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_BENCH=ON -DZU_BUILD_TOOLS=ON \
    -DZU_BUILD_TESTS=OFF -DZU_BUILD_EXAMPLES=OFF -DZU_BUILD_FUZZ=OFF >/dev/null
cmake --build build/bench -j "$(zu_jobs)" --target zu_scan_files >/dev/null
python3 bench/scan/many_parts.py "$parts" "$work/parts.eml"
echo
printf '%-32s %9s %9s %7s %9s\n' "scan of $parts parts" "in MB" "peak MB" "ratio" "B/part"
scan_row() {
    local name=$1
    shift
    /usr/bin/time -v -o "$work/time" "$@" "$work/parts.eml" >/dev/null 2>&1 || {
        echo "$name: failed" >&2
        return 1
    }
    local in peak
    in=$(stat -c %s "$work/parts.eml")
    peak=$(awk -F': ' '/Maximum resident set size/ { print $2 * 1024 }' "$work/time")
    printf '%-32s %9s %9s %6.1fx %9.0f\n' "$name" "$(mb "$in")" "$(mb "$peak")" \
        "$(awk -v p="$peak" -v s="$in" 'BEGIN { print p / s }')" \
        "$(awk -v p="$peak" -v n="$parts" 'BEGIN { print p / n }')"
}
scan_row "library scanner" build/bench/bench/scan/zu_scan_files
scan_row "zuattach scan --json" "$tool" scan --json
