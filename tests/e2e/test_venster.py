"""The window as a user gets it: title, size and minimum size, and a close
request from the window system that ends the program with status 0."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from venster_steun import einde, scherm, sluit_netjes, verwacht, zoek_venster, fouten

PROGRAMMA = sys.argv[1]

x = scherm()
with tempfile.TemporaryDirectory() as map:
    # A copy of its own, so the settings file it writes at close lands here.
    programma = os.path.join(map, "korvel-meter")
    shutil.copy(PROGRAMMA, programma)
    proces = subprocess.Popen([programma], cwd=map, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        venster = zoek_venster(x, proces)
        if venster is None:
            fouten.append("no window titled Korvel-meter appeared")
        else:
            time.sleep(0.5)
            g = venster.get_geometry()
            verwacht((g.width, g.height) == (1200, 270), f"window size {g.width}x{g.height}, expected 1200x270")
            hints = venster.get_wm_normal_hints()
            verwacht((hints.min_width, hints.min_height) == (700, 250),
                     f"minimum size {hints.min_width}x{hints.min_height}, expected 700x250")

            verwijder = x.intern_atom("WM_DELETE_WINDOW")
            verwacht(verwijder in (venster.get_wm_protocols() or []), "window does not take WM_DELETE_WINDOW")
            sluit_netjes(x, venster)
            try:
                status = proces.wait(timeout=5)
                verwacht(status == 0, f"exit status {status} after the close request")
            except subprocess.TimeoutExpired:
                fouten.append("still running 5 s after the close request")
    finally:
        if proces.poll() is None:
            proces.kill()
            proces.wait()

einde()
