"""The settings file survives a kill at any moment of the close: SIGKILL at
random moments around a real close request (WM_DELETE_WINDOW) always leaves
the old file or the complete new one, byte for byte, never a part of either.

KORVEL_AFBREKEN_HERHALINGEN sets the number of kills (default 20);
KORVEL_AFBREKEN_ZAAD the random seed (default: from the clock, printed)."""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from venster_steun import (INSTELLINGEN, einde, fouten, instellingen_pad, lees_instellingen, schrijf_instellingen,
                           scherm, sluit_netjes, verwacht, zoek_venster)

PROGRAMMA = sys.argv[1]
HERHALINGEN = int(os.environ.get("KORVEL_AFBREKEN_HERHALINGEN", "20"))
ZAAD = int(os.environ.get("KORVEL_AFBREKEN_ZAAD", str(time.time_ns())))
SCHERM = scherm()

# Not in the program's own form and longer than what it writes, so that the
# new content, any mix of the two and a new file cut short all differ from it.
OUD = (b'{"schaal": "Radio", "ballistiek": "vu", "venster": "1000x300",\n'
       b' "ingang": "een ingang die niet bestaat", "opvulling": "' + b"o" * 200 + b'"}\n')


def start(map):
    proces = subprocess.Popen([os.path.join(map, "korvel-meter")], cwd=map,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    venster = zoek_venster(SCHERM, proces)
    if venster is None:
        proces.kill()
        proces.wait()
        fouten.append("no window appeared")
    return proces, venster


with tempfile.TemporaryDirectory() as map:
    shutil.copy(PROGRAMMA, os.path.join(map, "korvel-meter"))
    pad = instellingen_pad(map)

    # A clean close gives the new content and the moment, after the close
    # request, when the new file takes the old one's place (a new inode).
    schrijf_instellingen(map, OUD)
    proces, venster = start(map)
    if venster is None:
        einde()
    oude_inode = os.stat(pad).st_ino
    begin = time.monotonic()
    sluit_netjes(SCHERM, venster)
    schrijfmoment = None
    while proces.poll() is None and schrijfmoment is None:
        if os.stat(pad).st_ino != oude_inode:
            schrijfmoment = time.monotonic() - begin
        time.sleep(0.0005)
    proces.wait(timeout=20)
    if schrijfmoment is None:
        schrijfmoment = time.monotonic() - begin
    NIEUW = lees_instellingen(map)
    verwacht(NIEUW != OUD and NIEUW.startswith(b"{\n") and b'"venster": "1000x300"' in NIEUW,
             f"a clean close wrote {NIEUW!r}")
    # The audio layer starts while the window is up. A close before it has
    # answered keeps the saved input; one after it saves the list's entry
    # ("geen ingang gevonden" on a machine without inputs). Either is a whole
    # new file.
    NIEUWE = {re.sub(rb'"ingang": "[^"]*"', b'"ingang": "' + ingang + b'"', NIEUW)
              for ingang in (b"een ingang die niet bestaat", b"geen ingang gevonden")} | {NIEUW}

    # The moment of the write varies from run to run with the machine's load:
    # each kill lands near the present estimate, which moves later after a kill
    # that came too early (old file) and earlier after one that came too late,
    # so the kills gather where the file is being replaced.
    rng = random.Random(ZAAD)
    schatting = schrijfmoment
    gezien = {"oud": 0, "nieuw": 0}
    for i in range(HERHALINGEN):
        schrijf_instellingen(map, OUD)
        proces, venster = start(map)
        if venster is None:
            break
        wachttijd = schatting * rng.uniform(0.5, 1.5)
        sluit_netjes(SCHERM, venster)
        time.sleep(wachttijd)
        proces.send_signal(signal.SIGKILL)
        proces.wait()
        inhoud = lees_instellingen(map)
        if inhoud == OUD:
            gezien["oud"] += 1
            schatting *= 1.3
        elif inhoud in NIEUWE:
            gezien["nieuw"] += 1
            schatting /= 1.3
        else:
            fouten.append(f"kill {i} after {wachttijd * 1000:.1f} ms left {inhoud!r}")
    overig = sorted(n for n in os.listdir(map) if n not in ("korvel-meter", INSTELLINGEN))
    print(f"seed {ZAAD}: new file in place {schrijfmoment * 1000:.1f} ms after a clean close request, "
          f"last estimate {schatting * 1000:.1f} ms; {HERHALINGEN} kills left the old file "
          f"{gezien['oud']} times and the new one {gezien['nieuw']} times; other files left: {len(overig)}")

einde()
