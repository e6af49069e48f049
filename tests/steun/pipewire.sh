#!/usr/bin/env bash
# Starts or stops a private, headless PipeWire (with its PulseAudio server and
# WirePlumber) for the tests, in its own runtime folder so it never meets a
# desktop session's sound server.
#   pipewire.sh start FOLDER   -- returns once the PulseAudio side answers and
#                                 the null sink "auto_null" and its monitor
#                                 source "auto_null.monitor" exist
#   pipewire.sh stop FOLDER
#   pipewire.sh servers-stop FOLDER  -- stops the servers and keeps the folder,
#   pipewire.sh servers-start FOLDER -- starts them in it again, as a sound
#                                       server's restart in a desktop session
# Clients reach it with XDG_RUNTIME_DIR=FOLDER and
# DBUS_SESSION_BUS_ADDRESS=unix:path=FOLDER/bus.
set -euo pipefail
actie=$1
map=$2

omgeving() {
    export XDG_RUNTIME_DIR=$map
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$map/bus
    # No configuration of the user's own may change the servers' shape.
    export XDG_CONFIG_HOME=$map/config
    export XDG_STATE_HOME=$map/state
    unset PULSE_SERVER PIPEWIRE_REMOTE PULSE_SOURCE PULSE_SINK PIPEWIRE_PROPS
}

# A process that ended but is not yet reaped (a zombie) counts as gone.
lebt() {
    local toestand
    toestand=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $toestand != Z* ]]
}

stop() {
    for naam in pipewire-pulse wireplumber pipewire dbus-daemon; do
        [[ -f $map/$naam.pid ]] || continue
        pid=$(cat "$map/$naam.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 100); do lebt "$pid" || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$map/$naam.pid"
    done
}

case $actie in
start | servers-start)
    stop
    if [[ $actie == start ]]; then rm -rf "$map"; fi
    # Sockets a killed server left would answer the waits below.
    rm -f "$map/bus" "$map"/pipewire-0* "$map/pulse/native" "$map/pulse/pid"
    mkdir -p "$map"
    chmod 700 "$map"
    omgeving
    dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile >"$map/dbus.log" 2>&1 &
    echo $! >"$map/dbus-daemon.pid"
    for _ in $(seq 50); do [[ -S $map/bus ]] && break; sleep 0.05; done
    pipewire >"$map/pipewire.log" 2>&1 &
    echo $! >"$map/pipewire.pid"
    for _ in $(seq 100); do [[ -S $map/pipewire-0 ]] && break; sleep 0.05; done
    wireplumber >"$map/wireplumber.log" 2>&1 &
    echo $! >"$map/wireplumber.pid"
    pipewire-pulse >"$map/pipewire-pulse.log" 2>&1 &
    echo $! >"$map/pipewire-pulse.pid"
    # The sink shows before its monitor source does, and until then the
    # source cannot be chosen ("Failure: Not supported").
    for _ in $(seq 200); do
        if timeout 2 pactl list short sinks 2>/dev/null | grep -q $'\tauto_null\t' &&
            timeout 2 pactl list short sources 2>/dev/null | grep -q $'\tauto_null.monitor\t'; then
            exit 0
        fi
        sleep 0.05
    done
    echo "PipeWire in $map did not come up:" >&2
    tail -n 20 "$map"/*.log >&2
    stop
    exit 1
    ;;
stop)
    stop
    rm -rf "$map"
    ;;
servers-stop)
    stop
    ;;
esac
