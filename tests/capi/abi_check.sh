#!/usr/bin/env bash
# The ABI of the shared library against the baseline in the repository:
#   abi_check.sh check  LIBRARY BASELINE HEADERS WORK   abidiff answers 0, or the test fails
#   abi_check.sh update LIBRARY BASELINE HEADERS WORK   writes the baseline anew
# The library must carry debug information (-g): from the ELF symbols alone libabigail sees no
# signature, and a changed one would pass. Types defined outside the public headers are
# private (a pointer member's internal struct may change); additions pass (--no-added-syms), so
# a commit that adds to the interface updates the baseline, and one that breaks it bumps the
# SONAME as well.
set -euo pipefail
mode=$1 library=$2 baseline=$3 headers=$4 work=$5
mkdir -p "$work"
current=$work/libzuattach.abi
abidw --no-corpus-path --no-comp-dir-path --no-show-locs --no-parameter-names \
    --type-id-style hash --headers-dir "$headers" --drop-private-types \
    --out-file "$current" "$library"
if ! grep -q "<function-decl name='zu_scan'" "$current"; then
    echo "$library: abidw found no signature of zu_scan; was it built with -g?" >&2
    exit 1
fi
if [ "$mode" = update ]; then
    cp "$current" "$baseline"
    echo "wrote $baseline"
    exit 0
fi
status=0
abidiff --no-added-syms --headers-dir1 "$headers" --headers-dir2 "$headers" \
    "$baseline" "$current" || status=$?
if [ "$status" -ne 0 ]; then
    echo "abidiff answered $status: the ABI differs from $baseline." >&2
    echo "An addition updates the baseline in the same commit (target zu_abi_baseline);" \
         "a change that must break also bumps the SONAME." >&2
    exit 1
fi
echo "the ABI of $library matches $baseline"
