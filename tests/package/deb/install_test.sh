#!/usr/bin/env bash
# As root, installs the Debian packages system-wide with apt-get from their files, builds the
# consumer against /usr through find_package and pkg-config, on the shared and on the static
# library, and runs it and the installed tool (../consume.cmake), scans with the package
# zuattach on Debian's python3, edits the conffile Mimes.ini and checks that the library reads
# the edit through its link (the tool and Python), and a program linked with the static library
# in the conffile itself, and that a reinstall keeps it, then purges the packages and checks
# that nothing of them is left.
#
# The machine is shared, so the test touches only what it installs itself: when a zuattach
# package or a file of one is already there, it says so and skips (77), or fails under CI=true;
# it refuses to run when apt-get would install anything besides the three packages. Runs on
# one machine take turns through a lock. Removing the packages runs also when a step fails or
# the run is interrupted; should a run be killed outright, the note it leaves beside the lock
# tells the next run to remove them first. Without root it skips: package_deb_contents reads
# the packages then.
#   install_test.sh PACKAGE_DIR VERSION WORK TEST_DIR CMAKE CXX PKG_CONFIG CC
set -euo pipefail
dir=$(realpath "$1") version=$2 work=$(realpath -m "$3") test_dir=$4 cmake=$5 cxx=$6 pkg_config=$7
cc=$8

if [ "$(id -u)" != 0 ]; then
    echo "not root: the packages are read with dpkg-deb only (package_deb_contents)"
    exit 77
fi

packages=(libzuattach1 libzuattach-dev zuattach python3-zuattach)
lock=/var/tmp/zuattach-package-test.lock
note=/var/tmp/zuattach-package-test.installed
ini=/etc/zuattach/Mimes.ini
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
debs=()
for package in "${packages[@]}"; do
    debs+=("$dir/${package}_${version}_${arch}.deb")
done

step() { printf '== %s\n' "$*"; }
fail() {
    echo "$*" >&2
    exit 1
}
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@" </dev/null
}

# The packages of these names that dpkg knows in any state but not-installed (config-files too).
known_packages() {
    local package state
    for package in "$@"; do
        state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
        if [ -n "$state" ] && [ "${state:0:2}" != un ]; then
            echo "$package ($state)"
        fi
    done
}
# What is on disk of the packages' files and links, of any other build of the library, and of
# the conffile's folder.
leftovers() {
    local path
    for deb in "${debs[@]}"; do
        dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }'
    done | while IFS= read -r path; do
        if [ -e "$path" ] || [ -L "$path" ]; then
            echo "$path"
        fi
    done
    compgen -G '/usr/lib/*/libzuattach*' || true
    compgen -G '/usr/lib/libzuattach*' || true
    [ ! -e /etc/zuattach ] || echo /etc/zuattach
}
purge() {
    local known
    known=$(known_packages "$@" | cut -d' ' -f1 | xargs)
    if [ -n "$known" ]; then
        # shellcheck disable=SC2086
        apt_get purge $known
    fi
}

exec 9>"$lock"
if ! flock -w 600 9; then
    fail "another run of this test has held $lock for 10 minutes"
fi

if [ -f "$note" ]; then
    step "a killed run of this test left its packages installed: removing $(cat "$note")"
    # shellcheck disable=SC2046
    purge $(cat "$note")
    rm -f "$note"
fi

found=$(known_packages "${packages[@]}"; leftovers)
if [ -n "$found" ]; then
    echo "already on this machine, not installed by this test:" >&2
    echo "$found" >&2
    echo "the packages are not installed; remove these first (apt-get purge ${packages[*]})" >&2
    if [ "${CI:-}" = true ]; then
        exit 1
    fi
    exit 77
fi

simulated=$(apt-get install -s --no-install-recommends "${debs[@]}" 2>&1) ||
    fail "apt-get cannot install the packages:"$'\n'"$simulated"
would=$(awk '/^Inst / { print $2 }' <<<"$simulated" | sort | xargs)
expected=$(printf '%s\n' "${packages[@]}" | sort | xargs)
if [ "$would" != "$expected" ]; then
    fail "apt-get would install '$would', not only '$expected': the rest would stay behind"
fi

