#!/bin/sh
# Starts Quorvane from a program folder of the user's own, ~/Quorvane: the
# program keeps every file next to its executable, so each user runs a copy
# of it there, and copying that folder stays a full backup. The installed
# files are only templates; nothing the user saved is ever replaced.
set -u

lib=${QUORVANE_LIB_DIR:-/usr/lib/quorvane}
password=unins000.dll

# Started from the menu nobody reads stderr, so a fatal error is also shown
# in a box when a desktop and a tool to draw one are at hand.
fail() {
    printf 'Quorvane: %s\n' "$1" >&2
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ ! -t 2 ]; then
        if command -v zenity >/dev/null 2>&1; then
            zenity --error --no-markup --title=Quorvane --text="$1" >/dev/null 2>&1
        elif command -v kdialog >/dev/null 2>&1; then
            kdialog --title Quorvane --error "$1" >/dev/null 2>&1
        elif command -v notify-send >/dev/null 2>&1; then
            notify-send -u critical Quorvane "$1" >/dev/null 2>&1
        fi
    fi
    exit 1
}

warn() {
    printf 'Quorvane: %s\n' "$1" >&2
}

for file in quorvane Guida.pdf "$password"; do
    [ -f "$lib/$file" ] || fail "Quorvane non è installato correttamente: manca $lib/$file."
done

if [ -z "${HOME:-}" ]; then
    fail "La variabile HOME non è impostata: non so dove creare la cartella del programma Quorvane."
fi
dir=${HOME%/}/Quorvane

# Copies into the folder under a temporary name and renames, so that a
# half-written file never takes the place of a whole one and a copy still
# running (another session) keeps its own executable.
put() {
    tmp="$dir/.$1.$$.tmp"
    if cp "$lib/$1" "$tmp" 2>/dev/null && mv -f "$tmp" "$dir/$1" 2>/dev/null; then
        return 0
    fi
    rm -f "$tmp"
    return 1
}

# A folder with nothing in it (just made, or made by hand) is a new one and
# gets the first-access password file; in any other the password file is the
# user's, and a missing one stays missing, as the program wants it.
new=""
if [ ! -e "$dir" ] && [ ! -L "$dir" ]; then
    if ! mkdir -m 700 "$dir" 2>/dev/null && [ ! -d "$dir" ]; then
        fail "Impossibile creare la cartella del programma «$dir»: la cartella personale non esiste o non è scrivibile."
    fi
fi
[ -d "$dir" ] || fail "«$dir» esiste ma non è una cartella: spostalo o rinominalo, poi avvia di nuovo Quorvane."
if [ -z "$(ls -A "$dir" 2>/dev/null)" ]; then
    new=yes
fi

if [ -n "$new" ] && [ ! -e "$dir/$password" ]; then
    tmp="$dir/.$password.$$.tmp"
    # -n: never over a password file another start put there meanwhile.
    if ! { cp "$lib/$password" "$tmp" 2>/dev/null && mv -n "$tmp" "$dir/$password" 2>/dev/null; }; then
        rm -f "$tmp"
        fail "Impossibile scrivere nella cartella del programma «$dir»: controlla che sia scrivibile e che il disco non sia pieno."
    fi
    rm -f "$tmp"
fi

# The executable and the guide come with the package: a different one
# installed (an upgrade) takes the place of the user's copy.
for file in quorvane Guida.pdf; do
    cmp -s "$lib/$file" "$dir/$file" && continue
    put "$file" && continue
    if [ -f "$dir/$file" ]; then
        warn "impossibile aggiornare «$dir/$file»: si usa la copia già presente."
    else
        fail "Impossibile copiare $file nella cartella del programma «$dir»: controlla che sia scrivibile e che il disco non sia pieno."
    fi
done
[ -x "$dir/quorvane" ] || chmod u+x "$dir/quorvane" 2>/dev/null

exec "$dir/quorvane" "$@"
