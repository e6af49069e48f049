#!/usr/bin/env bash
# Korvel-meter's --analyse side by side with the file meters people use:
# ffmpeg's ebur128 filter with true peak, bs1770gain (-it, with true peak),
# loudgain (libebur128, true peak) and ebumeter's ebur128 (no true peak), all
# from Debian's packages, in one run on the same files and on one core
# (taskset), so that none profits from a second one.
#
#   bench/naast_analyse.sh [-m MINUTES] [-n RUNS] [-p PROGRAM] [-b PROGRAM] [-k]
#
#   -m  length of the programme files (default 30)
#   -n  runs per program and file (default 1); the median counts
#   -p  the program (default build/korvel-meter)
#   -b  another build of it, measured in the same run as "voor" (before and
#       after a change)
#   -k  keep the work folder and print its path
#
# The files: stereo 48 kHz 24-bit FLAC and WAV, a 5.1 48 kHz 24-bit WAV, and
# the stereo programme as AAC in M4A and as Ogg Opus, of pink noise with a
# slow swell, made by ffmpeg; and EBU Tech 3341's true-peak
# cases 15 and 16 (a quarter of the rate at -6 dBFS true peak, phase 0 and 45
# degrees), made here. It prints each program's CPU time per file (user + system, on one
# core), our ratio to the fastest peer that reads the true peak, and each
# program's true peak on cases 15 and 16 (expected -6.0, +0.2/-0.4).
#
# Needs (Debian): ffmpeg bs1770gain loudgain ebumeter python3 util-linux (taskset) time.
set -euo pipefail

minuten=30
runs=1
programma=build/korvel-meter
voor=""
bewaar=0
while getopts "m:n:p:b:k" optie; do
    case $optie in
    m) minuten=$OPTARG ;;
    n) runs=$OPTARG ;;
    p) programma=$OPTARG ;;
    b) voor=$(realpath "$OPTARG") ;;
    k) bewaar=1 ;;
    *)
        sed -n '2,24p' "$0" >&2
        exit 2
        ;;
    esac
done
programma=$(realpath "$programma")

for nodig in ffmpeg:ffmpeg bs1770gain:bs1770gain loudgain:loudgain ebur128:ebumeter taskset:util-linux python3:python3 /usr/bin/time:time; do
    if ! command -v "${nodig%%:*}" >/dev/null; then
        echo "missing: ${nodig%%:*} (apt-get install ${nodig##*:})" >&2
        exit 1
    fi
done

werk=$(mktemp -d)
if ((bewaar)); then echo "werkmap: $werk"; else trap 'rm -rf "$werk"' EXIT; fi
cd "$werk"

seconden=$((minuten * 60))
# Pink noise whose level swells by 10 dB over a minute: a range to measure.
bron="anoisesrc=color=pink:sample_rate=48000:amplitude=0.25:seed=7:duration=$seconden,volume='pow(10,(-5+5*sin(2*PI*t/60))/20)':eval=frame"
ffmpeg -v error -f lavfi -i "$bron" -af "aformat=channel_layouts=stereo" -c:a pcm_s24le stereo.wav
ffmpeg -v error -i stereo.wav -c:a flac -sample_fmt s32 stereo.flac
ffmpeg -v error -f lavfi -i "$bron" -af "aformat=channel_layouts=5.1" -c:a pcm_s24le 5.1.wav
# The compressed files a podcast or a stream leaves: AAC in M4A, Opus in Ogg.
ffmpeg -v error -i stereo.wav -c:a aac -b:a 192k stereo.m4a
ffmpeg -v error -i stereo.wav -c:a libopus -b:a 128k stereo.opus
bestanden=(stereo.flac stereo.wav 5.1.wav stereo.m4a stereo.opus)
python3 - <<'PY'
import math, struct, wave
for naam, fase in (("tp15.wav", 0.0), ("tp16.wav", 45.0)):
    with wave.open(naam, "wb") as w:
        w.setnchannels(2); w.setsampwidth(3); w.setframerate(48000)
        a = 0.5 * 8388607
        w.writeframes(b"".join(2 * struct.pack("<i", round(a * math.sin(math.pi / 2 * n + math.radians(fase))))[:3]
                               for n in range(48000 * 5)))
PY
# struct.pack("<i") gives four bytes; the first three are the 24-bit sample.

