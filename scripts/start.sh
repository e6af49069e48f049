#!/usr/bin/env bash
# Installs what building and running need (not the test tools), builds the
# program without its tests and starts the meter.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh bouwen
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_TESTS=OFF >/dev/null
cmake --build build
exec build/korvel-meter "$@"
