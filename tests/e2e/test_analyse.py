"""--analyse from the command line: no display and no audio device needed,
the exit statuses, the report, and a progress bar only on a terminal."""
import json
import math
import os
import pty
import struct
import subprocess
import sys
import tempfile
import wave

from venster_steun import einde, verwacht

PROGRAMMA = sys.argv[1]
map_ = tempfile.mkdtemp(prefix="korvel-analyse-")
# Nothing to show on: no X display, no Wayland, no platform asked for.
omgeving = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def toon(naam, dbfs, seconden=4, sr=48000):
    pad = os.path.join(map_, naam)
    a = 10 ** (dbfs / 20) * 32767
    with wave.open(pad, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(b"".join(struct.pack("<hh", *(2 * [round(a * math.sin(2 * math.pi * 1000 * n / sr))]))
                               for n in range(int(seconden * sr))))
    return pad


def draai(*args):
    return subprocess.run([PROGRAMMA, *args], capture_output=True, text=True, timeout=60, env=omgeving, cwd=map_)


goed = toon("goed.wav", -23)
luid = toon("luid.wav", -14)

r = draai("--analyse", goed, "--target", "ebu", "--report")
verwacht(r.returncode == 0, f"a file that meets its target: status {r.returncode}: {r.stderr!r}")
verwacht("goed.wav" in r.stdout and "voldoet" in r.stdout, f"the table: {r.stdout!r}")
verwacht(os.path.exists(os.path.join(map_, "goed.wav-rapport.png")), "no report in the working folder")
verwacht("[" not in r.stderr, f"a progress bar on a pipe: {r.stderr!r}")

r = draai("--analyse", goed, luid, "--target", "streaming", "--json", "-j", "2")
verwacht(r.returncode == 3, f"a file that misses its target: status {r.returncode}")
uitslag = json.loads(r.stdout)
verwacht([b["voldoet"] for b in uitslag["bestanden"]] == [False, True], f"verdicts: {r.stdout}")

r = draai("--analyse", goed, os.path.join(map_, "weg.wav"))
verwacht(r.returncode == 1, f"a file that is not there: status {r.returncode}")
verwacht("weg.wav: bestaat niet" in r.stderr, f"the message: {r.stderr!r}")

for args in (["--json"], ["--target", "ebu"], ["--analyse"], ["--analyse", goed, "--target", "r128"],
             ["--analyse", goed, "-j", "0"], ["--analyse", goed, "--report=1"], ["--analyse", goed, "--list"]):
    r = draai(*args)
    verwacht(r.returncode == 2, f"{args}: status {r.returncode}, expected 2")
    verwacht(r.stderr.startswith("fout: "), f"{args}: no Dutch error: {r.stderr[:200]!r}")

# On a terminal, a progress bar on standard error, gone at the end.
pid, fd = pty.fork()
if pid == 0:
    os.chdir(map_)
    os.execve(PROGRAMMA, [PROGRAMMA, "--analyse", goed, "--target", "ebu"], omgeving)
gezien = b""
while True:
    try:
        stuk = os.read(fd, 4096)
    except OSError:
        break
    if not stuk:
        break
    gezien += stuk
_, status = os.waitpid(pid, 0)
verwacht(os.waitstatus_to_exitcode(status) == 0, f"on a terminal: status {status}")
verwacht(b"0 van 1 klaar" in gezien, f"no progress bar: {gezien[:300]!r}")
einde()
