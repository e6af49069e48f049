"""The silence that keeps a loopback capture's endpoint playing, on Windows
code paths under Wine, seen from the tests' PipeWire, where Wine's audio
driver plays every WASAPI output stream as a stream of its own:
  - the silence for the default output's loopback device plays on the
    default sink while it is held, and is gone once it is closed;
  - the meter's open under --loopback plays it too, and ends it again: this
    Wine refuses loopback captures (AUDCLNT_E_WRONG_ENDPOINT_TYPE), and the
    silence never outlives the capture it was opened for.
Where the capture does open (not under this Wine), the silence plays on with it.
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

# The meter's own open. PortAudio and Wine open and close short streams of
# their own while they probe the devices, one after the other; the silence
# is the stream that plays across the capture's attempt on its endpoint (a
# stream that opens and closes while it plays), and it ends with the open.
class Gebeurtenissen:
    def __init__(self):
        self.proces = subprocess.Popen(["pactl", "subscribe"], stdout=subprocess.PIPE, text=True)
        self.regels = []
        threading.Thread(target=self._lees, daemon=True).start()
        # Running: a client of its own, come and gone, has been told.
        verwacht(wacht_tot(lambda: pactl("stat") is not None and any("on client" in r for r in self.regels)),
                 "the sound server tells no events")

    def _lees(self):
        for regel in self.proces.stdout:
            self.regels.append(regel.strip())

    def stromen(self):
        """Each stream's first and last event as [begin, end], end None while it plays."""
        tijden = {}
        for i, regel in enumerate(list(self.regels)):
            m = re.match(r"Event '(new|remove)' on (sink-input|source-output) #(\d+)", regel)
            if m and m[1] == "new":
                tijden[m[2] + m[3]] = [i, None]
            elif m and m[2] + m[3] in tijden:
                tijden[m[2] + m[3]][1] = i
        return tijden

    def stop(self):
        self.proces.terminate()
        self.proces.wait(timeout=30)


def omvat_een_ander(stromen):
    """A sink-input that plays while another stream opens and closes."""
    return any(naam.startswith("sink-input") and b < b2 and e2 < e
               for naam, (b, e) in stromen.items() if e is not None
               for naam2, (b2, e2) in stromen.items() if naam2 != naam and e2 is not None)


gebeurtenissen = Gebeurtenissen()
meter = subprocess.Popen([WINE, PROEF, "meter"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
try:
    status = meter.stdout.readline().strip()
    verwacht(status.startswith("ingang mislukt: ") or status.endswith(", meet de uitgang"), status)
    # The program still runs: what plays now is what the open left playing.
    if status.startswith("ingang mislukt: "):
        klaar = wacht_tot(lambda: omvat_een_ander(gebeurtenissen.stromen())
                          and all(e is not None for _, e in gebeurtenissen.stromen().values()))
    else:
        klaar = wacht_tot(lambda: any(naam.startswith("sink-input") and e is None
                                      for naam, (_, e) in gebeurtenissen.stromen().items()))
finally:
    meter.stdin.close()
    meter.wait(timeout=60)
    gebeurtenissen.stop()
verwacht(klaar, f"{status}: the silence did not play across the capture's attempt, or outlived it:\n"
         + "\n".join(gebeurtenissen.regels))
einde()
