#!/usr/bin/env bash
# Runs the tests that show windows on a virtual X server under openbox,
# then points the build's tests back at the offscreen screen. Expects a
# build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Xvfb picks a free display and names it once it accepts clients.
named=$(mktemp)
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1366x900x24 3>"$named" >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -f "$named"
    cmake -S . -B build -UQUORVANE_TEST_PLATFORM >/dev/null
}
trap cleanup EXIT
for _ in $(seq 150); do
    [ -s "$named" ] && break
    sleep 0.2
done
display=:$(head -n 1 "$named")
DISPLAY=$display xdpyinfo >/dev/null
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
# The window manager is there once it names itself on the root window; a
# busy machine may take a while to start it.
for _ in $(seq 150); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.2
done
DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"

cmake -S . -B build -DQUORVANE_TEST_PLATFORM=xcb >/dev/null
# One at a time: the tests share the one pointer of the display.
DISPLAY=$display ctest --test-dir build --output-on-failure -LE "nodisplay|cups"
