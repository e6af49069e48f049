#!/usr/bin/env bash
# Sets everything up, then builds and runs the whole test suite twice: a
# normal build (build/) and an AddressSanitizer + UBSan build (build-asan/);
# then runs the fuzzers for a short while (build-fuzz/, KORVEL_FUZZ_SECONDEN
# seconds each, default 30), and the benchmarks once, briefly, so that they
# keep working (their figures are printed, never judged here); last, the
# Windows build and its tests under Wine (scripts/windows.sh; the first run on
# a machine also builds Qt for Windows, about 45 minutes). Prints how long
# each stage took. The
# ThreadSanitizer run is a command of its own: scripts/tsan.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh testen

tijden=()
stap() {
    local naam=$1
    shift
    local begin=$SECONDS
    "$@"
    tijden+=("$(printf '%-18s %5d s' "$naam" $((SECONDS - begin)))")
}

bouw() {
    local map=$1
    shift
    cmake -S . -B "$map" -G Ninja "$@" >/dev/null
    cmake --build "$map"
}

stap "build normal" bouw build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_TESTS=ON -DKORVEL_BENCH=ON
stap "build sanitizer" bouw build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVEL_TESTS=ON -DKORVEL_SANITIZE=ON

echo "== normal build =="
stap "tests normal" ctest --test-dir build --output-on-failure -j2

echo "== sanitizer build =="
# Leak checking is off: Qt, fontconfig and ALSA keep process-lifetime
# allocations that LeakSanitizer would report at exit.
stap "tests sanitizer" env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j2

echo "== fuzzers =="
stap "fuzzers" bash scripts/fuzz.sh "${KORVEL_FUZZ_SECONDEN:-30}"

echo "== benchmarks (figures only) =="
meet_kort() {
    local b
    for b in build/bench/bench_*; do
        if [[ -f $b && -x $b ]]; then "$b" --benchmark_min_time=0.1; fi
    done
    bash bench/naast_jkmeter.sh -i all -d 2 -w 1
    bash bench/metriek_last.sh 3
}
stap "benchmarks" meet_kort

echo "== Windows (cross-built, tested under Wine) =="
stap "windows" bash scripts/windows.sh

printf '%s\n' "${tijden[@]}"
