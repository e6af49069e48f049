"""The settings file end to end: written at a real close request, used at the
next start; and the extra scales file's failure line before --list."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from venster_steun import (einde, fouten, instellingen_pad, lees_instellingen, schrijf_instellingen, scherm,
                           sluit_netjes, verwacht, zoek_venster)

PROGRAMMA = sys.argv[1]
SCHERM = scherm()


def draai(map, *args, bij_venster=None):
    """Starts the program copy in `map`, calls bij_venster(scherm, venster),
    closes it with WM_DELETE_WINDOW and returns its exit status."""
    proces = subprocess.Popen([os.path.join(map, "korvel-meter"), *args], cwd=map,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    scherm = SCHERM
    try:
        venster = zoek_venster(scherm, proces)
        if venster is None:
            fouten.append(f"{args}: no window appeared")
            return None
        time.sleep(0.5)
        if bij_venster:
            bij_venster(scherm, venster)
        sluit_netjes(scherm, venster)
        return proces.wait(timeout=20)
    finally:
        if proces.poll() is None:
            proces.kill()
            proces.wait()


def verwachte_tekst(ingang, schaal, ballistiek, venster):
    regels = [f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in
              (("ingang", ingang), ("schaal", schaal), ("ballistiek", ballistiek), ("venster", venster))]
    return "{\n" + ",\n".join(regels) + "\n}"


with tempfile.TemporaryDirectory() as map:
    shutil.copy(PROGRAMMA, os.path.join(map, "korvel-meter"))
    instellingen = instellingen_pad(map)

    # Listing the devices builds no window and leaves the settings alone; a
    # broken extra scales file is reported before anything else.
    with open(os.path.join(map, "schalen.json"), "w") as f:
        f.write('{"kapot": ')
    lijst = subprocess.run([os.path.join(map, "korvel-meter"), "--list"], capture_output=True, text=True,
                           timeout=30, cwd=map)
    eerste = lijst.stdout.splitlines()[0] if lijst.stdout else ""
    verwacht(eerste.startswith("schalen.json overgeslagen: ") and eerste.endswith("schalen.json: regel 1: onverwacht einde"),
             f"--list: first line {eerste!r}")
    verwacht(not os.path.exists(instellingen), "--list touched the settings file")
    os.remove(os.path.join(map, "schalen.json"))

    # First run: a saved size with a position, the scale from the command line.
    schrijf_instellingen(map, '{"venster": "1000x300+20+40", "ballistiek": "vu", "ander": true}')
    maten = []

    def meet(scherm, venster):
        g = venster.get_geometry()
        maten.append((g.width, g.height))

    status = draai(map, "--scale", "Radio", bij_venster=meet)
    verwacht(status == 0, f"first run: exit status {status}")
    verwacht(maten == [(1000, 300)], f"first run: window size {maten}, expected 1000x300")
    tekst = lees_instellingen(map).decode("ascii")
    ingang = json.loads(tekst).get("ingang")
    verwacht(isinstance(ingang, str), f"first run: ingang {ingang!r}")
    verwacht(tekst == verwachte_tekst(ingang, "Radio", "vu", "1000x300"), f"first run wrote {tekst!r}")

    # Second run without options: the saved scale is used and the size restored;
    # a new size reaches the file at close.
    maten.clear()

    def meet_en_verklein(scherm, venster):
        meet(scherm, venster)
        venster.configure(width=900, height=280)
        scherm.sync()
        time.sleep(0.5)

    status = draai(map, bij_venster=meet_en_verklein)
    verwacht(status == 0, f"second run: exit status {status}")
    verwacht(maten == [(1000, 300)], f"second run: window size {maten}, expected 1000x300")
    tekst = lees_instellingen(map).decode("ascii")
    # The input list is filled once the audio layer has started, while the
    # window is up: a run closed before that keeps the saved input, one closed
    # after it saves the list's entry.
    ingang_nu = json.loads(tekst).get("ingang")
    verwacht(ingang_nu in (ingang, "geen ingang gevonden"), f"second run: ingang {ingang_nu!r}")
    verwacht(tekst == verwachte_tekst(ingang_nu, "Radio", "vu", "900x280"), f"second run wrote {tekst!r}")

einde()
