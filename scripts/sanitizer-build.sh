#!/usr/bin/env bash
# Configures the one sanitizer build, in the folder given (build-san when
# none is): clang with AddressSanitizer and UndefinedBehaviorSanitizer over
# every target, the libFuzzer targets, and the tests. The test command runs
# its tests without a display there, scripts/fuzz.sh its fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-san}
cxx=$(command -v clang++-14 || command -v clang++)
# A build dir configured with another compiler is configured afresh: CMake
# would otherwise drop the options given here along with its cache.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$build/CMakeCache.txt"; then
    rm -f "$build/CMakeCache.txt"
fi
# Debug keeps Q_ASSERT alive, so the program's own checks count as
# findings; -O1 keeps the fuzz runs fast enough to matter; line tables are
# all a report's stack needs, at a fraction of full debug information.
# Every finding stops the run: no report is left to recover from.
sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" \
    -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
    -DQUORVANE_FUZZ=ON -DBUILD_TESTING=ON -DQUORVANE_BENCHMARKS=OFF
