#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-san (the one sanitizer build, which
# also holds the tests the test command runs under the sanitizers), and runs
# each for a while on a copy of its seed corpus, two at a time. Fails on any crash, leak, sanitizer
# report, broken property or hang; the input that caused it is left in
# build-san/artifacts/<target>/ and the run's output in build-san/logs/.
#
#   scripts/fuzz.sh [target...]      all targets when none is named
#
# FUZZ_SECONDS (30) is each target's run, FUZZ_PARALLEL (2) how many run at
# once, FUZZ_BUILD_JOBS (the processors) the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
parallel=${FUZZ_PARALLEL:-2}
build_jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
build=build-san
all_targets=(fuzz_records fuzz_profile fuzz_crypt fuzz_windows1252 fuzz_amounts_dates fuzz_payer_checks)
targets=("${all_targets[@]}")
[ $# -eq 0 ] || targets=("$@")

# clang-14 and its runtimes (libFuzzer, the sanitizers) and llvm-14 for the
# symbolizer, on top of what the program itself is built with.
packages=(clang-14 libclang-rt-14-dev llvm-14
          cmake ninja-build qt6-base-dev libgl-dev zlib1g-dev libcups2-dev)
echo "fuzz.sh needs the Debian packages: ${packages[*]}"
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "fuzz.sh: missing packages: ${missing[*]}" >&2
    exit 2
fi

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer

./scripts/sanitizer-build.sh "$build" >/dev/null
cmake --build "$build" --target quorvane_fuzz -j "$build_jobs"

bin=$build/fuzz
logs=$build/logs
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$logs"

# LeakSanitizer needs ptrace; where it is refused (some containers) leaks
# cannot be checked, and saying so beats failing every run.
detect_leaks=1
probe=$(ASAN_OPTIONS=detect_leaks=1 "$bin/${targets[0]}" -runs=2 2>&1 || true)
if grep -q "LeakSanitizer has encountered a fatal error\|LeakSanitizer does not work under ptrace" <<<"$probe"; then
    echo "LeakSanitizer cannot run here: leak checks are off" >&2
    detect_leaks=0
fi
export ASAN_OPTIONS="detect_leaks=$detect_leaks:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One run on a copy of the seeds, so that what it finds never lands in the repository.
run_one() {
    local target=$1
    local corpus=$work/corpus/$target
    local artifacts=$build/artifacts/$target/
    mkdir -p "$corpus" "$artifacts"
    cp fuzz/corpus/"$target"/* "$corpus"/
    local rc=0
    timeout $((seconds + 120)) "$bin/$target" "$corpus" \
        -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -detect_leaks="$detect_leaks" -print_final_stats=1 -artifact_prefix="$artifacts" \
        >"$logs/$target.log" 2>&1 || rc=$?
    echo "$rc" >"$work/$target.rc"
}

echo "Running ${#targets[@]} fuzz targets for ${seconds} s each, $parallel at a time"
for target in "${targets[@]}"; do
    [ -x "$bin/$target" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    run_one "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
    log=$logs/$target.log
    rc=$(cat "$work/$target.rc" 2>/dev/null || echo 1)
    # A sanitizer report counts even if the exit status somehow hid it.
    if [ "$rc" -ne 0 ] || grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:\|ERROR: libFuzzer" "$log"; then
        failed+=("$target")
        echo "== $target: FAILED (exit $rc); log $log, input in $build/artifacts/$target/"
        tail -n 60 "$log"
        continue
    fi
    done_line=$(grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | tail -n 1)
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$done_line")
    corp=$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<<"$done_line")
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log")
    speed=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$log")
    printf '== %-20s ok: %s runs, %s exec/s, cov %s, ft %s, corpus %s\n' \
        "$target" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz.sh: findings in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz.sh: no findings"
