#!/usr/bin/env bash
# The Debian packages of scripts/package-deb.sh, read with dpkg-deb: each holds exactly the
# files that its list in contents/ names, its control fields name the version, the section, a
# summary with an extended description and the packages it depends on (python3-zuattach the
# Python version it is built for, and suggests what zuattach.dask needs), and the library's
# control data has the conffile, the ldconfig trigger and the shlibs entry.
#   check_contents.sh PACKAGE_DIR VERSION SOURCE_DIR REFERENCE_DIR
# REFERENCE_DIR is the API reference the package build made (its docs/html).
set -euo pipefail
dir=$1 version=$2 source=$3 reference=$4
here=$(cd "$(dirname "$0")" && pwd)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# The compiled module's file name: its suffix for Debian's python3 (cpython-311-x86_64-linux-gnu.so).
extension=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX")[1:])')
failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}
# same WHAT EXPECTED ACTUAL
same() {
    [ "$2" = "$3" ] || fail "$1: expected"$'\n'"$2"$'\n'"got"$'\n'"$3"
}

# What a list names: its lines without comments, the headers of the source for @HEADERS@, and
# the files of the API reference for @API_REFERENCE@ (a reference without files names one that
# cannot be there, so that its absence shows).
expected_files() {
    local line
    while IFS= read -r line; do
        case $line in
        '#'* | '') ;;
        @HEADERS@)
            (cd "$source/include/zuattach" && printf '/usr/include/zuattach/%s\n' *.h *.hpp) ;;
        @API_REFERENCE@)
            [ -f "$reference/index.html" ] || echo "(no API reference in $reference)"
            (cd "$reference" && find . -type f -printf '/usr/share/doc/libzuattach-dev/html/%P\n') ;;
        *)
            line=${line//@MULTIARCH@/$multiarch}
            echo "${line//@PYTHON_EXTENSION@/$extension}"
            ;;
        esac
    done <"$here/contents/$1.txt"
}
# What a package holds: each file and link (links with their targets), without folders.
package_files() {
    dpkg-deb -c "$1" | awk '$1 !~ /^d/ {
        path = substr($6, 2)
        if ($1 ~ /^l/) print path " -> " $8; else print path
    }'
}
# The names of the packages a Depends field names, one a line, versions left out.
dependency_names() {
    tr ',' '\n' <<<"$1" | sed -e 's/(.*)//' -e 's/ //g' | sort
}

# package, section, packages it depends on (the library's through dpkg-shlibdeps), and the
# exact relation to the library where it has one.
while read -r package section depends on_library; do
    deb=$dir/${package}_${version}_${arch}.deb
    if [ ! -f "$deb" ]; then
        fail "missing: $deb"
        continue
    fi
    same "$package: files" "$(expected_files "$package" | sort)" \
        "$(package_files "$deb" | sort)"
    same "$package: Version" "$version" "$(dpkg-deb -f "$deb" Version)"
    same "$package: Section" "$section" "$(dpkg-deb -f "$deb" Section)"
    fields=$(dpkg-deb -f "$deb" Depends)
    same "$package: packages depended on" "$(tr ',' '\n' <<<"$depends" | sort)" \
        "$(dependency_names "$fields")"
    if [ "$on_library" != - ]; then
        same "$package: dependency on the library" "libzuattach1 ($on_library $version)" \
            "$(grep -o 'libzuattach1 ([^)]*)' <<<"$fields")"
    fi
    description=$(dpkg-deb -f "$deb" Description)
    lines=$(wc -l <<<"$description")
    [ "$lines" -ge 4 ] || fail "$package: the description has $lines lines:"$'\n'"$description"
done <<'EOF'
libzuattach1    libs     libc6,libgcc-s1,libssl3,libstdc++6               -
libzuattach-dev libdevel libssl-dev,libzuattach1                          =
zuattach        mail     libc6,libgcc-s1,libstdc++6,libzuattach1          >=
python3-zuattach python    libc6,libgcc-s1,libstdc++6,libzuattach1,python3,python3 >=
EOF

python=$dir/python3-zuattach_${version}_${arch}.deb
if [ -f "$python" ]; then
    built_for=$(/usr/bin/python3 -c 'import sys
print("python3 (>= 3.%d~), python3 (<< 3.%d)" % (sys.version_info[1], sys.version_info[1] + 1))')
    same "python3-zuattach: the Python it is built for" "$built_for" \
        "$(dpkg-deb -f "$python" Depends | grep -o 'python3 ([^)]*), python3 ([^)]*)')"
    same "python3-zuattach: Suggests" "python3-dask, python3-distributed, python3-pandas" \
        "$(dpkg-deb -f "$python" Suggests)"
fi

library=$dir/libzuattach1_${version}_${arch}.deb
if [ -f "$library" ]; then
    same "libzuattach1: conffiles" "/etc/zuattach/Mimes.ini" \
        "$(dpkg-deb -I "$library" conffiles)"
    same "libzuattach1: triggers" "activate-noawait ldconfig" \
        "$(dpkg-deb -I "$library" triggers)"
    same "libzuattach1: shlibs" "libzuattach 1 libzuattach1 (>= $version)" \
        "$(dpkg-deb -I "$library" shlibs)"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) of the packages in $dir failed" >&2
    exit 1
fi
echo "the packages in $dir hold what they should"
