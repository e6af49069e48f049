"""The silence that keeps a loopback capture's endpoint playing, on Windows
code paths under Wine, seen from the tests' PipeWire, where Wine's audio
driver plays every WASAPI output stream as a stream of its own:
  - the silence for the default output's loopback device plays on the
    default sink while it is held, and is gone once it is closed;
  - the meter's open under --loopback plays it too, and ends it again: this
    Wine refuses loopback captures (AUDCLNT_E_WRONG_ENDPOINT_TYPE), and the
    silence never outlives the capture it was opened for.
Arguments: the stille_uitgang_proef program, the tests' PipeWire folder."""
import json
import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from venster_steun import einde, verwacht  # noqa: E402
from wine_steun import WINE  # noqa: E402

PROEF, PIPEWIRE = sys.argv[1], sys.argv[2]
os.environ.update(XDG_RUNTIME_DIR=PIPEWIRE, DBUS_SESSION_BUS_ADDRESS=f"unix:path={PIPEWIRE}/bus",
                  QT_QPA_PLATFORM="offscreen")
for naam in ("PULSE_SERVER", "PULSE_SOURCE", "PULSE_SINK", "PIPEWIRE_REMOTE", "PIPEWIRE_PROPS"):
    os.environ.pop(naam, None)
PROGRAMMA = os.path.basename(PROEF)


def pactl(*args):
    return subprocess.run(["pactl", *args], capture_output=True, text=True, check=True, timeout=30).stdout


def onze_stromen():
    """The sink indexes of the streams the test program plays (Wine names
    them after the program)."""
    stromen = json.loads(pactl("-f", "json", "list", "sink-inputs") or "[]")
    return [s["sink"] for s in stromen
            if s.get("properties", {}).get("application.name") == PROGRAMMA]


def wacht_tot(voorwaarde, seconden=20.0):
    einde_tijd = time.monotonic() + seconden
    while time.monotonic() < einde_tijd:
        if voorwaarde():
            return True
        time.sleep(0.1)
    return voorwaarde()


standaard = pactl("get-default-sink").strip()
sinks = {s["name"]: s["index"] for s in json.loads(pactl("-f", "json", "list", "sinks"))}
verwacht(standaard in sinks, f"default sink {standaard!r} not among {sinks}")

# Held: on the default sink, and gone when closed.
proef = subprocess.Popen([WINE, PROEF, "houd"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
try:
    regel = proef.stdout.readline().strip()
    verwacht(regel.startswith("speelt: "), f"the silence does not play: {regel!r}")
    verwacht(wacht_tot(lambda: onze_stromen() == [sinks.get(standaard)]),
             f"not one stream on the default sink {standaard}: {onze_stromen()}")
    proef.stdin.write("\n")
    proef.stdin.flush()
    verwacht(proef.stdout.readline().strip() == "dicht", "the silence did not close")
    verwacht(wacht_tot(lambda: onze_stromen() == []), f"streams left after the close: {onze_stromen()}")
finally:
    proef.stdin.close()
    proef.wait(timeout=60)

# The meter's own open: the silence comes before the capture is tried and
# goes after it failed. The server's events are read as they come; a sink of
# the test's own, loaded before and unloaded after, marks where they start and end.
class Gebeurtenissen:
    def __init__(self):
        self.proces = subprocess.Popen(["pactl", "subscribe"], stdout=subprocess.PIPE, text=True)
        self.regels = []
        threading.Thread(target=self._lees, daemon=True).start()

    def _lees(self):
        for regel in self.proces.stdout:
            self.regels.append(regel.strip())

    def merk(self, soort):
        """Loads or unloads the marking sink and waits until its event has come."""
        if soort == "new":
            self.module = pactl("load-module", "module-null-sink", "sink_name=korvel_merk").strip()
        else:
            pactl("unload-module", self.module)
        verwacht(wacht_tot(lambda: any(f"'{soort}' on sink #" in r for r in self.regels)),
                 f"no {soort} event of the marking sink: {self.regels}")

    def stop(self):
        self.proces.terminate()
        self.proces.wait(timeout=30)


gebeurtenissen = Gebeurtenissen()
try:
    gebeurtenissen.merk("new")
    uit = subprocess.run([WINE, PROEF, "meter"], capture_output=True, text=True, timeout=120)
    status = uit.stdout.strip()
    verwacht(uit.returncode == 0, f"meter: status {uit.returncode}: {uit.stderr}")
    verwacht(status.startswith("ingang mislukt: ") or status.endswith(", meet de uitgang"), status)
    gebeurtenissen.merk("remove")
finally:
    gebeurtenissen.stop()
regels = "\n".join(gebeurtenissen.regels)
nieuw = re.findall(r"'new' on sink-input #(\d+)", regels)
weg = re.findall(r"'remove' on sink-input #(\d+)", regels)
verwacht(len(nieuw) == 1, f"not one stream played during the open: {regels}")
verwacht(nieuw == weg, f"the stream did not end with the open: {regels}")
einde()
