#!/usr/bin/env bash
# Installs what is missing, builds Quorvane for release in build-package,
# makes the Debian package with CPack and checks it with lintian, failing
# on any error. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

# What making and checking a Debian package needs on top of the build:
# dpkg-shlibdeps (dpkg-dev) and file for the dependencies, lintian, and the
# validators of the desktop entry and of the AppStream metadata.
packages=(dpkg-dev file lintian desktop-file-utils appstream)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build-package
jobs=${QUORVANE_PACKAGE_JOBS:-1}
# Debian's hardening flags (fortify, stack protector, full RELRO); -g is
# left out since the package's executable is stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags=$(sed -e 's/\(^\| \)-g\( \|$\)/ /' <<<"$cxxflags")
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DQUORVANE_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$jobs"

rm -f "$build"/quorvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorvane_*.deb)

# Errors fail the build; warnings and notes are shown for whoever cares.
if ! lintian --fail-on error --display-info "$deb"; then
    echo "package.sh: lintian found errors in $deb" >&2
    exit 1
fi
echo "$deb"