declare -A opdracht=(
    [korvel]="$programma --analyse BESTAND --json -j 1"
    [ffmpeg]="ffmpeg -nostats -hide_banner -i BESTAND -af ebur128=peak=true -f null -"
    [bs1770gain]="bs1770gain -it BESTAND"
    [loudgain]="loudgain -O -q BESTAND"
    [ebur128]="ebur128 BESTAND"
)
volgorde=(korvel ffmpeg bs1770gain loudgain ebur128)
if [[ -n $voor ]]; then
    opdracht[voor]="$voor --analyse BESTAND --json -j 1"
    volgorde=(voor "${volgorde[@]}")
fi
declare -A opmerking=([ebur128]="geen ware piek; opent geen 5.1" [bs1770gain]="meldt fouten van zijn upsampler op de ware-piekgevallen")

# CPU seconds (user + system) of one run on core 0, its output in uit.txt. CPU time, not
# wall time: on a machine shared with other work the wall time says more of the others.
tijd() {
    local cmd=${opdracht[$1]//BESTAND/$2}
    taskset -c 0 /usr/bin/time -f "%U %S" -o tijd.txt bash -c "$cmd" >uit.txt 2>&1 || true
    # time puts "Command exited with non-zero status N" first when the status is not 0.
    tail -n 1 tijd.txt | awk '{printf "%.2f", $1 + $2}'
}

mediaan() { tr ' ' '\n' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The true peak a program printed, dBTP.
ware_piek() {
    case $1 in
    korvel | voor) python3 -c 'import json,sys; print(json.load(open("uit.txt"))["bestanden"][0]["tp_dbtp"])' ;;
    ffmpeg) sed -n 's/^ *Peak: *\(-\?[0-9.]*\) dBFS.*/\1/p' uit.txt | tail -1 ;;
    bs1770gain) sed -n 's/.*true peak: *\(-\?[0-9.]*\) TPFS.*/\1/p' uit.txt | tail -1 ;;
    loudgain) awk -F'\t' 'NR == 2 {print $5}' uit.txt | sed 's/ dBTP//' ;;
    *) echo "-" ;;
    esac
}

echo "Korvel-meter: $programma; ffmpeg $(dpkg-query -W -f='${Version}' ffmpeg), bs1770gain $(dpkg-query -W -f='${Version}' bs1770gain)," \
    "loudgain $(dpkg-query -W -f='${Version}' loudgain), ebumeter $(dpkg-query -W -f='${Version}' ebumeter); $minuten min, $runs run(s), core 0"
printf '\n%-12s' ""
for b in "${bestanden[@]}"; do printf '%14s' "$b"; done
printf '%10s %10s  %s\n' "TP 15" "TP 16" "opmerking"
declare -A tijden
for p in "${volgorde[@]}"; do
    printf '%-12s' "$p"
    for b in "${bestanden[@]}"; do
        metingen=""
        for ((i = 0; i < runs; i++)); do metingen+="$(tijd "$p" "$b") "; done
        tijden[$p,$b]=$(echo "$metingen" | xargs -n1 | mediaan)
        # A program that cannot read the file stops at once (ebumeter's ebur128 and 5.1).
        if awk -v t="${tijden[$p,$b]}" 'BEGIN {exit !(t < 0.05)}'; then tijden[$p,$b]=-; fi
        printf '%13ss' "${tijden[$p,$b]}"
    done
    tijd "$p" tp15.wav >/dev/null
    tp15=$(ware_piek "$p")
    tijd "$p" tp16.wav >/dev/null
    tp16=$(ware_piek "$p")
    printf '%10s %10s  %s\n' "${tp15:--}" "${tp16:--}" "${opmerking[$p]:-}"
done

# Our time over the fastest peer's that reads the true peak.
eigen=(korvel)
if [[ -n $voor ]]; then eigen=(voor korvel); fi
echo
for k in "${eigen[@]}"; do
    label=verhouding
    if [[ -n $voor ]]; then label="verh. $k"; fi
    printf "%-12s" "$label"
    for b in "${bestanden[@]}"; do
        snelste=$(for p in ffmpeg bs1770gain loudgain; do echo "${tijden[$p,$b]}"; done | sort -g | head -1)
        printf '%14s' "$(awk -v a="${tijden[$k,$b]}" -v b="$snelste" 'BEGIN {printf "%.2f", a / b}')"
    done
    printf '   (Korvel-meter / snelste met ware piek; doel <= 0.33)\n'
done
