"""The Windows program's command line under Wine: the exit statuses (help 0,
a malformed command line 2, --list 0) and a device whose name holds letters
outside every ANSI code page, listed whole by --list in UTF-8. The device is
a null sink of the tests' own PipeWire, which Wine's audio driver reaches.
Arguments: the program folder of the build, the tests' PipeWire folder."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from venster_steun import einde, verwacht  # noqa: E402
from wine_steun import kopieer_programmamap, wine  # noqa: E402

BOUWMAP, PIPEWIRE = sys.argv[1], sys.argv[2]
os.environ.update(XDG_RUNTIME_DIR=PIPEWIRE, DBUS_SESSION_BUS_ADDRESS=f"unix:path={PIPEWIRE}/bus")
for naam in ("PULSE_SERVER", "PULSE_SOURCE", "PULSE_SINK", "PIPEWIRE_REMOTE"):
    os.environ.pop(naam, None)
# No spaces: the sound server's module arguments end a value at a space.
APPARAAT = "Ω-uitgang-łódź-één"

with tempfile.TemporaryDirectory() as map:
    kopieer_programmamap(BOUWMAP, map)
    exe = os.path.join(map, "korvel-meter.exe")
    for args, status, moet_bevatten in (
        (["--help"], 0, "Gebruik"),
        (["--onzin"], 2, "onverwacht"),
        (["--device", "x"], 2, "--device: neemt een sleutel"),
        (["--list=1"], 2, "--list neemt geen waarde"),
    ):
        uit = wine(exe, *args, cwd=map)
        tekst = (uit.stdout + uit.stderr).decode(errors="replace")
        verwacht(uit.returncode == status, f"{args}: status {uit.returncode}, not {status}")
        verwacht(moet_bevatten in tekst, f"{args}: {moet_bevatten!r} not in {tekst!r}")

    module = subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=korvel_letters",
                             f"sink_properties=device.description=\"{APPARAAT}\""],
                            capture_output=True, text=True, check=True).stdout.strip()
    try:
        uit = wine(exe, "--list", cwd=map)
        print(uit.stdout.decode(errors="replace"))
        verwacht(uit.returncode == 0, f"--list: status {uit.returncode}")
        verwacht(APPARAAT.encode() in uit.stdout, "the device's name is not listed whole in UTF-8")
    finally:
        subprocess.run(["pactl", "unload-module", module], check=False)
einde()
