"""The window as a user gets it: title, size and minimum size, and a close
request from the window system that ends the program with status 0."""
import subprocess
import sys
import time

from venster_steun import einde, fouten, programma_in_eigen_map, scherm, sluit_netjes, verwacht

PROGRAMMA = sys.argv[1]

x = scherm()
with programma_in_eigen_map(PROGRAMMA, x) as (proces, venster):
    if venster is None:
        fouten.append("no window titled Korvel-meter appeared")
    else:
        time.sleep(0.5)
        g = venster.get_geometry()
        verwacht((g.width, g.height) == (1200, 270), f"window size {g.width}x{g.height}, expected 1200x270")
        hints = venster.get_wm_normal_hints()
        verwacht((hints.min_width, hints.min_height) == (1000, 270),
                 f"minimum size {hints.min_width}x{hints.min_height}, expected 1000x270")

        verwijder = x.intern_atom("WM_DELETE_WINDOW")
        verwacht(verwijder in (venster.get_wm_protocols() or []), "window does not take WM_DELETE_WINDOW")
        sluit_netjes(x, venster)
        try:
            status = proces.wait(timeout=5)
            verwacht(status == 0, f"exit status {status} after the close request")
        except subprocess.TimeoutExpired:
            fouten.append("still running 5 s after the close request")

einde()
