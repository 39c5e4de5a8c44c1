#!/usr/bin/env bash
# Times the Python package on the generated corpus of the scanner's benchmarks (the 300 messages
# of mixed/, made once by scripts/gen_mail_corpus.py into build/cache/mail, or $ZU_MAIL_CACHE):
# zuattach.scan against Python's email package in one run (bench/python/scan_vs_email.py), and 8
# Python threads calling zuattach.scan against one (bench/python/scan_threads.py), each with
# Debian's /usr/bin/python3 and the optimised package of build/bench. Run it on a quiet machine:
# the threads' figure is only as good as the cores that are free, and both scripts print the
# load average beside their figures.
#
#   scripts/bench-python.sh [THREADS]      (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}" pybind11-dev python3-dev

cache=${ZU_MAIL_CACHE:-build/cache/mail}
threads=${1:-8}
python=/usr/bin/python3
python3 scripts/gen_mail_corpus.py "$cache" --only mixed
zu_configure bench -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_PYTHON=ON \
    -DZU_PYTHON_EXECUTABLE="$python" -DZU_BUILD_TESTS=OFF -DZU_BUILD_EXAMPLES=OFF \
    -DZU_BUILD_FUZZ=OFF
cmake --build build/bench -j "$(zu_jobs)" --target zu_python >/dev/null

export PYTHONPATH=build/bench/python PYTHONDONTWRITEBYTECODE=1
echo "== zuattach.scan against Python's email (target: 30 times)"
"$python" bench/python/scan_vs_email.py "$cache/mixed"
echo "== $threads threads against one (target: 5 times with 8 free cores)"
"$python" bench/python/scan_threads.py --threads "$threads" "$cache/mixed"
