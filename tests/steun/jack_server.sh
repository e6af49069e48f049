#!/usr/bin/env bash
# Starts or stops a named JACK server with the dummy backend, for the tests.
#   jack_server.sh start NAME [CAPTURE_CHANNELS]   -- returns once the server answers
#   jack_server.sh stop NAME
set -euo pipefail
actie=$1
naam=$2
kanalen=${3:-2}
pidbestand="${TMPDIR:-/tmp}/korvel-jack-$naam.pid"
logbestand="${TMPDIR:-/tmp}/korvel-jack-$naam.log"

antwoordt() {
    JACK_NO_START_SERVER=1 JACK_DEFAULT_SERVER=$naam timeout 5 jack_lsp >/dev/null 2>&1
}

# A server that ended without cleaning up (killed, or stopped while frozen)
# leaves its socket and semaphores behind, and its entry in JACK's registry of
# servers. While the process id in that entry belongs to a live process (ids
# are reused), a new server of the same name refuses to start ("server already
# active"). These remove the leftovers of a server that no longer answers.
ruim_resten_op() {
    antwoordt || rm -f /dev/shm/jack_"$naam"_* /dev/shm/jack_sem.*_"$naam"_*
}
vergeet_oude_server() {
    python3 - "$naam" <<'PY'
import os, sys
sleutel = f"jack-{os.getuid()}:{sys.argv[1]}:".encode() + b"\0"
with open("/dev/shm/jack-shm-registry", "r+b") as f:
    inhoud = f.read()
    plek = inhoud.find(sleutel)
    if plek >= 4:  # the entry is the process id, then the name
        f.seek(plek - 4)
        f.write(b"\0" * (4 + len(sleutel)))
PY
}

start_jackd() {
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$naam" --no-realtime -d dummy -r 48000 -p 256 -C "$kanalen" -P 2 \
        >"$logbestand" 2>&1 &
    echo $! >"$pidbestand"
    for _ in $(seq 100); do
        antwoordt && return 0
        kill -0 "$(cat "$pidbestand")" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

case $actie in
start)
    "$0" stop "$naam" || true
    ruim_resten_op
    start_jackd && exit 0
    if grep -q "already active" "$logbestand" && ! antwoordt; then
        vergeet_oude_server
        start_jackd && exit 0
    fi
    echo "JACK server $naam did not come up:" >&2
    cat "$logbestand" >&2
    exit 1
    ;;
stop)
    if [[ -f $pidbestand ]]; then
        pid=$(cat "$pidbestand")
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$pidbestand"
        ruim_resten_op
    fi
    ;;
esac
