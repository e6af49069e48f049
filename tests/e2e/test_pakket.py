"""The Debian package from cpack -G DEB: it depends on the libraries the
program links and on its fonts, holds the program with its desktop entry,
icons, AppStream metadata, manual page, copyright file and changelog under
/usr, and lintian finds no error in it."""
import glob
import os
import subprocess
import sys
import tempfile

from venster_steun import einde, verwacht

PROGRAMMA = sys.argv[1]
BOUWMAP = os.path.dirname(os.path.abspath(PROGRAMMA))
ID = "nl.korvel.meter"

with tempfile.TemporaryDirectory() as tmp:
    pakken = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(BOUWMAP, "CPackConfig.cmake"), "-B", tmp],
                            capture_output=True, text=True)
    verwacht(pakken.returncode == 0, f"cpack failed: {pakken.stdout}{pakken.stderr}")
    pakketten = glob.glob(os.path.join(tmp, "*.deb"))
    verwacht(len(pakketten) == 1, f"packages made: {pakketten}")
    if len(pakketten) == 1:
        deb = pakketten[0]

        def veld(naam):
            return subprocess.run(["dpkg-deb", "-f", deb, naam], capture_output=True, text=True).stdout.strip()

        verwacht(veld("Package") == "korvel-meter", f"Package: {veld('Package')}")
        afhankelijk = {d.strip().split()[0] for keuze in veld("Depends").split(",") for d in keuze.split("|")}
        # PortAudio is linked in; the sound libraries it speaks to are not.
        for nodig in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libasound2", "libpulse0",
                      "fonts-liberation2", "libc6", "libstdc++6"):
            verwacht(nodig in afhankelijk, f"Depends lacks {nodig}: {veld('Depends')}")
        verwacht(any(d.startswith("libjack") for d in afhankelijk), f"Depends lacks libjack: {veld('Depends')}")

        inhoud = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True).stdout
        paden = {r.split()[-1] for r in inhoud.splitlines() if r.strip()}
        for pad in ("./usr/bin/korvel-meter", f"./usr/share/applications/{ID}.desktop",
                    f"./usr/share/metainfo/{ID}.metainfo.xml", f"./usr/share/icons/hicolor/scalable/apps/{ID}.svg",
                    f"./usr/share/icons/hicolor/16x16/apps/{ID}.png",
                    f"./usr/share/icons/hicolor/256x256/apps/{ID}.png",
                    "./usr/share/man/man1/korvel-meter.1.gz", "./usr/share/doc/korvel-meter/copyright",
                    "./usr/share/doc/korvel-meter/changelog.gz"):
            verwacht(pad in paden, f"package lacks {pad}")
        verwacht(not any(p.startswith("./usr/local") for p in paden), "package installs under /usr/local")
        verwacht(any(r.startswith("-rwxr-xr-x root/root") and r.endswith("./usr/bin/korvel-meter")
                     for r in inhoud.splitlines()), "the program is not an executable owned by root")

        # Errors only: warnings and notes (hardening flags a distribution's
        # own build would add, for instance) do not stop a package.
        lint = subprocess.run(["lintian", "--fail-on", "error", deb], capture_output=True, text=True)
        verwacht(lint.returncode == 0, f"lintian: {lint.returncode}\n{lint.stdout}{lint.stderr}")

einde()
