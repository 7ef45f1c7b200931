#!/usr/bin/env bash
# Runs the whole test command (scripts/test.sh) three times in a row while
# stress-ng keeps two cores busy beside it: the tests wait for what they
# need with deadlines, never for a fixed time, so they hold on a busy
# machine. Takes three times as long as the test command; .ci/run does not
# call it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests

stress-ng --cpu 2 --quiet &
stress=$!
stop() {
    kill "$stress" 2>/dev/null || true
    wait "$stress" 2>/dev/null || true
}
trap stop EXIT

start=$SECONDS
for round in 1 2 3; do
    echo "== round $round of 3, two cores busy ($((SECONDS - start)) s)"
    ./scripts/test.sh
done
echo "== three rounds passed ($((SECONDS - start)) s)"
