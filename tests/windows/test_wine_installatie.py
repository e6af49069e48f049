"""The Windows installer under Wine: a silent install (/S) goes to the user's
own %LOCALAPPDATA%\\Programs without administrator rights, with a Start-menu
shortcut and an Apps & features entry (icon, publisher, version, size); the
installed meter runs and keeps its settings in the user's application data
folder; installing again over it keeps them; while a meter runs, a silent
install and a silent uninstall wait for it, then end with status 2 and touch
nothing; an install into another folder takes the earlier copy away, and the
next install finds that folder; a silent uninstall removes the program files
and its entry and leaves the settings.
Arguments: the build folder (with CPackConfig.cmake), the helper draaiteken.exe."""
import glob
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from venster_steun import einde, instellingen_pad, scherm, sluit_netjes, verwacht, zoek_venster  # noqa: E402
from wine_steun import WINE, windows_pad  # noqa: E402

BOUWMAP, DRAAITEKEN = sys.argv[1], sys.argv[2]
PREFIX = os.environ["WINEPREFIX"]
GEBRUIKER = glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "AppData"))
SLEUTEL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvel-meter"


def in_map(*delen):
    return os.path.join([g for g in GEBRUIKER if "Public" not in g][0], *delen)


def register():
    uit = subprocess.run([WINE, "reg", "query", SLEUTEL], capture_output=True, timeout=60)
    waarden = {}
    for regel in uit.stdout.decode(errors="replace").splitlines():
        delen = regel.split(None, 2)
        if len(delen) == 3 and delen[1].startswith("REG_"):
            waarden[delen[0]] = delen[2]
    return waarden


def installeer(installatie, *args, status=0):
    uit = subprocess.run([WINE, installatie, "/S", *args], capture_output=True, timeout=300)
    verwacht(uit.returncode == status, f"silent install {args} ended with {uit.returncode}, not {status}")


def draai_en_sluit(programma, beeld):
    proces = subprocess.Popen([WINE, programma], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        venster = zoek_venster(beeld, proces, wachttijd=60.0)
        verwacht(venster is not None, "the installed meter shows no window")
        if venster is not None:
            sluit_netjes(beeld, venster)
            verwacht(proces.wait(timeout=30) == 0, f"the installed meter ended with {proces.returncode}")
    finally:
        if proces.poll() is None:
            proces.kill()
            proces.wait()


with tempfile.TemporaryDirectory() as uitvoer:
    subprocess.run(["cpack", "-G", "NSIS", "--config", os.path.join(BOUWMAP, "CPackConfig.cmake"), "-B", uitvoer],
                   check=True, capture_output=True, timeout=600)
    installatie = glob.glob(os.path.join(uitvoer, "korvel-meter-*-windows-x64.exe"))[0]
    beeld = scherm()
    installeer(installatie)
    programmamap = in_map("Local", "Programs", "Korvel-meter")
    programma = os.path.join(programmamap, "korvel-meter.exe")
    verwacht(os.path.exists(programma), "not installed under %LOCALAPPDATA%\\Programs")
    for naam in ("korvel-meter.com", "Uninstall.exe", "LICENTIES.txt", "windows-bouwvlaggen.txt",
                 "platforms/qwindows.dll"):
        verwacht(os.path.exists(os.path.join(programmamap, naam)), f"{naam} not installed")
    verwacht(os.path.exists(in_map("Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Korvel-meter.lnk")),
             "no Start-menu shortcut")
    waarden = register()
    for naam in ("DisplayName", "DisplayVersion", "Publisher", "DisplayIcon", "EstimatedSize", "UninstallString"):
        verwacht(naam in waarden, f"the Apps & features entry lacks {naam}: {waarden}")
    verwacht(waarden.get("DisplayIcon", "").lower().endswith("korvel-meter.exe,0"), f"icon: {waarden.get('DisplayIcon')}")
    verwacht(int(waarden.get("EstimatedSize", "0"), 16) > 1000, f"size: {waarden.get('EstimatedSize')}")

    instellingen = instellingen_pad(in_map("Local", "korvel-meter"))
    if os.path.exists(programma):
        draai_en_sluit(programma, beeld)
        verwacht(os.path.exists(instellingen), "no settings in the user's application data folder")
        verwacht(not os.path.exists(instellingen_pad(programmamap)),
                 "settings written into the program folder")

    # Installing again over it, as a newer version does, keeps the settings.
    installeer(installatie)
    verwacht(os.path.exists(programma) and os.path.exists(instellingen), "a new install lost the program or the settings")

    # While a meter runs, a silent install and uninstall wait for it and then
    # give up with status 2, leaving the program and its entry as they were.
    houder = subprocess.Popen([WINE, DRAAITEKEN], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        verwacht(houder.stdout.readline().strip() == b"houdt", "the stand-in meter did not start")
        begin = time.monotonic()
        installeer(installatie, status=2)
        verwacht(time.monotonic() - begin >= 15, "the install did not wait for the meter")
        uit = subprocess.run([WINE, os.path.join(programmamap, "Uninstall.exe"), "/S", "_?=" + windows_pad(programmamap)],
                             capture_output=True, timeout=120)
        verwacht(uit.returncode == 2, f"the uninstall beside a running meter ended with {uit.returncode}")
        verwacht(os.path.exists(programma) and register().get("DisplayName") == "Korvel-meter",
                 "an install or uninstall beside a running meter changed the program or its entry")
    finally:
        houder.stdin.close()
        houder.wait(timeout=60)

    # Installed into another folder, the earlier copy goes whole; the next
    # install, without a folder, finds the new one through its entry.
    elders = os.path.join(PREFIX, "drive_c", "elders", "Korvel-meter")
    installeer(installatie, "/D=C:\\elders\\Korvel-meter")
    verwacht(os.path.exists(os.path.join(elders, "korvel-meter.exe")), "not installed into the folder of /D")
    verwacht(not os.path.exists(programmamap), "the earlier copy stayed beside the new one")
    installeer(installatie)
    verwacht(not os.path.exists(programmamap), "a second copy was installed beside the first")
    verwacht(register().get("InstallLocation", "").lower() == "c:\\elders\\korvel-meter",
             f"entry: {register().get('InstallLocation')}")
    programmamap = elders

    subprocess.run([WINE, os.path.join(programmamap, "Uninstall.exe"), "/S"], capture_output=True, timeout=120)
    # The uninstaller works from a copy of itself in the temporary folder, after the first one returned.
    eind = time.monotonic() + 60
    while os.path.exists(programmamap) and time.monotonic() < eind:
        time.sleep(0.5)
    verwacht(not os.path.exists(programmamap), f"left behind: {os.listdir(programmamap) if os.path.exists(programmamap) else ''}")
    verwacht(not os.path.exists(in_map("Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Korvel-meter.lnk")),
             "the Start-menu shortcut stayed")
    verwacht(register() == {}, "the Apps & features entry stayed")
    verwacht(os.path.exists(instellingen), "the uninstall removed the user's settings")
    beeld.close()
einde()
