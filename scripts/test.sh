#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the
# windows offscreen, then once more on a real X server under a window
# manager; prints a receipt on a real CUPS queue; tests the Debian package;
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the tests that need no display, failing on any report; and runs the
# fuzzers a while.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 -LE cups

# The windows again on Xvfb with openbox: restoring, focus and the pointer
# leaving a control come from a real window system there.
./scripts/xvfb-test.sh

./scripts/cups-test.sh

# The Debian package of this build, extracted and started as a user would.
rm -f build/quorvane_*.deb
(cd build && cpack -G DEB >/dev/null)
./scripts/package-test.sh build/quorvane_*.deb

sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DQUORVANE_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers"
cmake --build build-asan -j2 --target quorvane_nodisplay_tests
# LeakSanitizer needs ptrace; where it is refused (some containers) leaks
# cannot be checked, and saying so beats failing every test.
detect_leaks=1
if ASAN_OPTIONS=detect_leaks=1 ./build-asan/tests/core/base/tst_windows1252 -silent 2>&1 \
    | grep -q "LeakSanitizer has encountered a fatal error\|LeakSanitizer does not work under ptrace"; then
    echo "LeakSanitizer cannot run here: leak checks are off" >&2
    detect_leaks=0
fi
ASAN_OPTIONS="detect_leaks=$detect_leaks:abort_on_error=1" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j2 -L nodisplay

./scripts/fuzz.sh
