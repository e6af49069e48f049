"""The log survives a kill at any moment: runs with --log on one file, each
ended by SIGKILL at a random moment, leave one header and only whole lines,
each of them in the log's form; a clean close after them adds its lines
below and leaves the loudness report beside the log, and the file is never
cut.

KORVEL_AFBREKEN_ZAAD sets the random seed (default: from the clock, printed)."""
import os
import random
import re
import signal
import sys
import tempfile
import time

from venster_steun import einde, programma_in_eigen_map, scherm, sluit_netjes, verwacht

PROGRAMMA = sys.argv[1]
ZAAD = int(os.environ.get("KORVEL_AFBREKEN_ZAAD", str(time.time_ns())))
SCHERM = scherm()
KOP = b"tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang,weg,luidheid\r\n"
GETAL = rb"(-?\d+\.\d)?"
REGEL = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d" + (rb"," + GETAL) * 2 + rb",[01]?" +
                   (rb"," + GETAL) * 5 + rb",[01]?,(\"([^\"]|\"\")*\"|[^,\"\r\n]*),[01]?,[01]?\r\n")

print("seed", ZAAD)
kans = random.Random(ZAAD)
with tempfile.TemporaryDirectory() as map:
    log = os.path.join(map, "log.csv")
    groottes = []
    for keer in range(6):
        with programma_in_eigen_map(PROGRAMMA, SCHERM, "--loudness", "--silence", "2", "--log", log) as (proces,
                                                                                                           venster):
            if venster is None:
                verwacht(False, "no window appeared")
                break
            time.sleep(kans.uniform(1.0, 2.5))
            if keer < 5:
                proces.send_signal(signal.SIGKILL)
            else:
                sluit_netjes(SCHERM, venster)
            proces.wait(timeout=20)
        with open(log, "rb") as f:
            inhoud = f.read()
        groottes.append(len(inhoud))
        verwacht(inhoud.startswith(KOP) and inhoud.count(b"tijd,") == 1, f"run {keer + 1}: one header, at the top")
        rest = inhoud[len(KOP):]
        pos = 0
        while pos < len(rest):
            m = REGEL.match(rest, pos)
            if not verwacht(m is not None, f"run {keer + 1}: not a whole line at byte {pos}: {rest[pos:pos + 120]!r}"):
                break
            pos = m.end()
    verwacht(groottes == sorted(groottes) and len(set(groottes)) == len(groottes),
             f"every run adds to the log, none cuts it: {groottes}")
    rapporten = [n for n in os.listdir(map) if n.startswith("log-rapport-") and n.endswith(".png")]
    verwacht(len(rapporten) == 1, f"the clean close leaves one report beside the log: {os.listdir(map)}")
    if rapporten:
        with open(os.path.join(map, rapporten[0]), "rb") as f:
            verwacht(f.read(8) == b"\x89PNG\r\n\x1a\n", "the report is a PNG")
einde()
