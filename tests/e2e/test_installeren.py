"""The installed program: cmake --install puts the program, its desktop entry,
icon, AppStream metadata and manual page in their places, the desktop tools
accept them, and the installed copy, under a prefix of its own and started
from another folder, keeps its settings in the user's configuration folder
(and finds an extra scales file there) and shows its icon."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import time

from venster_steun import (einde, fouten, instellingen_pad, pictogram_maten, scherm, sluit_netjes, verwacht,
                           zoek_venster)

PROGRAMMA = sys.argv[1]
BOUWMAP = os.path.dirname(os.path.abspath(PROGRAMMA))
ID = "nl.korvel.meter"
MATEN = (16, 22, 24, 32, 48, 64, 128, 256)


def png_maat(pad):
    with open(pad, "rb") as f:
        kop = f.read(24)
    if kop[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", kop[16:24])


def draai(programma, omgeving, werkmap, *args):
    """Starts the installed program, checks its window's icon, closes it with
    a real close request and returns its exit status."""
    proces = subprocess.Popen([programma, *args], cwd=werkmap, env=omgeving,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        venster = zoek_venster(SCHERM, proces)
        if venster is None:
            fouten.append(f"{args}: no window appeared; output: {proces.communicate(timeout=10)[0]!r}")
            return None
        time.sleep(0.5)
        # The icon theme does not search this prefix: the icon comes from the
        # bitmaps installed beside the program.
        maten = pictogram_maten(venster)
        verwacht(all((m, m) in maten for m in MATEN), f"{args}: window icon sizes {maten}")
        sluit_netjes(SCHERM, venster)
        return proces.wait(timeout=20)
    finally:
        if proces.poll() is None:
            proces.kill()
            proces.wait()


SCHERM = scherm()

with tempfile.TemporaryDirectory() as tmp:
    prefix = os.path.join(tmp, "prefix")
    installeer = subprocess.run(["cmake", "--install", BOUWMAP, "--prefix", prefix], capture_output=True, text=True)
    verwacht(installeer.returncode == 0, f"cmake --install failed: {installeer.stdout}{installeer.stderr}")

    programma = os.path.join(prefix, "bin", "korvel-meter")
    desktop = os.path.join(prefix, "share", "applications", f"{ID}.desktop")
    metainfo = os.path.join(prefix, "share", "metainfo", f"{ID}.metainfo.xml")
    iconen = os.path.join(prefix, "share", "icons", "hicolor")
    verwacht(os.access(programma, os.X_OK), "bin/korvel-meter missing or not executable")
    handleiding = os.path.join(prefix, "share", "man", "man1", "korvel-meter.1.gz")
    if verwacht(os.path.isfile(handleiding), "manual page missing"):
        opgemaakt = subprocess.run(["man", "-l", handleiding], capture_output=True, text=True,
                                   env=dict(os.environ, MANWIDTH="80"))
        verwacht(opgemaakt.returncode == 0 and "OPTIES" in opgemaakt.stdout and "--loudness" in opgemaakt.stdout,
                 f"manual page: {opgemaakt.returncode} {opgemaakt.stderr}")
    verwacht(os.path.isfile(os.path.join(iconen, "scalable", "apps", f"{ID}.svg")), "scalable icon missing")
    for maat in MATEN:
        pad = os.path.join(iconen, f"{maat}x{maat}", "apps", f"{ID}.png")
        gevonden = png_maat(pad) if os.path.isfile(pad) else None
        verwacht(gevonden == (maat, maat), f"icon {maat}x{maat}: {gevonden}")

    for opdracht in (["desktop-file-validate", desktop], ["appstreamcli", "validate", "--no-net", metainfo]):
        uitslag = subprocess.run(opdracht, capture_output=True, text=True)
        verwacht(uitslag.returncode == 0 and "error" not in uitslag.stdout.lower()
                 and "warning" not in uitslag.stdout.lower(),
                 f"{opdracht[0]}: {uitslag.returncode} {uitslag.stdout}{uitslag.stderr}")
    with open(desktop) as f:
        regels = dict(r.strip().split("=", 1) for r in f if "=" in r)
    verwacht(regels.get("Icon") == ID and regels.get("Exec", "").split()[0] == "korvel-meter"
             and "AudioVideo" in regels.get("Categories", ""), f"desktop entry: {regels}")
    with open(metainfo) as f:
        verwacht(f"<launchable type=\"desktop-id\">{ID}.desktop</launchable>" in f.read(),
                 "metainfo does not name the desktop entry")

    # The installed program, started from another folder, with its settings
    # and the user's extra scales in a private configuration home. Its bin
    # folder stays writable (for root it always is): the layout around it,
    # not the write access, makes it an installed copy.
    home = os.path.join(tmp, "thuis")
    config = os.path.join(home, ".config")
    gebruiker = os.path.join(config, "korvel-meter")
    werkmap = os.path.join(tmp, "werk")
    for map in (gebruiker, werkmap):
        os.makedirs(map)
    omgeving = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config)
    eigen = {"knik": [[-60, 0.0], [0, 1.0]], "labels": [-60, -30, 0], "rood": -9.0, "toon": -9.0,
             "eenheid_bij": -25.0, "mintekens": False, "namen": {}}
    with open(os.path.join(gebruiker, "schalen.json"), "w") as f:
        json.dump({"Eigen schaal": eigen}, f)
    bestand = instellingen_pad(gebruiker)

    # First run: a scale that only the user's extra scales file defines.
    status = draai(programma, omgeving, werkmap, "--scale", "Eigen schaal")
    verwacht(status == 0, f"first run: exit status {status}")
    opgeslagen = json.load(open(bestand)) if os.path.isfile(bestand) else None
    verwacht(opgeslagen is not None and opgeslagen.get("schaal") == "Eigen schaal",
             f"first run: settings in the configuration folder: {opgeslagen}")
    # Second run without options: the saved choice is read back and kept.
    status = draai(programma, omgeving, werkmap)
    verwacht(status == 0, f"second run: exit status {status}")
    opgeslagen = json.load(open(bestand)) if os.path.isfile(bestand) else None
    verwacht(opgeslagen is not None and opgeslagen.get("schaal") == "Eigen schaal",
             f"second run: settings in the configuration folder: {opgeslagen}")
    verwacht(sorted(os.listdir(os.path.join(prefix, "bin"))) == ["korvel-meter"],
             f"bin folder holds {os.listdir(os.path.join(prefix, 'bin'))}")
    verwacht(os.listdir(werkmap) == [], f"working folder holds {os.listdir(werkmap)}")

einde()
