#!/usr/bin/env bash
# Installs, from Debian 12 packages, whatever the build, the program and the tests need and is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    zlib1g-dev libcups2-dev libzip-dev
    libbenchmark-dev
    fonts-liberation fonts-dejavu-core
    qt6-translations-l10n
    poppler-utils
)
if [ "${1:-}" = "--tests" ]; then
    # Read-backs of the exports and the checks; a real print queue; a real X
    # server with a window manager; the fonts a desktop, an office suite and
    # Ghostscript bring, which the windows must not pick up; a busy machine
    # for scripts/stress-test.sh; the package's checks; clang's fuzzers and
    # sanitizers.
    packages+=(libreoffice-calc-nogui util-linux python3-stdnum
               cups printer-driver-cups-pdf
               xvfb openbox x11-utils xdotool
               fonts-noto-core fonts-noto-mono fonts-urw-base35 fonts-dejavu-extra fonts-droid-fallback
               stress-ng
               desktop-file-utils appstream
               clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
