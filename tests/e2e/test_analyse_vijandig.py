"""--analyse of the built program against input that is meant to break it:
- a settings file that cannot be read as settings: the batch runs on the
  defaults, the file is kept as it is and beside it as .kapot, and standard
  error names its line and why;
- file names that are not valid UTF-8 or hold control characters, with
  --report and --log: every file is measured, the log and the reports are
  written under the names as given, and what is printed shows the names
  escaped, valid UTF-8 with nothing a terminal would act on;
- a FIFO among the files: refused with its row at once, the others measured;
- headers that give 0 channels or 0 Hz, and float samples at 3e38, infinity
  or NaN: refused, each with its cause."""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

from venster_steun import INSTELLINGEN, einde, verwacht

PROGRAMMA = sys.argv[1]
map_ = tempfile.mkdtemp(prefix="korvel-analyse-v-")
shutil.copy(PROGRAMMA, os.path.join(map_, "korvel-meter"))
omgeving = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def pad(naam):
    return os.path.join(os.fsencode(map_), os.fsencode(naam))


def toon(naam, seconden=3, sr=48000):
    a = 10 ** (-23 / 20) * 32767
    with open(pad(naam), "wb") as f, wave.open(f, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(b"".join(struct.pack("<hh", *(2 * [round(a * math.sin(2 * math.pi * 1000 * n / sr))]))
                               for n in range(int(seconden * sr))))
    return pad(naam)


def float_wav(naam, monster, sr=48000, frames=48000):
    """A two-channel float WAV of 0.1 throughout, with `monster` at frame 30000."""
    data = bytearray(struct.pack("<ff", 0.1, 0.1) * frames)
    struct.pack_into("<f", data, 30000 * 8, monster)
    kop = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 3, 2, sr, sr * 8, 8,
                      32, b"data", len(data))
    with open(pad(naam), "wb") as f:
        f.write(kop + data)
    return pad(naam)


def draai(*args, tijd=60):
    return subprocess.run([os.path.join(map_, "korvel-meter"), *args], capture_output=True, timeout=tijd,
                          env=omgeving, cwd=map_)


goed = toon("goed.wav")
instellingen = os.path.join(map_, INSTELLINGEN)
kapot = instellingen + ".kapot"

# A settings file that cannot be read: the batch runs, the file stays.
for inhoud, reden in (
        (b'{\n  "schaal": "Radio",\n}', "regel 3: geen geldige JSON"),
        (b'\xef\xbb\xbf{"schaal": "Radio"}', "regel 1: begint met een byte-order mark (BOM)"),
        (b'{\n"stilte_drempel": NaN}', "regel 2: geen geldige JSON"),
        (b'{\n\n"doel": 1e999}', "regel 3: getal te groot"),
        (b'{"ingang": "\xff\xfe"}', "regel 1: geen geldige UTF-8"),
        (b"", "regel 1: onverwacht einde"),
        (b'["schaal", "Radio"]', "regel 1: geen JSON-object"),
        (b'{\n"stilte_drempel": ' + b"[" * 100000, "regel 2: dieper dan 64 niveaus")):
    with open(instellingen, "wb") as f:
        f.write(inhoud)
    if os.path.exists(kapot):
        os.remove(kapot)
    r = draai("--analyse", goed)
    gezegd = r.stderr.decode("utf-8", "replace")
    verwacht(r.returncode == 0 and b"goed.wav" in r.stdout, f"{reden}: status {r.returncode}: {gezegd!r}")
    verwacht(f"{INSTELLINGEN}: onbruikbaar ({reden}), bewaard als {INSTELLINGEN}.kapot; de standaardwaarden gelden"
             in gezegd, f"{reden}: standard error {gezegd!r}")
    with open(instellingen, "rb") as f:
        verwacht(f.read() == inhoud, f"{reden}: the settings file changed")
    verwacht(os.path.exists(kapot) and open(kapot, "rb").read() == inhoud, f"{reden}: no .kapot copy")
os.remove(instellingen)
os.remove(kapot)

