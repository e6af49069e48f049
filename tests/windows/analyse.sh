#!/bin/sh
# korvel-meter.exe --analyse under Wine on a FLAC and an MP3 made here by
# ffmpeg: a 1 kHz stereo sine at -23 dBFS, which both must read as -23 LUFS
# (the MP3 within 0.3 LU), with status 0 against EBU R128.
#   analyse.sh FFMPEG PROGRAM
set -eu
ffmpeg=$1
programma=$2
map=$(mktemp -d)
trap 'rm -rf "$map"' EXIT
cd "$map"
# ffmpeg's sine has an amplitude of 1/8 (-18.06 dBFS), and its mono goes to stereo at -3.01 dB.
toon="sine=frequency=1000:sample_rate=48000:duration=10"
filter="volume=-1.93dB,aformat=channel_layouts=stereo"
"$ffmpeg" -v error -f lavfi -i "$toon" -af "$filter" -c:a flac toon.flac
"$ffmpeg" -v error -f lavfi -i "$toon" -af "$filter" -c:a libmp3lame -b:a 256k toon.mp3
status=0
/usr/lib/wine/wine64 "$programma" --analyse toon.flac toon.mp3 --target ebu --json >uit.json 2>fout.txt || status=$?
cat uit.json fout.txt
[ "$status" -eq 0 ] || { echo "status $status" >&2; exit 1; }
python3 - <<'PY'
import json, sys
uit = json.load(open("uit.json"))
fouten = []
for b, tolerantie in zip(uit["bestanden"], (0.1, 0.3)):
    if b.get("i_lufs") is None or abs(b["i_lufs"] + 23.0) > tolerantie:
        fouten.append(f"{b['bestand']}: I {b.get('i_lufs')} {b.get('fout', '')}")
if len(uit["bestanden"]) != 2:
    fouten.append("two files expected")
print("\n".join(fouten))
sys.exit(1 if fouten else 0)
PY
