#!/usr/bin/env bash
# Tests the Debian package the way a user meets it, without installing it on
# the machine: builds it (scripts/package.sh, or takes the .deb given),
# checks its file list and dependencies, extracts it into a temporary root
# and runs its launcher there with a temporary home (a name with spaces):
# the program folder is made, the program starts and shows its login
# window, an upgrade refreshes the executable and the guide and leaves every
# file of the user byte for byte as it was.
#
#   scripts/package-test.sh [quorvane_X_amd64.deb]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ge 1 ]; then
    deb=$1
else
    ./scripts/package.sh
    deb=$(ls build-package/quorvane_*.deb)
fi
echo "Testing $deb"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1" >&2; failures=$((failures + 1)); }
check() {
    local what=$1
    shift
    if "$@"; then ok "$what"; else bad "$what"; fi
}

# Output only when it fails.
quietly() {
    local out
    out=$("$@" 2>&1) && return 0
    sed 's/^/    /' <<<"$out" >&2
    return 1
}
same() { cmp -s "$1" "$2"; }

app=it.quorvane.Quorvane
expected=(
    "-rwxr-xr-x ./usr/bin/quorvane"
    "-rwxr-xr-x ./usr/lib/quorvane/quorvane"
    "-rw-r--r-- ./usr/lib/quorvane/unins000.dll"
    "-rw-r--r-- ./usr/lib/quorvane/Guida.pdf"
    "-rw-r--r-- ./usr/share/applications/$app.desktop"
    "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/$app.svg"
    "-rw-r--r-- ./usr/share/metainfo/$app.metainfo.xml"
    "-rw-r--r-- ./usr/share/doc/quorvane/copyright"
    "-rw-r--r-- ./usr/share/doc/quorvane/changelog.Debian.gz"
    "-rw-r--r-- ./usr/share/man/man1/quorvane.1.gz"
    "-rw-r--r-- ./usr/share/lintian/overrides/quorvane"
)

# --- The package's contents and dependencies.
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $6} $2 != "root/root" {print "owner", $2, $6}')
for line in "${expected[@]}"; do
    check "in the package: $line" grep -qxF -- "$line" <<<"$listing"
done
unexpected=$(grep -vxF -f <(printf '%s\n' "${expected[@]}") <<<"$listing" || true)
check "nothing else in the package, all owned by root${unexpected:+: $unexpected}" test -z "$unexpected"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6printsupport6 zlib1g libcups2 libzip4 fonts-liberation fonts-dejavu-core qt6-translations-l10n; do
    check "depends on $dep" grep -q "\\b$dep" <<<"$depends"
done

# --- Installed as dpkg would, into a root of its own.
root=$work/root
dpkg-deb -x "$deb" "$root"
launcher=$root/usr/bin/quorvane
lib=$root/usr/lib/quorvane
check "the launcher is a POSIX shell script" sh -n "$launcher"
if command -v desktop-file-validate >/dev/null; then
    check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$app.desktop"
fi
if command -v appstreamcli >/dev/null; then
    check "appstreamcli validate" quietly appstreamcli validate --no-net --no-color \
        "$root/usr/share/metainfo/$app.metainfo.xml"
fi

home="$work/casa di prova"
mkdir "$home"
folder=$home/Quorvane

# Starts the launcher in the background as a user would, offscreen, with
# the installed files taken from $1; the process is the program itself,
# since the launcher ends by exec.
start() {
    local from=$1 log=$2
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" QUORVANE_LIB_DIR="$from" \
        QT_QPA_PLATFORM=offscreen "$launcher" >"$log" 2>&1 &
    started=$!
    pids+=("$started")
}

# The program must be still running after 3 s: a failed start ends it.
runs_for_3s() {
    local pid=$1 log=$2
    sleep 3
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        return 0
    fi
    wait "$pid" 2>/dev/null || true
    sed 's/^/    /' "$log" >&2
    return 1
}



# --- First start: the program folder is made from the installed files.
start "$lib" "$work/first.log"
check "first start: the program runs for 3 s" runs_for_3s "$started" "$work/first.log"
check "~/Quorvane made, private to the user" test "$(stat -c %a "$folder")" = 700
check "~/Quorvane holds just the executable, the guide and the password file" \
    test "$(cd "$folder" && ls -A | tr '\n' ' ')" = "Guida.pdf quorvane unins000.dll "
check "the executable is a real copy" test -f "$folder/quorvane" -a ! -L "$folder/quorvane" -a -x "$folder/quorvane"
for file in quorvane Guida.pdf unins000.dll; do
    check "$file is the installed one" same "$lib/$file" "$folder/$file"
done

# --- Second start: nothing changed, nothing copied; the login window shows
# on a real X server when there is one to test with.
before=$(stat -c '%i %Y' "$folder/quorvane" "$folder/Guida.pdf")
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    # Xvfb picks a free display and names it once it accepts clients.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1366x900x24 3>"$work/display" >/dev/null 2>&1 &
    pids+=("$!")
    for _ in $(seq 150); do
        [ -s "$work/display" ] && break
        sleep 0.2
    done
    display=:$(head -n 1 "$work/display")
    env -u WAYLAND_DISPLAY HOME="$home" QUORVANE_LIB_DIR="$lib" DISPLAY="$display" \
        QT_QPA_PLATFORM=xcb "$launcher" >"$work/x11.log" 2>&1 &
    program=$!
    pids+=("$program")
    shown=""
    # A loaded machine may take a while to bring a window up.
    for _ in $(seq 300); do
        if DISPLAY=$display xdotool search --name "Quorvane - Autenticazione" >/dev/null 2>&1; then
            shown=yes
            break
        fi
        kill -0 "$program" 2>/dev/null || break
        sleep 0.2
    done
    check "second start: the login window shows (Xvfb)" test -n "$shown"
    [ -n "$shown" ] || sed 's/^/    /' "$work/x11.log" >&2
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
else
    start "$lib" "$work/second.log"
    check "second start: the program runs for 3 s" runs_for_3s "$started" "$work/second.log"
