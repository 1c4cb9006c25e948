#!/usr/bin/env bash
# The real klav from an empty home under Xvfb: the first start shows its note and then
# the settings notebook, which Escape stores and closes; the next start goes straight to
# the main window, and klavtool typesets with what the notebook stored.
#
#   erststart.sh KLAV KLAVTOOL QUELLEN     (run inside xvfb-run)
set -euo pipefail
klav=$1
klavtool=$2
quellen=$3
aus=$(mktemp -d /tmp/klav-erststart.XXXXXX)
trap 'rm -rf "$aus"' EXIT
export HOME="$aus/home" XDG_CONFIG_HOME="$aus/home/.config"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM

openbox >"$aus/openbox.log" 2>&1 &
wm=$!
programm=
trap 'kill $programm $wm 2>/dev/null || true; rm -rf "$aus"' EXIT
sleep 1

fehler() {
    echo "FEHLER: $*" >&2
    xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
    cat "$aus/klav.log" >&2 || true
    exit 1
}
# The id of the visible window whose title matches $1, waiting up to 20 s.
fenster() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return
        fi
        sleep 0.2
    done
    fehler "kein Fenster \"$1\""
}
weg() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fehler "Fenster \"$1\" bleibt"
}
taste() {
    xdotool windowactivate --sync "$1"
    sleep 0.3
    xdotool key "$2"
    sleep 0.3
}
beende() {
    taste "$(fenster '^Klavaro - Keinname.Kvd')" F3
    for _ in $(seq 100); do
        kill -0 "$programm" 2>/dev/null || return 0
        sleep 0.2
    done
    fehler "klav endet nicht"
}

# First start: product information, profile directory, 605, the notebook.
"$klav" >"$aus/klav.log" 2>&1 &
programm=$!
taste "$(fenster '^Produktinformation$')" Return
taste "$(fenster '^INI-Datei$')" Return
taste "$(fenster '^Klavaro$')" Return
taste "$(fenster '^Einstellungen$')" Escape
weg '^Einstellungen$'
[ -s "$HOME/Klavaro/TEX/TEXENV.DAT" ] || fehler "keine Umgebungsdatei"
grep -q "^PATH=/usr/bin:" "$HOME/Klavaro/TEX/TEXENV.DAT" || fehler "Umgebungsdatei ohne PATH"
beende

# The next start: no note, no notebook.
"$klav" >"$aus/klav.log" 2>&1 &
programm=$!
taste "$(fenster '^Produktinformation$')" Return
fenster '^Klavaro - Keinname.Kvd' >/dev/null
sleep 1
if xdotool search --onlyvisible --name '^(Klavaro|Einstellungen)$' >/dev/null 2>&1; then
    fehler "der zweite Start ist wieder ein erster"
fi
beende

"$klavtool" typeset "$quellen/docs/beispiele/melodie.KVD" -o "$aus/melodie.pdf" ||
    fehler "klavtool typeset"
[ "$(head -c 4 "$aus/melodie.pdf")" = "%PDF" ] || fehler "kein PDF"
echo "erster und zweiter Start wie erwartet"
