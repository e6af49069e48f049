#!/usr/bin/env bash
# Runs a Windows test with a 0.2 sine (1 kHz, both channels) playing into the
# default output of the tests' PipeWire, where Wine's WASAPI inputs hear it.
#   wasapi.sh PIPEWIRE_FOLDER PROGRAM TEST
set -euo pipefail
map=$1
programma=$2
toets=$3
export XDG_RUNTIME_DIR=$map
export DBUS_SESSION_BUS_ADDRESS=unix:path=$map/bus
unset PULSE_SERVER PULSE_SOURCE PULSE_SINK PIPEWIRE_REMOTE PIPEWIRE_PROPS

werk=$(mktemp -d)
speler=""
opruimen() {
    [[ -n $speler ]] && kill "$speler" 2>/dev/null
    rm -rf "$werk"
}
trap opruimen EXIT

sox -q -n -r 48000 -c 2 -b 16 "$werk/sinus.wav" synth 120 sine 1000 vol 0.2
paplay "$werk/sinus.wav" &
speler=$!
# A fresh prefix numbers its audio devices only on the first run that lists
# them; list once, so that the test sees them as every later run does.
/usr/lib/wine/wine64 "$programma" --list >"$werk/lijst.txt" 2>&1 || true
cat "$werk/lijst.txt"
/usr/lib/wine/wine64 "$toets"
