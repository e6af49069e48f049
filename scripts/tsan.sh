#!/usr/bin/env bash
# Builds the program and its tests with ThreadSanitizer (build-tsan/) and runs
# the unit and JACK tests under it: the audio callbacks, the open worker and
# the GUI thread share state only through atomics and the queued hand-off.
# A separate command: with it, the README's test command would pass 20 minutes
# on a two-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEL_TSAN=ON >/dev/null
cmake --build build-tsan
# The end-to-end tests drive the program from outside and add nothing here.
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:second_deadlock_stack=1:halt_on_error=1" \
    ctest --test-dir build-tsan --output-on-failure -j2 -LE e2e
