"""Shared steps of the end-to-end tests: collecting failures, finding the
program's window on the X display, a real close request, and the settings
file as a test writes it before a run and reads it after."""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

TITEL = "Korvel-meter"
INSTELLINGEN = "instellingen-peakmeter.json"
fouten = []


def instellingen_pad(map):
    """The settings file that the program in folder map reads at start and
    writes at close (or a user's configuration folder, for an installed one)."""
    return os.path.join(map, INSTELLINGEN)


def schrijf_instellingen(map, inhoud):
    """Writes the settings file in map as it stands: bytes, or a text in UTF-8."""
    with open(instellingen_pad(map), "wb") as f:
        f.write(inhoud if isinstance(inhoud, bytes) else inhoud.encode("utf-8"))


def lees_instellingen(map):
    """The settings file's bytes in map."""
    with open(instellingen_pad(map), "rb") as f:
        return f.read()


def verwacht(voorwaarde, tekst):
    """Notes a failure when the condition does not hold; returns the condition."""
    if not voorwaarde:
        fouten.append(tekst)
    return voorwaarde


def scherm():
    """One connection for the whole test: the X server resets when its last
    client leaves, and a connection made during that reset is refused."""
    return display.Display()


def proces_boom(pid):
    """The process and all its descendants (a program started through
    runuser or env runs as a child of the process the test started)."""
    ouders = {}
    for naam in os.listdir("/proc"):
        if not naam.isdigit():
            continue
        try:
            with open(f"/proc/{naam}/stat") as f:
                # The command name, in brackets, may itself hold spaces.
                ouders[int(naam)] = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
    boom = {pid}
    groeit = True
    while groeit:
        nieuw = {kind for kind, ouder in ouders.items() if ouder in boom} - boom
        boom |= nieuw
        groeit = bool(nieuw)
    return boom


def venster_pid(scherm, w):
    """The process that made the window, as it tells in _NET_WM_PID; None when
    it does not tell."""
    eigenschap = w.get_full_property(scherm.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
    return eigenschap.value[0] if eigenschap is not None and len(eigenschap.value) else None


def zoek_venster(scherm, proces, wachttijd=20.0):
    """The program's window: shown, with the program's title, and made by the
    process the test started or one of its children, so that a window of
    another test's program on the same display is never taken."""
    eind = time.monotonic() + wachttijd
    while time.monotonic() < eind:
        if proces.poll() is not None:
            return None
        for w in scherm.screen().root.query_tree().children:
            try:
                if (w.get_wm_name() == TITEL and w.get_attributes().map_state == X.IsViewable
                        and venster_pid(scherm, w) in proces_boom(proces.pid)):
                    return w
            except Exception:
                continue
        time.sleep(0.1)
    return None


@contextlib.contextmanager
def programma_in_eigen_map(programma, scherm, *args):
    """Starts a copy of the program in a folder of its own, so the settings
    file it writes at close lands there. Yields the process and its window
    (None when none appeared); a process still running at the end is killed."""
    with tempfile.TemporaryDirectory() as map:
        kopie = os.path.join(map, "korvel-meter")
        shutil.copy(programma, kopie)
        proces = subprocess.Popen([kopie, *args], cwd=map, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            yield proces, zoek_venster(scherm, proces)
        finally:
            if proces.poll() is None:
                proces.kill()
                proces.wait()


def sluit_netjes(scherm, venster):
    """Sends WM_DELETE_WINDOW, as a window manager does for the close button."""
    protocols = scherm.intern_atom("WM_PROTOCOLS")
    verwijder = scherm.intern_atom("WM_DELETE_WINDOW")
    bericht = protocol.event.ClientMessage(window=venster, client_type=protocols,
                                           data=(32, [verwijder, X.CurrentTime, 0, 0, 0]))
    venster.send_event(bericht, event_mask=X.NoEventMask)
    scherm.flush()


def pictogram_maten(venster):
    """The sizes of the icons the window carries in _NET_WM_ICON, as xprop
    reads them; empty when the property is not set."""
    # xprop cuts a property off after a few kilobytes unless told otherwise.
    uit = subprocess.run(["xprop", "-len", "10000000", "-id", str(venster.id), "_NET_WM_ICON"],
                         capture_output=True, text=True).stdout
    return [(int(b), int(h)) for b, h in re.findall(r"Icon \((\d+) x (\d+)\):", uit)]


def einde():
    for f in fouten:
        print("FOUT:", f)
    sys.exit(1 if fouten else 0)
