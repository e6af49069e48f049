"""The Debian package's files, unpacked into a prefix of their own and run as
root and as an ordinary user, each started in a home folder of its own as a
menu starts it: each keeps its settings in its own configuration folder, takes
no extra scales file from the folder it was started in, shows its icon, and
leaves no file anywhere in the unpacked tree, beside the program least of all."""
import glob
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from venster_steun import (einde, fouten, instellingen_pad, pictogram_maten, scherm, sluit_netjes, verwacht,
                           zoek_venster)

PROGRAMMA = sys.argv[1]
BOUWMAP = os.path.dirname(os.path.abspath(PROGRAMMA))
EERSTE_SCHAAL = "TV broadcast"  # the start scale when none is chosen
SCHERM = scherm()


def alle_paden(map):
    return sorted(os.path.relpath(os.path.join(d, n), map)
                  for d, mappen, namen in os.walk(map) for n in mappen + namen)


def draai(opdracht, omgeving, werkmap, wie):
    """Starts the program, checks its icon, closes it with a real close
    request and returns its exit status."""
    proces = subprocess.Popen(opdracht, cwd=werkmap, env=omgeving, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, start_new_session=True)
    try:
        venster = zoek_venster(SCHERM, proces)
        if venster is None:
            fouten.append(f"{wie}: no window appeared; output: {proces.communicate(timeout=10)[0]!r}")
            return None
        time.sleep(0.5)
        maten = pictogram_maten(venster)
        verwacht((48, 48) in maten, f"{wie}: window icon sizes {maten}")
        sluit_netjes(SCHERM, venster)
        return proces.wait(timeout=20)
    finally:
        if proces.poll() is None:
            os.killpg(proces.pid, signal.SIGKILL)
            proces.wait()


begin = time.monotonic()
with tempfile.TemporaryDirectory() as tmp:
    # An ordinary user must reach the unpacked program and its own home.
    os.chmod(tmp, 0o755)
    pakken = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(BOUWMAP, "CPackConfig.cmake"),
                             "-B", os.path.join(tmp, "pakket")], capture_output=True, text=True)
    pakketten = glob.glob(os.path.join(tmp, "pakket", "*.deb"))
    if not verwacht(pakken.returncode == 0 and len(pakketten) == 1,
                    f"cpack failed: {pakketten} {pakken.stdout}{pakken.stderr}"):
        einde()
    prefix = os.path.join(tmp, "uitgepakt")
    subprocess.run(["dpkg-deb", "-x", pakketten[0], prefix], check=True)
    programma = os.path.join(prefix, "usr", "bin", "korvel-meter")
    voor = alle_paden(prefix)

    # Root, whom the bin folder lets write, and an ordinary user. Run by an
    # ordinary user, the test can only be that user.
    gebruikers = ["root", "nobody"] if os.geteuid() == 0 else [pwd.getpwuid(os.geteuid()).pw_name]
    # A record a portable copy started in that folder would take (as the
    # installed copy takes it from the configuration folder).
    schaal_thuis = {"Thuis schaal": {"knik": [[-60, 0.0], [0, 1.0]], "labels": [-60, -30, 0], "rood": -9.0,
                                     "toon": -9.0, "eenheid_bij": -25.0, "mintekens": False, "namen": {}}}
    for wie in gebruikers:
        info = pwd.getpwnam(wie)
        thuis = os.path.join(tmp, f"thuis-{wie}")
        os.makedirs(thuis)
        # An extra scales file in the folder a menu starts the program in is
        # not the program's: an installed copy does not look there.
        with open(os.path.join(thuis, "schalen.json"), "w") as f:
            json.dump(schaal_thuis, f)
        omgeving = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        omgeving.update(HOME=thuis, USER=wie, LOGNAME=wie)
        opdracht = [programma, "--scale", "Thuis schaal"]
        if wie != pwd.getpwuid(os.geteuid()).pw_name:
            # The X server lets in only who holds its cookie.
            if "XAUTHORITY" in omgeving:
                koekje = os.path.join(thuis, ".Xauthority")
                shutil.copy(omgeving["XAUTHORITY"], koekje)
                omgeving["XAUTHORITY"] = koekje
            for d, mappen, namen in os.walk(thuis):
                for n in [d] + [os.path.join(d, x) for x in namen]:
                    os.chown(n, info.pw_uid, info.pw_gid)
            opdracht = ["runuser", "-u", wie, "--", "env", *(f"{k}={v}" for k, v in omgeving.items()), *opdracht]
        status = draai(opdracht, omgeving, thuis, wie)
        verwacht(status == 0, f"{wie}: exit status {status}")

        bestand = instellingen_pad(os.path.join(thuis, ".config", "korvel-meter"))
        if verwacht(os.path.isfile(bestand), f"{wie}: no settings in {bestand}; home holds {alle_paden(thuis)}"):
            verwacht(os.stat(bestand).st_uid == info.pw_uid, f"{wie}: settings file owned by {os.stat(bestand).st_uid}")
            schaal = json.load(open(bestand)).get("schaal")
            verwacht(schaal == EERSTE_SCHAAL, f"{wie}: scale {schaal!r}, taken from the working folder's file")

    na = alle_paden(prefix)
    verwacht(na == voor, f"files left in the unpacked tree: {sorted(set(na) - set(voor))}")
    verwacht(os.listdir(os.path.dirname(programma)) == ["korvel-meter"],
             f"beside the program: {os.listdir(os.path.dirname(programma))}")
print(f"duration {time.monotonic() - begin:.1f} s")
einde()
