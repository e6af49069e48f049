#!/usr/bin/env bash
# What the metrics endpoint costs the meter (build/bench/metriek_meter: the
# window with its demo picture and the endpoint beside it, offscreen):
#  1. the CPU of a meter scraped every second beside one not scraped, side by
#     side over the same seconds;
#  2. the time to answer one scrape (ab, 1000 scrapes one after the other);
#  3. a bounded flood: 10,000 requests from 50 connections at once, each on a
#     connection of its own, while the display cycle is counted.
#   bench/metriek_last.sh [SECONDS] [PROGRAM]
set -euo pipefail
duur=${1:-30}
programma=${2:-build/bench/metriek_meter}
werk=$(mktemp -d)
pids=()
opruimen() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$werk"
}
trap opruimen EXIT

# Starts the program for $1 seconds with its output in $2; sets pid and poort.
start() {
    : >"$2" # there before the program, whose redirection may come later
    "$programma" "$1" >"$2" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 100); do
        poort=$(awk '/^poort/ {print $2}' "$2")
        [[ -n $poort ]] && return 0
        sleep 0.1
    done
    echo "het programma gaf geen poort: $(cat "$2")" >&2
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
ab -q -n 1000 -c 1 "http://127.0.0.1:$poort_a/metrics" >"$werk/ab1.txt"
grep -E '^(Document Length|Failed requests|Time per request:.*\(mean\)|  50%|  99%|Non-2xx)' "$werk/ab1.txt"
wait "$pid_a" "$pid_b" 2>/dev/null || true
echo "niet geschraapt, $(grep "cycli per seconde" "$werk/b.log")"

echo "== 3. Een stroom: 10000 verzoeken over 50 verbindingen tegelijk"
start 120 "$werk/c.log"; pid_c=$pid; poort_c=$poort
sleep 3
voor=$(grep -c '^seconde' "$werk/c.log")
ab -q -n 10000 -c 50 -s 10 "http://127.0.0.1:$poort_c/metrics" >"$werk/ab2.txt" 2>&1 || true
sleep 1
na=$(grep -c '^seconde' "$werk/c.log")
kill "$pid_c"
grep -E '^(Complete requests|Failed requests|   \(Connect|Time taken for tests|Requests per second|Time per request:.*\(mean\)|  99%|Non-2xx)' "$werk/ab2.txt"
echo "cycli per seconde van de meter in de seconden van de stroom ($((na - voor)) s):"
grep '^seconde' "$werk/c.log" | sed -n "$((voor + 1)),$((na))p" | awk '{print $3}' | tr '\n' ' '
echo
echo "en in de seconden ervoor: $(grep '^seconde' "$werk/c.log" | sed -n "1,${voor}p" | awk '{print $3}' | tr '\n' ' ')"
