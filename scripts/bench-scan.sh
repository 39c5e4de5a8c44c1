#!/usr/bin/env bash
# Times the message scanner against its peers on the generated mail corpora (made once by
# scripts/gen_mail_corpus.py into build/cache/mail, or $ZU_MAIL_CACHE): a memchr line count
# (the floor), GMime 3 and Python's email package, each parsing every message, walking its
# parts and decoding each attachment. Prints a table per corpus: median whole-process time of
# $ZU_BENCH_RUNS runs (default 5), GB/s of input, and the time as a multiple of the line count.
#
#   scripts/bench-scan.sh [single] [mixed] [maildir]     (default: all three)
#
# single: one message with one 10 MiB base64 attachment, also through `zuattach scan --json`
# beside GMime (the ratio printed); mixed: 300 messages of mixed shapes;
# maildir: a Maildir of 10,000 messages, where `zuattach scan` is compared with a Python script
# doing the same walk through mailbox.Maildir. Run it on a quiet machine: the figures are only
# as good as the cores that are free.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}" "${ZU_BENCH_PACKAGES[@]}"

cache=${ZU_MAIL_CACHE:-build/cache/mail}
runs=${ZU_BENCH_RUNS:-5}
# A build folder of its own, with the benchmarks and the tool only.
build=build/bench
peers=$build/bench/scan
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(single mixed maildir)

# --- The ZuAttach scanner ------------------------------------------------------------------
# The library's scanner over the same files: bench/scan/zu_scan_files.cpp, the target
# zu_scan_files of bench/scan/CMakeLists.txt, taking [--hash] FILE|FOLDER and printing the
# peers' summary line ("messages M attachments A decoded D input I"). Until it is built, the
# peers run alone.
zu_scanner=$peers/zu_scan_files
# The tool, for the Maildir: `zuattach scan` with one worker and with eight, into enclosed
# messages as the scanner's row goes.
zu_tool=$build/tools/zuattach/zuattach

have_scanner() { [ -x "$zu_scanner" ]; }
# The rows need scan over a folder with workers (-j), not only the one-message scan.
have_tool_scan() { [ -x "$zu_tool" ] && "$zu_tool" scan --help 2>/dev/null | grep -q -- " -j"; }

# Rows of the table for one corpus, "LABEL=COMMAND" (the corpus path is appended), floor first.
rows() {
    local corpus=$1
    echo "line count (memchr)=$peers/zu_line_count"
    if have_scanner; then
        echo "ZuAttach scanner=$zu_scanner"
        echo "ZuAttach scanner, hashes=$zu_scanner --hash"
    fi
    # The whole process of the tool on the one message, reading and writing included.
    if [ "$corpus" = single ] && [ -x "$zu_tool" ]; then
        echo "zuattach scan --json=$zu_tool scan --json"
    fi
    if [ "$corpus" = maildir ] && have_tool_scan; then
        echo "zuattach scan -j 1=$zu_tool scan --json --nested -j 1"
        echo "zuattach scan -j 8=$zu_tool scan --json --nested -j 8"
    fi
    [ -x "$peers/zu_gmime_peer" ] && echo "GMime 3=$peers/zu_gmime_peer"
    if [ "$corpus" = maildir ]; then
        echo "Python email, Maildir=python3 bench/scan/maildir_peer.py"
    else
        echo "Python email=python3 bench/scan/python_peer.py"
    fi
}
# -------------------------------------------------------------------------------------------

only=()
for corpus in "${corpora[@]}"; do
    case $corpus in
    single | mixed | maildir) only+=(--only "$corpus") ;;
    *) echo "unknown corpus '$corpus' (single, mixed, maildir)" >&2; exit 2 ;;
    esac
done
python3 scripts/gen_mail_corpus.py "$cache" "${only[@]}"

zu_configure bench -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_BENCH=ON -DZU_BUILD_TOOLS=ON \
    -DZU_BUILD_TESTS=OFF -DZU_BUILD_EXAMPLES=OFF -DZU_BUILD_FUZZ=OFF
known=$(cmake --build "$build" --target help)
targets=(zu_line_count)
for target in zu_gmime_peer zu_scan_files zu_cli; do
    grep -q "^\.\.\. $target\$" <<<"$known" && targets+=("$target")
done
cmake --build "$build" -j "$(zu_jobs)" --target "${targets[@]}" >/dev/null
have_scanner || echo "No target zu_scan_files (bench/scan/zu_scan_files.cpp) yet: the tables show the peers only."
have_tool_scan || echo "$zu_tool scan takes no folders yet: no zuattach rows on the Maildir."
[ -x "$peers/zu_gmime_peer" ] || echo "GMime 3 is missing (libgmime-3.0-dev): no GMime row."

for corpus in "${corpora[@]}"; do
    case $corpus in
    single) title="(a) one message, one 10 MiB base64 attachment" path=$cache/single/message.eml ;;
    mixed) title="(b) 300 messages of mixed shapes" path=$cache/mixed ;;
    maildir) title="(c) Maildir of 10,000 messages" path=$cache/maildir ;;
    esac
    mapfile -t table_rows < <(rows "$corpus")
    # The Maildir's figures: the tool with one worker beside the scanner alone, eight workers
    # beside one, and the Python walk beside the tool.
    ratios=()
    if [ "$corpus" = single ] && [ -x "$peers/zu_gmime_peer" ] && [ -x "$zu_tool" ]; then
        ratios=(--ratio "GMime 3/zuattach scan --json")
    fi
    if [ "$corpus" = maildir ]; then
        ratios=(--ratio "zuattach scan -j 1/ZuAttach scanner"
                --ratio "zuattach scan -j 1/zuattach scan -j 8"
                --ratio "Python email, Maildir/zuattach scan -j 1")
    fi
    python3 bench/scan/bench_table.py --runs "$runs" "${ratios[@]}" "$title" "$path" \
        "${table_rows[@]}"
done
