#!/usr/bin/env bash
# Builds the program and its tests with ThreadSanitizer (build-tsan/) and runs
# the unit, JACK and PipeWire tests under it: the audio callbacks, the open
# worker and the GUI thread share state only through atomics and the queued
# hand-off. A separate command: with it, the README's test command would pass
# 20 minutes on a two-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEL_TSAN=ON >/dev/null
cmake --build build-tsan -j2

# Reports go to files: while the audio layer starts or opens a stream the
# program points its standard error at /dev/null, and a report from a thread
# of a sound server's client library would be lost there.
berichten=$PWD/build-tsan/tsan-berichten
rm -rf "$berichten"
mkdir -p "$berichten"
# die_after_fork=0: the tests start pactl and sox through QProcess, whose
# child shares the parent's memory until it execs, so ThreadSanitizer takes the
# parent for a forked child and would end it at its next new thread. The child
# only execs; the program itself never forks.
# The end-to-end tests drive the program from outside and add nothing here.
status=0
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:second_deadlock_stack=1:halt_on_error=1:die_after_fork=0:log_path=$berichten/bericht" \
    ctest --test-dir build-tsan --output-on-failure -j2 -LE e2e || status=$?

if compgen -G "$berichten/bericht.*" >/dev/null; then
    cat "$berichten"/bericht.*
    echo "ThreadSanitizer: $(cat "$berichten"/bericht.* | grep -c '^WARNING: ThreadSanitizer') bericht(en) in $berichten" >&2
    exit 1
fi
echo "ThreadSanitizer: geen berichten"
exit "$status"
