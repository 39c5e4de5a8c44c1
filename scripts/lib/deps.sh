# Sourced by the set-up scripts. zu_ensure_packages PKG... installs the Debian packages that are
# missing when run as root, and otherwise names them and fails.

zu_missing_packages() {
    local pkg missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    printf '%s\n' "${missing[@]}"
}

zu_ensure_packages() {
    local missing
    missing=$(zu_missing_packages "$@" | xargs)
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installing: $missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        # shellcheck disable=SC2086
        apt-get install -y -qq --no-install-recommends $missing
    else
        echo "These packages are missing; install them first, as root:" >&2
        echo "  apt-get install $missing" >&2
        return 1
    fi
}

# What the main job needs: the library (OpenSSL's libcrypto for SHA-256) and the tool
# (scripts/run.sh).
ZU_BUILD_PACKAGES=(cmake make g++ libssl-dev nlohmann-json3-dev libcli11-dev)
# What scripts/package-deb.sh needs on top: dpkg-shlibdeps and dpkg-buildflags, file, with
# which cpack finds the binaries, and pandoc, which makes the tool's man page.
ZU_DEB_PACKAGES=(dpkg-dev file pandoc)
# What the Python package needs, for Debian's /usr/bin/python3: pybind11 and Python's headers
# (which pybind11-dev does not pull in), pytest, the venv module, setuptools and wheel for the
# install into a virtual environment, mypy for the type stubs, and Dask's distributed scheduler
# with pandas (only a recommendation of python3-dask, and the scripts install without
# recommendations).
ZU_PYTHON_PACKAGES=(pybind11-dev python3-dev python3-pytest python3-venv python3-setuptools
                    python3-wheel python3-mypy python3-dask python3-distributed python3-pandas)
# What the test command needs on top: GoogleTest, Google Benchmark, pkg-config and Python for
# the tests and benchmarks, the MIME type registry that data/Mimes.ini is made from, clang and
# its sanitizer and fuzzer runtimes, the message corpus of Python's own e-mail tests, Doxygen
# for the API reference, bash-completion, in which the tool's completion is tested, jq, which the
# README's examples pipe JSON Lines into, what the Debian packages and the man page are made and
# checked with, libabigail's abidw and abidiff for the ABI check, and the Python package.
ZU_TEST_PACKAGES=(pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev python3
                  media-types clang-14 libclang-rt-14-dev libpython3.11-testsuite doxygen
                  bash-completion jq "${ZU_DEB_PACKAGES[@]}" lintian abigail-tools
                  "${ZU_PYTHON_PACKAGES[@]}")
# What scripts/bench-scan.sh needs on top: Google Benchmark for the benchmarks' folder, GMime 3
# through pkg-config (a peer of the message scanner), and Python for the corpora and its peers.
ZU_BENCH_PACKAGES=(libbenchmark-dev pkg-config libgmime-3.0-dev python3)
# What scripts/bench-growth.sh and scripts/bench-memory.sh need on top: GNU time for the peak
# resident set, and Python for the lists they time.
ZU_TOOL_BENCH_PACKAGES=(time python3)

# zu_configure DIR ARG...: configures build/DIR (DIR itself when it is a full path) with cmake. A script that asks for a part needs
# all of it, so a part that turned itself off for want of a package (the configure's
# "ZuAttach: ..., turned off" lines) stops the script.
zu_configure() {
    local dir=$1 out
    shift
    [[ $dir = /* ]] || dir=build/$dir
    out=$(cmake -S . -B "$dir" "$@")
    if grep "ZuAttach: .*turned off" <<<"$out" >&2; then
        echo "$dir: a part is missing a package (see above)" >&2
        return 1
    fi
}

# How many jobs a build and ctest run: ZU_JOBS, or one per core.
zu_jobs() { echo "${ZU_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# zu_bench_tool [TOOL] prints the tool a benchmark script times: TOOL, or else the optimised
# build's, built first when it is missing (the build's output goes to standard error).
zu_bench_tool() {
    if [ $# -gt 0 ]; then
        echo "$1"
        return
    fi
    local tool=build/release/tools/zuattach/zuattach
    if [ ! -x "$tool" ]; then
        zu_configure release -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
        cmake --build build/release -j "$(zu_jobs)" --target zu_cli >&2 || return 1
    fi
    echo "$tool"
}
