#!/usr/bin/env bash
# The cost per feed: N stereo feeds in one Korvel-meter (--headless --feeds
# --loudness --metrics) against the peers' way, one ffmpeg per feed
# (-f pulse -i SOURCE -af ebur128=peak=true -f null -), on the same sources:
# the monitors of N null sinks of a private PipeWire, each playing pink noise.
#
#   bench/veel_feeds.sh [-p PROGRAM] [-s SECONDS] [N ...]   (default: 1 8 32, 10 s)
#
# Per row: CPU % of one core and wake-ups per second (voluntary context
# switches of every thread), for the whole meter and for all ffmpegs
# together, and both per feed. The sound server's own cost is the same for
# both and left out.
set -euo pipefail
cd "$(dirname "$0")/.."
programma=build/korvel-meter
duur=10
while getopts "p:s:" o; do
    case $o in
    p) programma=$OPTARG ;;
    s) duur=$OPTARG ;;
    *) sed -n '6,7p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
aantallen=("${@:-1 8 32}")
read -r -a aantallen <<<"${aantallen[*]}"

map=$(mktemp -d /tmp/korvel-feeds.XXXXXX)
spelers=()
opruimen() {
    for p in "${spelers[@]}"; do kill "$p" 2>/dev/null || true; done
    XDG_RUNTIME_DIR=$map bash tests/steun/pipewire.sh stop "$map" >/dev/null 2>&1 || true
    rm -rf "$map"
}
trap opruimen EXIT
bash tests/steun/pipewire.sh start "$map" >/dev/null
export XDG_RUNTIME_DIR=$map DBUS_SESSION_BUS_ADDRESS=unix:path=$map/bus
unset PULSE_SERVER PIPEWIRE_REMOTE

# "TICKS WAKEUPS" of every thread of the given processes.
stand() {
    local pid t ticks=0 wek=0 s
    for pid in "$@"; do
        for t in /proc/"$pid"/task/*; do
            s=$(cut -d' ' -f14,15 "$t/stat" 2>/dev/null) || continue
            ticks=$((ticks + ${s% *} + ${s#* }))
            wek=$((wek + $(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "$t/status" 2>/dev/null || echo 0)))
        done
    done
    echo "$ticks $wek"
}

# CPU % of one core and wake-ups/s of the processes over the bench's time.
meet() {
    local voor na hz
    hz=$(getconf CLK_TCK)
    sleep 3
    read -r -a voor <<<"$(stand "$@")"
    sleep "$duur"
    read -r -a na <<<"$(stand "$@")"
    awk -v t=$((na[0] - voor[0])) -v w=$((na[1] - voor[1])) -v hz="$hz" -v d="$duur" \
        'BEGIN { printf "%.2f %.1f", 100 * t / hz / d, w / d }'
}

maximum=0
for n in "${aantallen[@]}"; do ((n > maximum)) && maximum=$n; done
for ((i = 1; i <= maximum; i++)); do
    pactl load-module module-null-sink "sink_name=feed$i" >/dev/null
    sox -q -n -t raw -e floating-point -b 32 -c 2 -r 48000 - synth 3600 pinknoise vol 0.3 |
        pacat --playback "--device=feed$i" --format=float32le --rate=48000 --channels=2 --latency-msec=40 &
    spelers+=($!)
done
sleep 2

printf '%6s | %22s | %22s | %s\n' feeds "meter: CPU %  wek/s" "ffmpeg: CPU %  wek/s" "per feed: meter / ffmpeg"
for n in "${aantallen[@]}"; do
    {
        printf '{"feeds": ['
        for ((i = 1; i <= n; i++)); do
            ((i > 1)) && printf ','
            printf '{"naam": "feed%d", "ingang": "pulse:feed%d.monitor"}' "$i" "$i"
        done
        printf ']}\n'
    } >"$map/feeds.json"
    poort=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "$programma" --headless --feeds "$map/feeds.json" --loudness --metrics "127.0.0.1:$poort" >"$map/meter.out" 2>&1 &
    meter=$!
    read -r m_cpu m_wek <<<"$(meet "$meter")"
    kill "$meter"
    wait "$meter" 2>/dev/null || true
    ffmpegs=()
    for ((i = 1; i <= n; i++)); do
        ffmpeg -nostdin -hide_banner -loglevel error -f pulse -i "feed$i.monitor" -af ebur128=peak=true -f null - &
        ffmpegs+=($!)
    done
    read -r f_cpu f_wek <<<"$(meet "${ffmpegs[@]}")"
    kill "${ffmpegs[@]}"
    wait "${ffmpegs[@]}" 2>/dev/null || true
    awk -v n="$n" -v mc="$m_cpu" -v mw="$m_wek" -v fc="$f_cpu" -v fw="$f_wek" 'BEGIN {
        printf "%6d | %10.2f %10.1f | %10.2f %10.1f | CPU %.3f / %.3f (%.2f), wek %.1f / %.1f\n",
            n, mc, mw, fc, fw, mc / n, fc / n, (fc > 0 ? mc / fc : 0), mw / n, fw / n }'
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
