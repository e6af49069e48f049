"""Shared steps of the end-to-end tests of a headless run: a private JACK
server with the dummy backend as its input, and the program as a service runs
it, a copy in a folder of its own (its settings file goes there), without any
display, its standard output read as it comes."""
import contextlib
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

STEUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "steun")


@contextlib.contextmanager
def jack_server(naam):
    """A JACK dummy server (2 in, 48000 Hz, paced in real time) named naam."""
    script = os.path.join(STEUN, "jack_server.sh")
    subprocess.run([script, "start", naam], check=True, timeout=60)
    try:
        yield naam
    finally:
        subprocess.run([script, "stop", naam], timeout=60)


def omgeving(jack):
    """The environment of a service: no display, the test's JACK server."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update({"JACK_DEFAULT_SERVER": jack, "JACK_NO_AUDIO_RESERVATION": "1", "JACK_NO_START_SERVER": "1"})
    return env


def piek_geheugen_kb(pid):
    """The process's peak resident memory so far (VmHWM), in kB."""
    with open(f"/proc/{pid}/status") as f:
        for regel in f:
            if regel.startswith("VmHWM:"):
                return int(regel.split()[1])
    raise AssertionError("no VmHWM")


class Meter:
    """A copy of the program in a folder of its own, measuring the JACK
    server's input headless. uit: the standard output so far (bytes); with
    stdout given, standard output goes there instead."""

    def __init__(self, programma, jack, *args, map_=None, stdout=None, extra_omgeving=None):
        self._eigen_map = map_ is None
        self.map = map_ or tempfile.mkdtemp(prefix="korvel-zv-")
        self.programma = os.path.join(self.map, "korvel-meter")
        if not os.path.exists(self.programma):
            shutil.copy(programma, self.programma)
        self.uit = b""
        self.fout = b""
        self.proces = subprocess.Popen([self.programma, "--headless", "--device", "jack:system", *args],
                                       cwd=self.map, env={**omgeving(jack), **(extra_omgeving or {})},
                                       stdin=subprocess.DEVNULL,
                                       stdout=stdout if stdout is not None else subprocess.PIPE,
                                       stderr=subprocess.PIPE)
        self._lezers = []
        if stdout is None:
            self._lees("uit", self.proces.stdout)
        self._lees("fout", self.proces.stderr)

    def _lees(self, naam, stroom):
        def lees():
            for stuk in iter(lambda: stroom.read1(4096), b""):
                setattr(self, naam, getattr(self, naam) + stuk)
        draad = threading.Thread(target=lees, daemon=True)
        draad.start()
        self._lezers.append(draad)

    def wacht_op(self, deel, seconden=20, vanaf=0):
        """Whether standard output holds deel (bytes) after its first vanaf
        bytes within seconden, while the program runs."""
        eind = time.monotonic() + seconden
        while time.monotonic() < eind:
            if deel in self.uit[vanaf:]:
                return True
            if self.proces.poll() is not None:
                break
            time.sleep(0.1)
        return deel in self.uit[vanaf:]

    def stop(self, seconden=20):
        """Ends the run as a service manager does (SIGTERM); its exit status."""
        if self.proces.poll() is None:
            self.proces.send_signal(signal.SIGTERM)
        try:
            status = self.proces.wait(timeout=seconden)
        except subprocess.TimeoutExpired:
            self.proces.kill()
            self.proces.wait()
            status = None
        for draad in self._lezers:
            draad.join(timeout=5)
        return status

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.stop()
        if self._eigen_map:
            shutil.rmtree(self.map, ignore_errors=True)
