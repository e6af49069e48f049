"""Shared steps of the Windows tests under Wine."""
import glob
import os
import shutil
import subprocess

WINE = "/usr/lib/wine/wine64"


def kopieer_programmamap(bouwmap, doel):
    """The program with its DLLs and plugins, as the zip lays it out."""
    shutil.copy(os.path.join(bouwmap, "korvel-meter.exe"), doel)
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
