#!/usr/bin/env bash
# Draws the README's pictures in docs/ with the program's own windows and
# report engine (no display needed). Expects a configured build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target quorvane_mkpictures
./build/tools/quorvane_mkpictures docs
