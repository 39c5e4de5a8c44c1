#!/usr/bin/env bash
# Builds the library and the zuattach tool and runs the main job on the shipped example: a
# message text with a tag block (examples/message.txt) turned into the MIME text of its
# attachment list, shown as a table, and turned back into the message text. The build folder
# build/main is its own and holds only those two: no tests, benchmarks or examples, and no
# install rules (so no man page, which needs pandoc).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}"
zu_configure main -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_TOOLS=ON -DZU_BUILD_TESTS=OFF \
    -DZU_BUILD_BENCH=OFF -DZU_BUILD_EXAMPLES=OFF -DZU_BUILD_FUZZ=OFF -DZU_INSTALL=OFF
cmake --build build/main -j "$(zu_jobs)" --target zu_cli
tool=build/main/tools/zuattach/zuattach
out=build/main/run
mkdir -p "$out"

step() { printf '\n== %s\n' "$*"; }

step "The message text, examples/message.txt"
cat examples/message.txt
echo

step "zuattach tags-to-mime examples/message.txt --rest $out/message.rest.txt -o $out/message.mime"
"$tool" tags-to-mime examples/message.txt --rest "$out/message.rest.txt" -o "$out/message.mime"
cat "$out/message.mime"

step "zuattach show $out/message.mime"
"$tool" show "$out/message.mime"

step "zuattach mime-to-tags $out/message.mime --onto $out/message.rest.txt -o $out/message.txt"
"$tool" mime-to-tags "$out/message.mime" --onto "$out/message.rest.txt" -o "$out/message.txt"
cat "$out/message.txt"
echo
if cmp -s "$out/message.txt" examples/message.txt; then
    echo "(the same bytes as examples/message.txt)"
else
    echo "the message text did not come back unchanged" >&2
    exit 1
fi
