#!/usr/bin/env bash
# Runs the tests that show windows on a virtual X server under openbox,
# then points the build's tests back at the offscreen screen. Expects a
# build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

display=:$((90 + RANDOM % 9))
Xvfb "$display" -noreset -screen 0 1366x900x24 >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    cmake -S . -B build -UQUORVANE_TEST_PLATFORM >/dev/null
}
trap cleanup EXIT
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.2
done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1

cmake -S . -B build -DQUORVANE_TEST_PLATFORM=xcb >/dev/null
# One at a time: the tests share the one pointer of the display.
DISPLAY=$display ctest --test-dir build --output-on-failure -LE "nodisplay|cups"
