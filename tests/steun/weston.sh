#!/usr/bin/env bash
# Runs a command as a client of a headless Weston of its own, which composites
# on the CPU (pixman) and lets its clients take screenshots (--debug):
#   weston.sh COMMAND [ARGS...]
# The compositor lives in a runtime folder of its own and ends with the command.
set -euo pipefail
map=$(mktemp -d)
chmod 700 "$map"
export XDG_RUNTIME_DIR=$map
weston --backend=headless-backend.so --use-pixman --debug --socket=wl-test \
    --width=2400 --height=1400 --idle-time=0 >"$map/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$map"' EXIT
for _ in $(seq 100); do
    [[ -S $map/wl-test ]] && break
    sleep 0.1
done
if [[ ! -S $map/wl-test ]]; then
    cat "$map/weston.log" >&2
    exit 1
fi
WAYLAND_DISPLAY=wl-test QT_QPA_PLATFORM=wayland "$@"
