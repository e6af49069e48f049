#!/usr/bin/env bash
# Whole-process cost of the running meter: CPU share and peak memory over a
# fixed run under Xvfb. The demo picture keeps the level moving.
#   bench/cpu_venster.sh [SECONDS] [PROGRAM] [ARGS...]
set -euo pipefail
duur=${1:-20}
programma=${2:-build/korvel-meter}
shift 2 || true

xvfb-run -a -s "-screen 0 1600x900x24" bash -c '
    "$0" "${@:2}" & pid=$!
    sleep 2
    lees() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
    begin=$(lees)
    sleep "$1"
    eind=$(lees)
    hz=$(getconf CLK_TCK)
    rss=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
    kill $pid
    awk -v b="$begin" -v e="$eind" -v hz="$hz" -v d="$1" -v rss="$rss" \
        "BEGIN { printf \"CPU %.2f %% of a core over %d s, peak RSS %.1f MiB\n\", 100 * (e - b) / hz / d, d, rss / 1024 }"
' "$programma" "$duur" "$@"
