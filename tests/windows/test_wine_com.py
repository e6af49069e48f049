"""korvel-meter.com under Wine, as cmd runs it for "korvel-meter": the exe's
exit status handed over (3 for a file that misses its target), its output
in UTF-8 behind one byte order mark when it goes to a pipe or a new file,
none when it is appended to a file, and a run without a window that taskkill
(without /F) ends cleanly: its last status line, the log's last line and the
report. Its input is the tests' PipeWire, which Wine's audio driver reaches.
Arguments: the program folder of the build, the tests' PipeWire folder, ffmpeg."""
import glob
import json
import os
import pty
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from venster_steun import einde, verwacht  # noqa: E402
from wine_steun import WINE, eigen_wine_sessie, kopieer_programmamap, wine  # noqa: E402

BOUWMAP, PIPEWIRE, FFMPEG = sys.argv[1], sys.argv[2], sys.argv[3]
os.environ.update(XDG_RUNTIME_DIR=PIPEWIRE, DBUS_SESSION_BUS_ADDRESS=f"unix:path={PIPEWIRE}/bus")
for naam in ("PULSE_SERVER", "PULSE_SOURCE", "PULSE_SINK", "PIPEWIRE_REMOTE"):
    os.environ.pop(naam, None)
BOM = b"\xef\xbb\xbf"
# Letters outside every ANSI and OEM code page, in the file's name.
BESTAND = "toon-Ω-łódź.flac"


def cmd(regel, map, **opties):
    """The line as cmd /c runs it in the program folder."""
    return wine("cmd", "/c", regel, cwd=map, **opties)


def lees(pad):
    with open(pad, "rb") as f:
        return f.read()


def wacht_op(voorwaarde, seconden):
    """Polls a condition of the run's own output; the bound only ends a hung run."""
    einde_tijd = time.monotonic() + seconden
    while time.monotonic() < einde_tijd:
        if voorwaarde():
            return True
        time.sleep(0.2)
    return False


eigen_wine_sessie()
with tempfile.TemporaryDirectory() as map:
    kopieer_programmamap(BOUWMAP, map)
    # -23 LUFS: a 1 kHz stereo sine at -23 dBFS (ffmpeg's sine is at 1/8, its mono goes to stereo at -3.01 dB).
    subprocess.run([FFMPEG, "-v", "error", "-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000:duration=5",
                    "-af", "volume=-1.93dB,aformat=channel_layouts=stereo", "-c:a", "flac",
                    os.path.join(map, BESTAND)], check=True)

    # The exe's status and JSON through cmd's "korvel-meter", which finds the .com first.
    uit = cmd(f"korvel-meter --json --target podcast --analyse {BESTAND}", map)
    verwacht(uit.returncode == 3, f"--analyse, target missed: status {uit.returncode}, not 3: {uit.stderr!r}")
    verwacht(uit.stdout.startswith(BOM) and not uit.stdout[3:].startswith(BOM),
             f"the piped JSON does not start with one byte order mark: {uit.stdout[:16]!r}")
    try:
        j = json.loads(uit.stdout[3:].decode("utf-8"))
        b = j["bestanden"][0]
        verwacht(b["bestand"].endswith(BESTAND), f"the file's name is not whole in UTF-8: {b['bestand']!r}")
        verwacht(abs(b["i_lufs"] + 23.0) < 0.1, f"I {b['i_lufs']}, not -23")
    except (ValueError, KeyError, IndexError, UnicodeDecodeError) as e:
        verwacht(False, f"no JSON from the .com: {e}: {uit.stdout[:200]!r}")

    for args, status, tekst in ((["--help"], 0, b"Gebruik"), (["--onzin"], 2, b"onverwacht")):
        uit = wine(os.path.join(map, "korvel-meter.com"), *args, cwd=map)
        verwacht(uit.returncode == status, f"{args}: status {uit.returncode}, not {status}")
        verwacht(tekst in uit.stdout + uit.stderr, f"{args}: {tekst!r} not in the output")

    # To a console as Unicode, without a mark: Wine's console on a terminal of the test's own.
    pid, pty_fd = pty.fork()
    if pid == 0:
        os.chdir(map)
        os.environ["LANG"] = "C.UTF-8"
        os.execv(WINE, [WINE, "korvel-meter.com", "--analyse", BESTAND])
    scherm = b""
    while True:
        try:
            stuk = os.read(pty_fd, 4096)
        except OSError:
            break
        if not stuk:
            break
        scherm += stuk
    _, pty_status = os.waitpid(pid, 0)
    verwacht(os.waitstatus_to_exitcode(pty_status) == 0, f"--analyse on a console: status {pty_status}")
    verwacht(BESTAND.encode() in scherm and BOM not in scherm, f"the console's text: {scherm[-300:]!r}")

    # A new file gets the mark once, also with standard error in it (2>&1);
    # a file appended to gets none.
    uit = cmd(f"korvel-meter --analyse {BESTAND} ontbreekt.wav > beide.txt 2>&1", map)
    beide = lees(os.path.join(map, "beide.txt"))
    verwacht(beide.startswith(BOM) and beide.count(BOM) == 1, f"2>&1: not one mark at the start: {beide[:40]!r}")
    verwacht(b"ontbreekt.wav" in beide and "łódź".encode() in beide, f"2>&1: not both streams: {beide!r}")
    with open(os.path.join(map, "erbij.txt"), "wb") as f:
        f.write(b"eerder\r\n")
    cmd("korvel-meter --help >> erbij.txt", map)
    erbij = lees(os.path.join(map, "erbij.txt"))
    verwacht(erbij.startswith(b"eerder\r\n") and b"Gebruik" in erbij and BOM not in erbij, f">>: {erbij[:40]!r}")

    # A run without a window, ended by taskkill as a user or a task would end it.
    log = os.path.join(map, "meter.csv")
    run = subprocess.Popen([WINE, os.path.join(map, "korvel-meter.com"), "--headless", "--loudness", "--log", "meter.csv"],
                           cwd=map, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        verwacht(wacht_op(lambda: os.path.exists(log) and lees(log).count(b"\n") >= 2, 60),
                 "the headless run wrote no log line")
        kill = wine("taskkill", "/im", "korvel-meter.exe", cwd=map)
        verwacht(kill.returncode == 0, f"taskkill: status {kill.returncode}: {kill.stdout!r} {kill.stderr!r}")
        stdout, stderr = run.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        run.kill()
        stdout, stderr = run.communicate()
        verwacht(False, "the headless run did not end on taskkill")
    verwacht(run.returncode == 0, f"headless after taskkill: status {run.returncode}: {stderr!r}")
    regels = stdout.decode("utf-8", errors="replace").lstrip("\ufeff").splitlines()
    verwacht(any("actief" in r for r in regels) and regels[-1:] and "rapport geschreven" in regels[-1],
             f"not the active input's status line and the report's as the last: {regels!r}")
    verwacht(len(glob.glob(os.path.join(map, "*rapport*.png"))) == 1,
             f"no report beside the log: {sorted(os.listdir(map))}")
    print("\n".join(regels))
    csv = lees(log).decode("utf-8").splitlines()
    print(csv[0], csv[-1], sep="\n")
einde()
