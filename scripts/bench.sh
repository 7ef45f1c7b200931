#!/usr/bin/env bash
# Builds the benchmarks (Google Benchmark) in build-bench and runs those
# named, or all of them: scripts/bench.sh [bench_report ...]. Each prints
# its figures beside the reference it is measured against.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DQUORVANE_BENCHMARKS=ON
cmake --build build-bench -j"$(nproc)"
benches=("$@")
[ ${#benches[@]} -ne 0 ] || benches=(bench_report bench_export bench_startup bench_payers bench_payer_export
                                     bench_payer_search bench_summary bench_numbering)
for b in "${benches[@]}"; do
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ./build-bench/bench/"$b"
done
