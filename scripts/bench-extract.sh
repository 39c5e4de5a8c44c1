#!/usr/bin/env bash
# Times `zuattach scan --extract` against listing on the generated Maildir of 10,000 messages
# (scripts/gen_mail_corpus.py, build/cache/mail or $ZU_MAIL_CACHE), one worker each: extracting
# every attachment, listing with --hash (which decodes and hashes every attachment) and listing
# alone. Prints the median of $ZU_BENCH_RUNS runs (default 5) of each and the ratio of
# extracting to listing with --hash, which is to stay within 1.3. The files go to a folder in
# build/ (the same file system as the cache), emptied and written back (sync) before each run,
# not timed.
#
#   scripts/bench-extract.sh [TOOL]      (default: the tool of build/bench, built here)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}"

cache=${ZU_MAIL_CACHE:-build/cache/mail}
runs=${ZU_BENCH_RUNS:-5}
tool=${1:-}
if [ -z "$tool" ]; then
    cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_TOOLS=ON \
        -DZU_BUILD_TESTS=OFF -DZU_BUILD_BENCH=ON >/dev/null
    cmake --build build/bench -j8 --target zu_cli >/dev/null
    tool=build/bench/tools/zuattach/zuattach
fi
python3 scripts/gen_mail_corpus.py "$cache" --only maildir >/dev/null
maildir=$cache/maildir
out=build/bench-extract-out

# The median of `runs` timed runs of the command, in seconds; `prepare` runs untimed before each.
median() {
    local prepare=$1
    shift
    local times=()
    for _ in $(seq "$runs"); do
        eval "$prepare"
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}')")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

# The files once in the page cache.
"$tool" scan -q -j 1 "$maildir" >/dev/null
# Each run starts with what earlier runs wrote on the disk (sync, not timed): files still to be
# written back would slow the next run's writing, more so from run to run.
list=$(median sync "$tool" scan -q -j 1 "$maildir")
hash=$(median sync "$tool" scan --hash -q -j 1 "$maildir")
extract=$(median "rm -rf '$out'; sync" "$tool" scan --extract "$out" -q -j 1 "$maildir")
extract8=$(median "rm -rf '$out'; sync" "$tool" scan --extract "$out" -q -j 8 "$maildir")
files=$(find "$out" -type f | wc -l)
bytes=$(du -sb "$out" | cut -f1)
rm -rf "$out"
ratio=$(awk -v a="$extract" -v b="$hash" 'BEGIN {printf "%.2f", a / b}')
printf '%-42s %8s\n' "Maildir of 10,000 messages, one worker" "seconds"
printf '%-42s %8.3f\n' "zuattach scan -j 1 (list)" "$list"
printf '%-42s %8.3f\n' "zuattach scan --hash -j 1 (list, hashes)" "$hash"
printf '%-42s %8.3f\n' "zuattach scan --extract -j 1" "$extract"
printf '%-42s %8.3f\n' "zuattach scan --extract -j 8" "$extract8"
printf '%s files, %s bytes extracted; --extract / --hash = %s (at most 1.3)\n' \
    "$files" "$bytes" "$ratio"
