#!/usr/bin/env bash
# Makes the Debian packages libzuattach1, libzuattach-dev, zuattach and python3-zuattach in
# DIR/packages (DIR is build/deb unless given): an optimised build of the library, its API
# reference, the tool and the Python package (for /usr/bin/python3) for /usr, with the
# hardening flags of dpkg-buildflags and the time stamps of the latest changelog entry, packed
# by cpack (cmake/ZuDebianPackages.cmake). Nothing is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
zu_ensure_packages "${ZU_BUILD_PACKAGES[@]}" "${ZU_DEB_PACKAGES[@]}"
dir=$(realpath -m "${1:-build/deb}")

# All of the hardening: bindnow too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
zu_configure "$dir" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=Release \
    -DZU_DEBIAN_PACKAGES=ON -DZU_BUILD_STATIC=ON -DZU_INSTALL=ON -DZU_BUILD_TOOLS=ON \
    -DZU_BUILD_PYTHON=ON -DZU_PYTHON_EXECUTABLE=/usr/bin/python3 -DZU_BUILD_TESTS=OFF \
    -DZU_BUILD_BENCH=OFF -DZU_BUILD_EXAMPLES=OFF -DZU_BUILD_FUZZ=OFF -DZU_BUILD_DOCS=ON \
    "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" "-DCMAKE_SHARED_LINKER_FLAGS=$(flags LDFLAGS)"
cmake --build "$dir" -j "$(zu_jobs)"
rm -rf "$dir/packages"
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -S Timestamp) \
    cpack --config "$dir/CPackConfig.cmake" -B "$dir/packages"
ls "$dir"/packages/*.deb
