#!/usr/bin/env bash
# Sets everything up, then builds and runs the whole test suite twice:
# a normal build (build/) and an AddressSanitizer + UBSan build (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

bouw() {
    local map=$1
    shift
    cmake -S . -B "$map" -G Ninja "$@" >/dev/null
    cmake --build "$map"
}

bouw build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bouw build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON

echo "== normal build =="
ctest --test-dir build --output-on-failure -j2

echo "== sanitizer build =="
# Leak checking is off: Qt, fontconfig and ALSA keep process-lifetime
# allocations that LeakSanitizer would report at exit.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j2