# Names as bytes: one that is not UTF-8, one with a terminal's escape and a
# tab, one with a line break. The log's name is not UTF-8 either.
namen = [b"caf\xe9.wav", b"rood\x1b[31m\tx.wav", b"twee\nregels.wav"]
for naam in namen:
    shutil.copy(goed, pad(naam))
log = pad(b"log-\xff.csv")
r = draai("--analyse", *[pad(n) for n in namen], "--report", "--log", log, "--target", "ebu")
verwacht(r.returncode == 0, f"names as bytes: status {r.returncode}: {r.stderr!r}")
uit = r.stdout + r.stderr
verwacht(b"\x1b" not in uit and b"\t" not in uit, f"a control character reached the terminal: {uit!r}")
try:
    uit.decode("utf-8")
except UnicodeDecodeError:
    verwacht(False, f"the output is not UTF-8: {uit!r}")
for getoond in (b"caf\\xE9.wav", b"rood\\x1B[31m\\x09x.wav", b"twee\\x0Aregels.wav"):
    verwacht(getoond in r.stdout, f"{getoond!r} not in the table: {r.stdout!r}")
verwacht(len(r.stdout.splitlines()) == 3 + len(namen), f"a name split a row: {r.stdout!r}")
for naam in namen:
    eigen_log = pad(b"log-\xff-" + naam + b".csv")
    verwacht(os.path.exists(eigen_log), f"no log {eigen_log!r}")
    verwacht(os.path.exists(pad(b"log-\xff-" + naam + b"-rapport.png")), f"no report for {naam!r}")
j = draai("--analyse", *[pad(n) for n in namen], "--json")
try:
    bestanden = json.loads(j.stdout.decode("utf-8"))["bestanden"]
except (ValueError, KeyError) as e:
    bestanden = []
    verwacht(False, f"--json: {e}: {j.stdout[:300]!r}")
verwacht([os.path.basename(b.get("bestand", "")) for b in bestanden] ==
         ["caf\\xE9.wav", "rood\\x1B[31m\\x09x.wav", "twee\\x0Aregels.wav"],
         f"--json names: {[b.get('bestand') for b in bestanden]}")

# A FIFO among the files: its row, and the others measured; nothing waits
# for a writer (the run's time-out would end the test).
fifo = pad("fifo.wav")
os.mkfifo(fifo)
r = draai("--analyse", goed, fifo, tijd=30)
verwacht(r.returncode == 1, f"a FIFO: status {r.returncode}")
verwacht(b"fifo.wav: geen gewoon bestand (FIFO of apparaat)" in r.stderr, f"a FIFO: {r.stderr!r}")
verwacht(b"goed.wav" in r.stdout and b"voldoet" in r.stdout, f"a FIFO: the other file: {r.stdout!r}")

# Headers and samples that cannot be measured, each with its cause.
with open(goed, "rb") as f:
    wav = bytearray(f.read())
nul_kanalen = bytearray(wav)
struct.pack_into("<H", nul_kanalen, 22, 0)
nul_hz = bytearray(wav)
struct.pack_into("<I", nul_hz, 24, 0)
for naam, inhoud in (("nul_kanalen.wav", nul_kanalen), ("nul_hz.wav", nul_hz)):
    with open(pad(naam), "wb") as f:
        f.write(inhoud)
for naam, oorzaak in (("nul_kanalen.wav", "0 kanalen"), ("nul_hz.wav", "0 Hz"),
                      (float_wav("groot.wav", 3e38), "buiten bereik"),
                      (float_wav("oneindig.wav", math.inf), "geen getal of oneindig"),
                      (float_wav("geen_getal.wav", math.nan), "geen getal of oneindig")):
    naam = os.path.basename(os.fsdecode(naam))
    r = draai("--analyse", pad(naam), "--json")
    verwacht(r.returncode == 1, f"{naam}: status {r.returncode}")
    fout = r.stderr.decode("utf-8", "replace")
    verwacht(naam in fout and oorzaak in fout, f"{naam}: {fout!r}, expected {oorzaak!r}")
    verwacht(b"inf" not in r.stdout.lower() and b"nan" not in r.stdout.lower(), f"{naam}: {r.stdout!r}")
shutil.rmtree(map_)
einde()
