#!/usr/bin/env bash
# A headless meter on the private PipeWire of steun/pipewire.sh, as a station
# runs it: it measures the monitor of a null sink of its own, into which a
# -14 dBFS 1 kHz sine plays for SECONDS seconds and then nothing.
#   meter_op_pipewire.sh SECONDS PROGRAM ARGS...
# The program runs as a copy in a folder of its own, so its settings file goes
# there. SIGTERM ends the meter as it ends a service; the sink goes with it.
set -euo pipefail
seconden=$1
programma=$2
shift 2

map=$(mktemp -d)
module=$(pactl load-module module-null-sink sink_name=korvel-prom)
opruimen() {
    pactl unload-module "$module" 2>/dev/null || true
    rm -rf "$map"
}
trap opruimen EXIT

# The monitor source shows a moment after the sink.
for _ in $(seq 100); do
    pactl set-default-source korvel-prom.monitor 2>/dev/null &&
        [[ $(pactl get-default-source) == korvel-prom.monitor ]] && break
    sleep 0.05
done

cp "$programma" "$map/korvel-meter"
nummer=$("$map/korvel-meter" --list | awk '$2 == "pulse" && $3 == "ALSA" { print $1 }')
[[ -n $nummer ]] || { echo "geen ingang 'pulse' (ALSA)" >&2; exit 1; }

# Float samples, so a 1 kHz sine at 48000 Hz lands exactly on its peaks.
sox -n -t raw -e floating-point -b 32 -c 2 -r 48000 - synth "$seconden" sine 1000 vol 0.2 |
    pacat --playback --device=korvel-prom --format=float32le --rate=48000 --channels=2 --latency-msec=20 &

"$map/korvel-meter" --headless --device "$nummer" "$@" &
meter=$!
trap 'kill -TERM "$meter" 2>/dev/null || true' TERM INT
wait "$meter" || wait "$meter"
