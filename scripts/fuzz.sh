#!/usr/bin/env bash
# Builds the libFuzzer harnesses (build-fuzz/, clang with ASan + UBSan) and
# runs each for SECONDS (default 30), two at a time, starting from a copy of
# its corpus in fuzz/korpus/NAME, so the repository is left as it is.
# Fails when any harness finds a crash, a hang or a broken property; the input
# that did it is kept in build-fuzz/artefacten/ and the log in build-fuzz/logs/.
#
#   bash scripts/fuzz.sh          # 30 s per harness
#   bash scripts/fuzz.sh 1200     # the long run
#   KORVEL_FUZZ_HARNASSEN="schalen logo" bash scripts/fuzz.sh   # only these
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDEN=${1:-30}
GELIJKTIJDIG=${KORVEL_FUZZ_GELIJKTIJDIG:-2}
read -r -a HARNASSEN <<<"${KORVEL_FUZZ_HARNASSEN:-instellingen schalen schrijver logo labelwaarde analyse verzoek}"
MAP=$PWD/build-fuzz

bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$MAP" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_FUZZ=ON >/dev/null
cmake --build "$MAP" -j2

# The harnesses write their input as a file at every run: on a memory file
# system that costs a fraction of a disk's time.
if [[ -d /dev/shm && -w /dev/shm ]]; then werk=$(mktemp -d -p /dev/shm); else werk=$(mktemp -d); fi
trap 'rm -rf "$werk"' EXIT
mkdir -p "$MAP/artefacten" "$MAP/logs" "$werk/tmp"

draai() {
    local naam=$1
    local opties=(-max_total_time="$SECONDEN" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1
                  -close_fd_mask=1 -artifact_prefix="$MAP/artefacten/$naam-")
    [[ $naam != logo && $naam != schrijver && $naam != labelwaarde && $naam != analyse && $naam != verzoek ]] && opties+=(-dict="$PWD/fuzz/json.dict")
    cp -r "fuzz/korpus/$naam" "$werk/$naam"
    # Leaks are checked too; the harness's temporary folders live under $werk.
    # The inputs are small: a smaller quarantine than the default 256 MB still
    # catches a late use of freed memory, without touching fresh pages each run.
    TMPDIR="$werk/tmp" ASAN_OPTIONS=abort_on_error=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$MAP/fuzz/fuzz_$naam" "${opties[@]}" "$werk/$naam" >"$MAP/logs/$naam.log" 2>&1
}

for naam in "${HARNASSEN[@]}"; do
    while (($(jobs -rp | wc -l) >= GELIJKTIJDIG)); do wait -n || true; done
    (if draai "$naam"; then echo 0; else echo $?; fi >"$werk/$naam.rc") &
done
wait

fout=0
printf '%-13s %12s %9s  %s\n' harnas uitvoeringen "per s" uitkomst
for naam in "${HARNASSEN[@]}"; do
    if [[ $(cat "$werk/$naam.rc") == 0 ]]; then uitkomst=goed; else uitkomst="FOUT (zie $MAP/logs/$naam.log)"; fout=1; fi
    log="$MAP/logs/$naam.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    snelheid=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    printf '%-13s %12s %9s  %s\n' "$naam" "${runs:--}" "${snelheid:--}" "$uitkomst"
done
if ((fout)); then
    for naam in "${HARNASSEN[@]}"; do
        grep -q -E "^(==[0-9]+==ERROR|eis geschonden|SUMMARY)|deadly signal|timeout" "$MAP/logs/$naam.log" &&
            { echo "== $naam =="; grep -E -A3 "ERROR|eis geschonden|SUMMARY|runtime error|Test unit written" "$MAP/logs/$naam.log" | head -40; }
    done
fi
exit $fout