finish() {
    local status=$?
    trap - EXIT
    step "purge ${packages[*]}"
    purge "${packages[@]}" || status=1
    rm -f "$note"
    local left
    left=$(leftovers)
    if [ -n "$left" ]; then
        echo "left behind after the purge:" >&2
        echo "$left" >&2
        status=1
    fi
    exit "$status"
}
echo "${packages[*]}" >"$note"
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

step "apt-get install ${debs[*]}"
apt_get install --no-install-recommends "${debs[@]}"
for package in "${packages[@]}"; do
    state=$(dpkg-query -W -f='${Status} ${Version}' "$package")
    [ "$state" = "install ok installed $version" ] || fail "$package: $state"
done
conffiles=$(dpkg-query -W -f='${Conffiles}' libzuattach1 | awk '{ print $1 }' | xargs)
[ "$conffiles" = "$ini" ] || fail "libzuattach1's conffiles: '$conffiles', not $ini"
# The trigger has ldconfig learn the library, which the consumers find without an RPATH (by
# /lib where that is a link to /usr/lib).
cache=$(ldconfig -p)
grep -Eq "libzuattach\.so\.1 .*=> (/usr)?/lib/$multiarch/libzuattach\.so\.1$" <<<"$cache" ||
    fail "ldconfig does not know /usr/lib/$multiarch/libzuattach.so.1"

step "the consumer against /usr, and the installed tool"
mkdir -p "$work"
"$cmake" -DPREFIX=/usr -DSYSTEM=ON "-DLIBDIR=lib/$multiarch" -DBINDIR=bin -DDATAROOTDIR=share \
    "-DWORK=$work" "-DCONSUMER_DIR=$test_dir/consumer" "-DCXX=$cxx" "-DCC=$cc" \
    "-DPKG_CONFIG=$pkg_config" -DWITH_TOOL=ON -DWITH_STATIC=ON -P "$test_dir/consume.cmake"

step "the man page and the bash completion, where man and bash-completion find them"
page=$(man -w zuattach) || fail "man does not find zuattach(1)"
[ "$page" = /usr/share/man/man1/zuattach.1.gz ] || fail "man finds zuattach(1) as '$page'"
loaded=$(bash -c '. /usr/share/bash-completion/bash_completion && __load_completion zuattach &&
    complete -p zuattach') || fail "bash-completion does not load the completion of zuattach"
[ "$loaded" = "complete -F _zuattach zuattach" ] || fail "the completion of zuattach: '$loaded'"

step "the package zuattach on /usr/bin/python3, on the installed library"
(cd / && /usr/bin/python3 -I -B - <<'PYTHON') || fail "the Python package does not scan"
import zuattach, zuattach._core
path = "/usr/share/doc/zuattach/examples/report.eml"
assert zuattach._core.__file__.startswith("/usr/lib/python3/dist-packages/zuattach/"), zuattach._core.__file__
with open(path, "rb") as message:
    names = [attachment.name for attachment in zuattach.scan(message.read()).attachments]
assert names[1] == "Quartalsbericht Q3.pdf", names
[(source, scanned)] = zuattach.scan_paths(path)
assert source == (path, 0) and [a.name for a in scanned.attachments] == names
print("scanned", path, "with", zuattach.__file__)
PYTHON

step "an edit of $ini, read through the link beside the library and kept by a reinstall"
edit='application/x-zuattach-package-test=.zupackagetest'
echo "$edit" >>"$ini"
# expect_edit WHEN COMMAND...: the command writes the extension of the edit.
expect_edit() {
    local when=$1 answer
    shift
    answer=$("$@") || fail "$when: the lookup of the edit by $1 failed"
    [ "$answer" = .zupackagetest ] || fail "$when: the lookup of the edit by $1 gave '$answer'"
}
# The tool through the library's link, and the consumer linked with the static library, which
# has no Mimes.ini beside it, in the conffile.
lookup() {
    expect_edit "$1" /usr/bin/zuattach extension application/x-zuattach-package-test
    expect_edit "$1" "$work/pkg-config-static-consumer/consumer" application/x-zuattach-package-test
    expect_edit "$1" /usr/bin/python3 -I -B -c \
        'import zuattach; print(zuattach.extension_of("application/x-zuattach-package-test"))' 
}
lookup "after the edit"
apt_get install --reinstall "${debs[0]}"
grep -qxF "$edit" "$ini" || fail "the reinstall did not keep the edit of $ini"
lookup "after the reinstall"

echo "installed, used and (next) removed: ${packages[*]}"
