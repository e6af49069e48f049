#!/usr/bin/env bash
# Sets everything up, builds the program and starts the meter.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec build/korvel-meter "$@"
