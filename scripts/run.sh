#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvane from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build --target quorvane -j"$(nproc)"
cd build/Quorvane
exec ./quorvane
