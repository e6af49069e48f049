#!/usr/bin/env bash
# What the metrics endpoint costs the meter (build/bench/metriek_meter: the
# engine a headless meter runs, with --loudness --silence 3 and its endpoint,
# measuring a -14 dBFS sine on a private, headless PipeWire):
#  1. the CPU of a meter scraped every second beside one not scraped, side by
#     side over the same seconds;
#  2. the time to answer one scrape (ab, 1000 scrapes one after the other;
#     -l, since the page's length changes with the figures);
#  3. a bounded flood: 10,000 requests from 50 connections at once, each on a
#     connection of its own, while the display cycle is counted.
#   bench/metriek_last.sh [SECONDS] [PROGRAM]
set -euo pipefail
duur=${1:-30}
programma=${2:-build/bench/metriek_meter}
hier=$(cd "$(dirname "$0")/.." && pwd)
werk=$(mktemp -d)
pw=/tmp/korvel-pw-metriek
pids=()
opruimen() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    "$hier/tests/steun/pipewire.sh" stop "$pw"
    rm -rf "$werk"
}
trap opruimen EXIT

# The sound: an endless sine into the private server's null sink, whose
# monitor the meter measures through ALSA's "pulse" device.
"$hier/tests/steun/pipewire.sh" start "$pw"
export XDG_RUNTIME_DIR=$pw DBUS_SESSION_BUS_ADDRESS=unix:path=$pw/bus
unset PULSE_SERVER PULSE_SOURCE PULSE_SINK PIPEWIRE_REMOTE DISPLAY WAYLAND_DISPLAY
pactl set-default-sink auto_null
pactl set-default-source auto_null.monitor
sox -n -t raw -e floating-point -b 32 -c 2 -r 48000 - synth 3600 sine 1000 vol 0.2 |
    pacat --playback --format=float32le --rate=48000 --channels=2 --latency-msec=20 &
pids+=($!)
# A copy of its own, so that its settings file goes to the work folder.
cp "$programma" "$werk/metriek_meter"
programma=$werk/metriek_meter
ingang=$("$hier/build/korvel-meter" --list | awk '$2 == "pulse" && $3 == "ALSA" { print $1 }')

# Starts the meter for $1 seconds with its output in $2; sets pid and poort
# once its endpoint answers.
start() {
    poort=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "$programma" "$1" "$ingang" "$poort" >"$2" 2>"$2.fout" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 100); do
        curl -s -o /dev/null "http://127.0.0.1:$poort/metrics" && return 0
        sleep 0.1
    done
    echo "de meter antwoordt niet: $(cat "$2.fout")" >&2
    exit 1
}
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

echo "== 1. CPU over $duur s: geschraapt elke seconde, en niet geschraapt"
start $((duur + 5)) "$werk/a.log"; pid_a=$pid; poort_a=$poort
start $((duur + 5)) "$werk/b.log"; pid_b=$pid
sleep 2
a0=$(cpu "$pid_a"); b0=$(cpu "$pid_b")
for _ in $(seq "$duur"); do
    curl -s -o /dev/null "http://127.0.0.1:$poort_a/metrics" &
    sleep 1
done
a1=$(cpu "$pid_a"); b1=$(cpu "$pid_b")
awk -v a="$((a1 - a0))" -v b="$((b1 - b0))" -v hz="$hz" -v d="$duur" 'BEGIN {
    printf "geschraapt:      %.2f %% van een kern\nniet geschraapt: %.2f %% van een kern\n",
        100 * a / hz / d, 100 * b / hz / d }'

echo "== 2. Eén scrape beantwoorden (1000 na elkaar, elk op een eigen verbinding)"
ab -q -l -n 1000 -c 1 "http://127.0.0.1:$poort_a/metrics" >"$werk/ab1.txt"
grep -E '^(Document Length|Failed requests|Time per request:.*\(mean\)|  50%|  99%|Non-2xx)' "$werk/ab1.txt"
wait "$pid_a" "$pid_b" 2>/dev/null || true
echo "niet geschraapt, $(grep "cycli per seconde" "$werk/b.log")"

echo "== 3. Een stroom: 10000 verzoeken over 50 verbindingen tegelijk"
start 120 "$werk/c.log"; pid_c=$pid; poort_c=$poort
sleep 3
voor=$(grep -c '^seconde' "$werk/c.log")
ab -q -l -n 10000 -c 50 -s 10 "http://127.0.0.1:$poort_c/metrics" >"$werk/ab2.txt" 2>&1 || true
sleep 1
na=$(grep -c '^seconde' "$werk/c.log")
kill "$pid_c"
grep -E '^(Complete requests|Failed requests|   \(Connect|Time taken for tests|Requests per second|Time per request:.*\(mean\)|  99%|Non-2xx)' "$werk/ab2.txt"
echo "cycli per seconde van de meter in de seconden van de stroom ($((na - voor)) s):"
grep '^seconde' "$werk/c.log" | sed -n "$((voor + 1)),$((na))p" | awk '{print $3}' | tr '\n' ' '
echo
echo "en in de seconden ervoor: $(grep '^seconde' "$werk/c.log" | sed -n "1,${voor}p" | awk '{print $3}' | tr '\n' ' ')"
