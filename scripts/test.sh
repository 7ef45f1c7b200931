#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the
# windows offscreen, then once more on a real X server under a window
# manager; prints a receipt on a real CUPS queue; tests the Debian package;
# builds once more with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs there the tests that need no display, failing on any report; and
# runs the fuzzers of that same build a while. Benchmarks are built by
# scripts/bench.sh, not here.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
step() { echo "== $1 ($((SECONDS - start)) s)"; }

step "packages"
./scripts/install-deps.sh --tests

# The sanitizer build needs nothing of the main build or of the tests up to
# the package: it builds at a lower priority from the start, on what the
# main build leaves idle (its links, its code generators) and then beside
# the tests (the window tests on Xvfb run one at a time, the print and the
# package leave the cores mostly idle), and the tests wait for what they
# need with deadlines, not fixed times. Its output is shown if it fails.
step "sanitizer build, in the background"
( nice -n 10 ./scripts/sanitizer-build.sh build-san >/dev/null \
    && nice -n 10 cmake --build build-san -j"$(nproc)" --target quorvane_nodisplay_tests quorvane_fuzz ) \
    >build-san.log 2>&1 &
sanitizer_build=$!

step "build"
# No debug information: nothing here reads it, and it costs a third of the
# build. -O1: the tests time nothing (the benchmarks do, in their own -O2
# build), and it compiles a fifth faster than -O2.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DBUILD_TESTING=ON -DQUORVANE_BENCHMARKS=OFF
cmake --build build -j"$(nproc)"

step "tests offscreen"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 -LE cups

# The windows again on Xvfb with openbox: restoring, focus and the pointer
# leaving a control come from a real window system there.
step "tests on Xvfb"
./scripts/xvfb-test.sh

step "CUPS print"
./scripts/cups-test.sh

# The Debian package of this build, extracted and started as a user would.
step "package"
rm -f build/quorvane_*.deb
(cd build && cpack -G DEB >/dev/null)
./scripts/package-test.sh build/quorvane_*.deb

step "sanitizer build"
if ! wait "$sanitizer_build"; then
    tail -n 60 build-san.log >&2
    exit 1
fi
# LeakSanitizer needs ptrace; where it is refused (some containers) leaks
# cannot be checked, and saying so beats failing every test.
detect_leaks=1
if ASAN_OPTIONS=detect_leaks=1 ./build-san/tests/core/base/tst_windows1252 -silent 2>&1 \
    | grep -q "LeakSanitizer has encountered a fatal error\|LeakSanitizer does not work under ptrace"; then
    echo "LeakSanitizer cannot run here: leak checks are off" >&2
    detect_leaks=0
fi
step "tests under the sanitizers"
# The crash test kills its workers fewer times there: it is checked for
# memory faults, and the plain run already killed them hundreds of times.
QUORVANE_CRASH_KILLS=25 \
ASAN_OPTIONS="detect_leaks=$detect_leaks:abort_on_error=1" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-san --output-on-failure -j2 -L nodisplay

step "fuzzers"
FUZZ_SECONDS=${FUZZ_SECONDS:-6} ./scripts/fuzz.sh
step "done"
