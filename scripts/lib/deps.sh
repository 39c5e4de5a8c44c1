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

# What every build needs.
ZU_BUILD_PACKAGES=(cmake make g++ pkg-config libgtest-dev libgmock-dev googletest
                   libbenchmark-dev nlohmann-json3-dev libcli11-dev media-types python3)
# What the test command needs on top: clang and its sanitizer and fuzzer runtimes, and the
# message corpus of Python's own e-mail tests.
ZU_TEST_PACKAGES=(clang-14 libclang-rt-14-dev libpython3.11-testsuite)
# What scripts/bench-scan.sh needs on top: GMime 3, a peer of the message scanner.
ZU_BENCH_PACKAGES=(libgmime-3.0-dev)

zu_jobs() { nproc 2>/dev/null || echo 2; }