fi
check "second start: nothing copied again" test "$(stat -c '%i %Y' "$folder/quorvane" "$folder/Guida.pdf")" = "$before"
check "second start: the program wrote nothing" \
    test "$(cd "$folder" && ls -A | tr '\n' ' ')" = "Guida.pdf quorvane unins000.dll "

# --- The user's files, then an upgrade with a different executable and guide
# (and a different first-access password file, which must not come in).
head -c 48 /dev/urandom >"$folder/unins000.dll"
head -c 20000 /dev/urandom >"$folder/2026.ric"
printf '[Opzioni]\r\nStampante=Ufficio\r\n' >"$folder/Quorvane.ini"
head -c 3000 /dev/urandom >"$folder/Pagatori.pro"
head -c 5000 /dev/urandom >"$folder/Logo.bmp"
mkdir "$folder/Allegati"
head -c 700 /dev/urandom >"$folder/Allegati/contratto rossi.pdf"
(cd "$folder" && find . -type f ! -name quorvane ! -name Guida.pdf -exec sha256sum {} + | sort) >"$work/user.sha256"

upgraded=$work/root-upgraded
dpkg-deb -x "$deb" "$upgraded"
newlib=$upgraded/usr/lib/quorvane
# Bytes after the end of an ELF file are never loaded: still the same program.
printf 'nuova versione\n' >>"$newlib/quorvane"
printf '%% nuova versione\n' >>"$newlib/Guida.pdf"
head -c 48 /dev/urandom >"$newlib/unins000.dll"

start "$newlib" "$work/upgraded.log"
check "after the upgrade: the program runs for 3 s" runs_for_3s "$started" "$work/upgraded.log"
check "after the upgrade: the executable is refreshed" same "$newlib/quorvane" "$folder/quorvane"
check "after the upgrade: the guide is refreshed" same "$newlib/Guida.pdf" "$folder/Guida.pdf"
check "after the upgrade: every user file byte-identical, password file included" \
    diff <(cd "$folder" && find . -type f ! -name quorvane ! -name Guida.pdf -exec sha256sum {} + | sort) \
         "$work/user.sha256"
check "after the upgrade: no temporary file left" \
    test -z "$(find "$folder" -name '.*.tmp')"

# --- The launcher's rules, with a stand-in program that records how it was started.
fake=$work/fake-lib
mkdir "$fake"
cp "$lib/Guida.pdf" "$lib/unins000.dll" "$fake/"
printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" >"$HOME/started"\n' >"$fake/quorvane"
chmod 755 "$fake/quorvane"
# run_fake [ENV SETTING | -u NAME]... [-- ARGUMENT...]
run_fake() {
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        settings+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    env -u DISPLAY -u WAYLAND_DISPLAY "${settings[@]}" QUORVANE_LIB_DIR="$fake" sh "$launcher" "$@"
}

rm -rf "$folder"
run_fake HOME="$home" -- "primo argomento" "--secondo" >/dev/null 2>&1 || true
check "arguments and \$0 reach the program unchanged" test "$(cat "$home/started" 2>/dev/null)" = \
    "$(printf '%s\n' "$folder/quorvane" "primo argomento" "--secondo")"

rm -rf "$folder" && mkdir "$folder"
run_fake HOME="$home" >/dev/null 2>&1
check "an empty ~/Quorvane gets the first-access password file" same "$lib/unins000.dll" "$folder/unins000.dll"

rm -f "$folder/unins000.dll" && touch "$folder/2026.ric"
run_fake HOME="$home" >/dev/null 2>&1
check "a folder with the user's files and no password file is left without one" \
    test ! -e "$folder/unins000.dll"

set +e
err=$(run_fake -u HOME 2>&1 >/dev/null)
rc=$?
set -e
check "HOME unset: refused, in Italian" test "$rc" -ne 0 -a -n "$(grep 'HOME non è impostata' <<<"$err")"

set +e
err=$(run_fake HOME="$work/non esiste" 2>&1 >/dev/null)
rc=$?
set -e
check "HOME missing: refused, in Italian" test "$rc" -ne 0 -a -n "$(grep 'Impossibile creare la cartella' <<<"$err")"

if [ "$(id -u)" -ne 0 ]; then
    mkdir "$work/sola lettura" && chmod 555 "$work/sola lettura"
    set +e
    err=$(run_fake HOME="$work/sola lettura" 2>&1 >/dev/null)
    rc=$?
    set -e
    chmod 755 "$work/sola lettura"
    check "HOME not writable: refused, in Italian" test "$rc" -ne 0 -a -n "$(grep 'Impossibile creare la cartella' <<<"$err")"
fi

mkdir "$work/casa con file" && touch "$work/casa con file/Quorvane"
set +e
err=$(run_fake HOME="$work/casa con file" 2>&1 >/dev/null)
rc=$?
set -e
check "~/Quorvane a plain file: refused, untouched" \
    test "$rc" -ne 0 -a -f "$work/casa con file/Quorvane" -a -n "$(grep 'non è una cartella' <<<"$err")"

if [ "$failures" -ne 0 ]; then
    echo "package-test.sh: $failures checks failed" >&2
    exit 1
fi
echo "package-test.sh: all checks passed"
