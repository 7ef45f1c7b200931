#!/usr/bin/env bash
# Prints a receipt on a real print queue: starts CUPS when it is not
# running, adds a cups-pdf queue writing to a folder of its own, runs the
# tests labelled "cups" against it, and takes the queue away again.
# Given a command, runs that instead of the tests, with the queue's name in
# QUORVANE_CUPS_QUEUE and its folder in QUORVANE_CUPS_OUT:
#   scripts/cups-test.sh build-bench/bench/bench_report --benchmark_filter=print
# Needs root (or sudo) for the queue; expects a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
queue=QuorvaneTest
out=$(mktemp -d /tmp/quorvane-cups.XXXXXX)
chmod 1777 "$out"

started=""
if ! pgrep -x cupsd >/dev/null; then
    $sudo cupsd
    started=yes
fi
for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
done
cleanup() {
    $sudo lpadmin -x "$queue" 2>/dev/null || true
    $sudo rm -f "/etc/cups/cups-pdf-$queue.conf"
    [ -n "$started" ] && $sudo pkill -x cupsd || true
    rm -rf "$out"
}
trap cleanup EXIT

# cups-pdf reads the configuration named after its device address, so the system's
# own PDF printer is left as it is.
printf 'Out %s\nLabel 0\n' "$out" | $sudo tee "/etc/cups/cups-pdf-$queue.conf" >/dev/null
for _ in $(seq 20); do
    $sudo lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null && break
    sleep 0.5
done

export QUORVANE_CUPS_QUEUE="$queue" QUORVANE_CUPS_OUT="$out"
if [ $# -gt 0 ]; then
    "$@"
else
    ctest --test-dir build --output-on-failure -L cups
fi
