#!/usr/bin/env bash
# Times the tool on MIME lists of 10,000 and 100,000 records and prints, per operation, both
# times and their ratio. A cost that grows as N log N or less stays within about 15x.
#
#   scripts/bench-growth.sh [TOOL]
#
# TOOL defaults to the optimised build's tool (build/release, built when missing). Each time is
# the fastest of three runs; a run that takes longer than ZU_BENCH_TIMEOUT seconds (default
# 120) is stopped and shown as such.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}" "${ZU_TOOL_BENCH_PACKAGES[@]}"
tool=$(zu_bench_tool "$@")
limit=${ZU_BENCH_TIMEOUT:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sizes=(10000 100000)
for n in "${sizes[@]}"; do
    python3 bench/tool/make_list.py mime "$n" "$work/base$n.mime"
    python3 bench/tool/make_list.py mime "$n" "$work/other$n.mime" --ids d
done

# Seconds of the fastest of three runs (the machine may be busy), or ">LIMIT" when one was
# stopped.
seconds() {
    local best="" start end status
    for _ in 1 2 3; do
        status=0
        start=$(date +%s%N)
        timeout "$limit" "$@" >/dev/null 2>&1 || status=$?
        end=$(date +%s%N)
        if [ "$status" = 124 ]; then
            echo ">$limit"
            return
        elif [ "$status" != 0 ]; then
            echo "failed($status)"
            return
        fi
        if [ -z "$best" ] || [ $((end - start)) -lt "$best" ]; then
            best=$((end - start))
        fi
    done
    awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

printf '%-22s %10s %10s %7s\n' operation 10000 100000 ratio
row() {
    local name=$1
    shift
    local times=() n
    for n in "${sizes[@]}"; do
        times+=("$(seconds "${@//@N@/$n}")")
    done
    local ratio=-
    if [[ ${times[0]} =~ ^[0-9.]+$ && ${times[1]} =~ ^[0-9.]+$ ]]; then
        ratio=$(awk -v a="${times[0]}" -v b="${times[1]}" \
            'BEGIN { if (a > 0) printf "%.1fx", b / a; else print "-" }')
    fi
    printf '%-22s %10s %10s %7s\n' "$name" "${times[0]}" "${times[1]}" "$ratio"
}

row "validate" "$tool" validate "$work/base@N@.mime"
row "mime-to-tags" "$tool" mime-to-tags "$work/base@N@.mime"
row "format tif" "$tool" format tif "$work/base@N@.mime"
row "format display" "$tool" format display "$work/base@N@.mime"
row "truncate --limit 300" "$tool" truncate --limit 300 "$work/base@N@.mime"
row "merge" "$tool" merge --link X-Link "$work/base@N@.mime" "$work/other@N@.mime"
row "convert --to json" "$tool" convert --to json "$work/base@N@.mime"
