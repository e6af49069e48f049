#!/usr/bin/env bash
# Runs a Windows test with a second output on the tests' PipeWire, so that
# the default output has somewhere to go.
#   apparatenwacht.sh PIPEWIRE_FOLDER TEST
set -euo pipefail
export XDG_RUNTIME_DIR=$1
export DBUS_SESSION_BUS_ADDRESS=unix:path=$1/bus
unset PULSE_SERVER PULSE_SOURCE PULSE_SINK PIPEWIRE_REMOTE PIPEWIRE_PROPS

module=$(pactl load-module module-null-sink sink_name=korvel_wacht_tweede)
trap 'pactl unload-module "$module"' EXIT
/usr/lib/wine/wine64 "$2"
