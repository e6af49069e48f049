"""The Windows program end to end under Wine: started from a copy of its
program folder, its window appears with its title, size and the executable's
icon, and a real close request writes the settings file there with CR LF line
ends. It prints no warning about its DPI awareness, which Qt sets alone.
Arguments: the program folder of the build; optionally a file for a screenshot."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from venster_steun import einde, pictogram_maten, scherm, sluit_netjes, verwacht, zoek_venster  # noqa: E402
from wine_steun import WINE, instellingen_in_crlf, kopieer_programmamap  # noqa: E402

BOUWMAP = sys.argv[1]
PLAATJE = sys.argv[2] if len(sys.argv) > 2 else None


def schermafdruk(venster, pad):
    g = venster.get_geometry()
    beeld = venster.get_image(0, 0, g.width, g.height, 2, 0xFFFFFFFF)
    # A binary PPM from the 32-bit BGRX pixels; the caller converts it if it likes.
    rgb = bytearray()
    data = beeld.data
    for i in range(0, len(data), 4):
        rgb += bytes((data[i + 2], data[i + 1], data[i]))
    with open(pad, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (g.width, g.height) + bytes(rgb))


SCHERM = scherm()
with tempfile.TemporaryDirectory() as map:
    kopieer_programmamap(BOUWMAP, map)
    # No audio device is needed: without one the meter shows its demo picture.
    # Its error stream a file: the program leaves output that has a place of its own there.
    fouten = open(os.path.join(map, "fouten.txt"), "w+b")
    proces = subprocess.Popen([WINE, os.path.join(map, "korvel-meter.exe")], cwd=map,
                              stdout=subprocess.DEVNULL, stderr=fouten)
    try:
        venster = zoek_venster(SCHERM, proces, wachttijd=60.0)
        verwacht(venster is not None, "no window titled Korvel-meter appeared")
        if venster is not None:
            time.sleep(2.0)
            g = venster.get_geometry()
            verwacht((g.width, g.height) == (1200, 270), f"window is {g.width}x{g.height}, not 1200x270")
            # Windows gives the window the executable's own icon.
            verwacht(pictogram_maten(venster), "the window carries no icon")
            if PLAATJE:
                schermafdruk(venster, PLAATJE)
            sluit_netjes(SCHERM, venster)
            verwacht(proces.wait(timeout=30) == 0, f"exit status {proces.returncode}")
            tekst = instellingen_in_crlf(map)
            if tekst is not None:
                verwacht(tekst.startswith(b"{\r\n") and b'"venster": "1200x270"' in tekst, f"unexpected text: {tekst!r}")
            fouten.seek(0)
            geschreven = fouten.read()
            verwacht(b"dpi" not in geschreven.lower(), f"a DPI warning: {geschreven!r}")
    finally:
        if proces.poll() is None:
            proces.kill()
            proces.wait()
        fouten.close()
einde()
