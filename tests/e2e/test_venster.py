"""The window as a user gets it: title, size and minimum size, and a close
request from the window system that ends the program with status 0."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

PROGRAMMA = sys.argv[1]
TITEL = "Korvel-meter"
fouten = []


def verwacht(voorwaarde, tekst):
    if not voorwaarde:
        fouten.append(tekst)


def zoek_venster(scherm, proces, wachttijd=20.0):
    eind = time.monotonic() + wachttijd
    while time.monotonic() < eind:
        if proces.poll() is not None:
            return None
        for w in scherm.screen().root.query_tree().children:
            try:
                if w.get_wm_name() == TITEL and w.get_attributes().map_state == X.IsViewable:
                    return w
            except Exception:
                continue
        time.sleep(0.1)
    return None


scherm = display.Display()
with tempfile.TemporaryDirectory() as map:
    # A copy of its own, so the settings file it writes at close lands here.
    programma = os.path.join(map, "korvel-meter")
    shutil.copy(PROGRAMMA, programma)
    proces = subprocess.Popen([programma], cwd=map, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        venster = zoek_venster(scherm, proces)
        if venster is None:
            fouten.append("no window titled Korvel-meter appeared")
        else:
            time.sleep(0.5)
            g = venster.get_geometry()
            verwacht((g.width, g.height) == (1200, 270), f"window size {g.width}x{g.height}, expected 1200x270")
            hints = venster.get_wm_normal_hints()
            verwacht((hints.min_width, hints.min_height) == (700, 250),
                     f"minimum size {hints.min_width}x{hints.min_height}, expected 700x250")

            protocols = scherm.intern_atom("WM_PROTOCOLS")
            verwijder = scherm.intern_atom("WM_DELETE_WINDOW")
            verwacht(verwijder in (venster.get_wm_protocols() or []), "window does not take WM_DELETE_WINDOW")
            bericht = protocol.event.ClientMessage(window=venster, client_type=protocols,
                                                   data=(32, [verwijder, X.CurrentTime, 0, 0, 0]))
            venster.send_event(bericht, event_mask=X.NoEventMask)
            scherm.flush()
            try:
                status = proces.wait(timeout=5)
                verwacht(status == 0, f"exit status {status} after the close request")
            except subprocess.TimeoutExpired:
                fouten.append("still running 5 s after the close request")
    finally:
        if proces.poll() is None:
            proces.kill()
            proces.wait()

for f in fouten:
    print("FOUT:", f)
sys.exit(1 if fouten else 0)
