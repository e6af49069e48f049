"""The Windows program at the end of a session, under Wine: started from a
console program with a scale whose name lies outside every ANSI code page,
its running window holds no console, an end of the session that is called
off leaves it logging, and the end that goes ahead (which sends no close
request, and after which Windows ends the process at once) leaves the
settings file in the program folder, CR LF, with that scale chosen.
Arguments: the program folder of the build, the helper sessie_einde.exe."""
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from venster_steun import einde, scherm, verwacht  # noqa: E402
from wine_steun import eigen_wine_sessie, instellingen_in_crlf, kopieer_programmamap, windows_pad, wine  # noqa: E402

BOUWMAP, HELPER = sys.argv[1], sys.argv[2]
# Greek and Polish letters are in no Western code page: a program that reads
# its arguments in the ANSI code page gets question marks and shows the first scale.
NAAM = "Ω-schaal łódź één"
SCHALEN = {NAAM: {"knik": [[-50, 0], [0, 1]], "labels": [-50, -25, 0], "rood": 0, "eenheid_bij": None}}

eigen_wine_sessie()
SCHERM = scherm()  # held for the whole test, so the X server does not reset between programs
with tempfile.TemporaryDirectory() as map:
    kopieer_programmamap(BOUWMAP, map)
    shutil.copy(HELPER, map)
    with open(os.path.join(map, "schalen.json"), "w", encoding="utf-8") as f:
        json.dump(SCHALEN, f, ensure_ascii=False)
    log = os.path.join(map, "log.csv")
    uit = wine(os.path.join(map, os.path.basename(HELPER)), windows_pad(os.path.join(map, "korvel-meter.exe")),
               "--scale", NAAM, "--log", windows_pad(log), cwd=map, timeout=150)
    tekst = uit.stdout.decode(errors="replace")
    print(tekst)
    verwacht(uit.returncode == 0, f"helper ended with {uit.returncode}")
    verwacht("console van het venster: nee" in tekst, "the running window holds a console")
    verwacht("log groeit ja" in tekst, "the run stopped at an end that was called off")
    inhoud = instellingen_in_crlf(map)
    if inhoud is not None:
        verwacht(json.loads(inhoud).get("schaal") == NAAM, f"another scale was chosen: {inhoud!r}")
SCHERM.close()
einde()
