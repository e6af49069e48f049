"""A headless run, as a service runs it, against what its surroundings may do
to it:
- its standard output closed after one line (`| head -1`, a log collector
  that restarts): it goes on measuring and logging, and writes its report
  at the end;
- a log whose name is not valid UTF-8 and holds a control character: the
  log and the report are written under that name, the status lines show it
  escaped;
- a FIFO at the log's path, with and without a reader: refused with a
  status text, the run goes on and ends at once when asked;
- a settings file that cannot be read: the status line and standard error
  name its line, the run goes on, and the file is left as it was."""
import os
import signal
import subprocess
import sys
import tempfile
import time

from venster_steun import INSTELLINGEN, einde, verwacht
from zonder_venster_steun import Meter, jack_server

PROGRAMMA = sys.argv[1]


def regels(pad):
    with open(pad, "rb") as f:
        return f.read().count(b"\r\n")


def rapporten(map_, stam):
    return [n for n in os.listdir(os.fsencode(map_)) if n.startswith(stam + b"-rapport-") and n.endswith(b".png")]


with jack_server(f"korvel-e2e-zv-{os.getpid()}") as jack:
    # Standard output closed after the first line.
    with tempfile.TemporaryDirectory() as map_:
        log = os.path.join(map_, "log.csv")
        lezer, schrijver = os.pipe()
        with Meter(PROGRAMMA, jack, "--loudness", "--log", log, map_=map_, stdout=schrijver) as meter:
            os.close(schrijver)
            with os.fdopen(lezer, "rb") as pijp:
                eerste = pijp.readline()
            verwacht(eerste != b"", "no first line")
            # Now every write to standard output fails; the run must go on.
            eind = time.monotonic() + 20
            while time.monotonic() < eind and not (os.path.exists(log) and regels(log) >= 4):
                time.sleep(0.2)
            verwacht(meter.proces.poll() is None, f"the run ended with its output closed: {meter.proces.returncode}")
            verwacht(os.path.exists(log) and regels(log) >= 4, "the log did not grow with the output closed")
            status = meter.stop()
            verwacht(status == 0, f"output closed: exit status {status}: {meter.fout[-300:]!r}")
            verwacht(len(rapporten(map_, b"log")) == 1, f"output closed: no report: {os.listdir(map_)}")

    # A log whose name is bytes, not text.
    with tempfile.TemporaryDirectory() as map_:
        stam = b"log-\xff\x1b[2J"
        log = os.path.join(os.fsencode(map_), stam + b".csv")
        with Meter(PROGRAMMA, jack, "--loudness", "--log", log, map_=map_) as meter:
            verwacht(meter.wacht_op(b"actief, 2 kanaal(en)"), f"no start: {meter.uit!r} {meter.fout!r}")
            eind = time.monotonic() + 20
            while time.monotonic() < eind and not (os.path.exists(log) and regels(log) >= 3):
                time.sleep(0.2)
            status = meter.stop()
            verwacht(status == 0, f"a log named in bytes: exit status {status}: {meter.fout[-300:]!r}")
            verwacht(os.path.exists(log) and regels(log) >= 3, f"no log: {os.listdir(os.fsencode(map_))}")
            verwacht(len(rapporten(map_, stam)) == 1, f"no report: {os.listdir(os.fsencode(map_))}")
            uit = meter.uit + meter.fout
            verwacht(b"\x1b" not in uit, f"a control character reached the terminal: {uit!r}")
            verwacht(b"log-\\xFF\\x1B[2J-rapport-" in meter.uit, f"the report's name, escaped: {meter.uit!r}")

    # A FIFO at the log's path, without a reader and with one.
    for met_lezer in (False, True):
        with tempfile.TemporaryDirectory() as map_:
            log = os.path.join(map_, "log.csv")
            os.mkfifo(log)
            lezer = os.open(log, os.O_RDONLY | os.O_NONBLOCK) if met_lezer else None
            with Meter(PROGRAMMA, jack, "--log", log, map_=map_) as meter:
                geweigerd = meter.wacht_op(b"log niet te schrijven (geen gewoon bestand (FIFO of apparaat))")
                verwacht(geweigerd, f"FIFO (reader: {met_lezer}): not refused: {meter.uit!r}")
                # The run goes on: a second status line comes, and SIGTERM
                # ends it at once (a blocked open would hold the main loop).
                verwacht(meter.proces.poll() is None, f"FIFO (reader: {met_lezer}): the run ended")
                begin = time.monotonic()
                status = meter.stop(seconden=10)
                verwacht(status == 0, f"FIFO (reader: {met_lezer}): exit status {status} "
                                      f"after {time.monotonic() - begin:.1f} s: {meter.fout[-300:]!r}")
            if lezer is not None:
                verwacht(os.read(lezer, 4096) == b"", "a line reached the FIFO")
                os.close(lezer)

    # A settings file that cannot be read.
    with tempfile.TemporaryDirectory() as map_:
        kapot = b'{\n  "schaal": "Radio",\n  "ballistiek": "vu",\n}'
        instellingen = os.path.join(map_, INSTELLINGEN)
        with open(instellingen, "wb") as f:
            f.write(kapot)
        melding = (f"{INSTELLINGEN}: onbruikbaar (regel 4: geen geldige JSON), bewaard als {INSTELLINGEN}.kapot; "
                   "de standaardwaarden gelden").encode()
        with Meter(PROGRAMMA, jack, map_=map_) as meter:
            verwacht(meter.wacht_op(b"onbruikbaar (regel 4: geen geldige JSON)"),
                     f"a broken settings file: status lines {meter.uit!r}")
            verwacht(meter.wacht_op(b"actief, 2 kanaal(en)"), f"a broken settings file: no start: {meter.uit!r}")
            status = meter.stop()
            verwacht(status == 0, f"a broken settings file: exit status {status}")
            verwacht(melding in meter.fout, f"a broken settings file: standard error {meter.fout!r}")
        with open(instellingen, "rb") as f:
            verwacht(f.read() == kapot, "the settings file was written over")
        with open(instellingen + ".kapot", "rb") as f:
            verwacht(f.read() == kapot, "the .kapot copy differs")
einde()
