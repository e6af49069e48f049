"""Shared steps of the Windows tests under Wine."""
import glob
import os
import shutil
import subprocess

from venster_steun import instellingen_pad, lees_instellingen, verwacht

WINE = "/usr/lib/wine/wine64"


def kopieer_programmamap(bouwmap, doel):
    """The program with its DLLs and plugins, as the zip lays it out."""
    for programma in ("korvel-meter.exe", "korvel-meter.com"):
        shutil.copy(os.path.join(bouwmap, programma), doel)
    for dll in glob.glob(os.path.join(bouwmap, "*.dll")):
        shutil.copy(dll, doel)
    for map in ("platforms", "styles"):
        shutil.copytree(os.path.join(bouwmap, map), os.path.join(doel, map))


def windows_pad(pad):
    """The path as a Windows program names it: Wine's drive Z: is the Unix root."""
    return "Z:" + os.path.abspath(pad).replace("/", "\\")


def wine(*args, **opties):
    """Runs a Windows program under Wine; returns the finished process with its output as text."""
    return subprocess.run([WINE, *args], capture_output=True, timeout=opties.pop("timeout", 120), **opties)


def instellingen_in_crlf(map):
    """The settings file the program wrote in map, checked for its six lines
    ending in CR LF; None (and a failure noted) when there is none."""
    if not verwacht(os.path.exists(instellingen_pad(map)), f"no settings file in {map}"):
        return None
    inhoud = lees_instellingen(map)
    regels = inhoud.split(b"\r\n")
    verwacht(len(regels) == 6 and b"\n" not in b"".join(regels), f"not six lines ending in CR LF: {inhoud!r}")
    return inhoud


def eigen_wine_sessie():
    """Waits until the Wine of an earlier test has ended, so that this test's
    programs start a Wine of their own, on this test's display: a Wine that
    still runs keeps its desktop on the display it started with."""
    subprocess.run([os.path.join(os.path.dirname(WINE), "wineserver"), "-w"], timeout=60, check=False)
