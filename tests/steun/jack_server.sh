#!/usr/bin/env bash
# Starts or stops a named JACK server with the dummy backend, for the tests.
#   jack_server.sh start NAME [CAPTURE_CHANNELS]   -- returns once the server answers
#   jack_server.sh stop NAME
set -euo pipefail
actie=$1
naam=$2
kanalen=${3:-2}
pidbestand="${TMPDIR:-/tmp}/korvel-jack-$naam.pid"

case $actie in
start)
    "$0" stop "$naam" || true
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$naam" --no-realtime -d dummy -r 48000 -p 256 -C "$kanalen" -P 2 \
        >"${TMPDIR:-/tmp}/korvel-jack-$naam.log" 2>&1 &
    echo $! >"$pidbestand"
    for _ in $(seq 100); do
        if JACK_DEFAULT_SERVER=$naam jack_lsp >/dev/null 2>&1; then exit 0; fi
        sleep 0.1
    done
    echo "JACK server $naam did not come up" >&2
    exit 1
    ;;
stop)
    if [[ -f $pidbestand ]]; then
        pid=$(cat "$pidbestand")
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$pidbestand"
    fi
    ;;
esac
