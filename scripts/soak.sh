#!/usr/bin/env bash
# A long run of the real program against a JACK server that freezes, dies and
# comes back, with input switches and tone clicks in between; prints a table
# of what recovered and how fast, memory and threads, and the final close.
# Not part of the test suite.
#   scripts/soak.sh [MINUTES] [FIRST_ENTRY]
#   MINUTES: default 10; FIRST_ENTRY: the input list position the program
#   starts on, 0 (ALSA's jack device, the default) or 1 (the JACK host API)
set -euo pipefail
cd "$(dirname "$0")/.."
minuten=${1:-10}
eerste=${2:-0}

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target korvel-meter

uit=build/soak/$(date +%Y%m%d-%H%M%S)
mkdir -p "$uit"
# The system's Python, which has python3-xlib.
exec xvfb-run -a -s "-screen 0 1600x900x24" /usr/bin/python3 tests/soak/soak.py build/korvel-meter "$minuten" "$uit" "$eerste"
