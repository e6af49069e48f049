"""The log survives a kill at any moment: runs with --log on one file, each
ended by SIGKILL at a random moment, leave one header and only whole lines,
each of them in the log's form; a clean close after them adds its lines
below, and the file is never cut.

KORVEL_AFBREKEN_ZAAD sets the random seed (default: from the clock, printed)."""
import os
import random
import re
import signal
import sys
import time

from venster_steun import einde, programma_in_eigen_map, scherm, sluit_netjes, verwacht

PROGRAMMA = sys.argv[1]
ZAAD = int(os.environ.get("KORVEL_AFBREKEN_ZAAD", str(time.time_ns())))
SCHERM = scherm()
KOP = b"tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang\r\n"
GETAL = rb"(-?\d+\.\d)?"
REGEL = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d" + (rb"," + GETAL) * 2 + rb",[01]?" +
                   (rb"," + GETAL) * 5 + rb",[01]?,(\"([^\"]|\"\")*\"|[^,\"\r\n]*)\r\n")

print("seed", ZAAD)
kans = random.Random(ZAAD)
log = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"korvel-log-{os.getpid()}.csv")
try:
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
finally:
    if os.path.exists(log):
        os.remove(log)
einde()
