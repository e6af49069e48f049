"""Exit statuses and output of the command line."""
import json
import os
import subprocess
import sys
import tempfile

from venster_steun import einde, verwacht

PROGRAMMA = sys.argv[1]


def draai(*args, env=None):
    return subprocess.run([PROGRAMMA, *args], capture_output=True, text=True, timeout=30, env=env)


hulp = draai("--help")
verwacht(hulp.returncode == 0, f"--help: status {hulp.returncode}")
verwacht("Digitale peakmeter, twee kanalen" in hulp.stdout, "--help: description missing")
for optie in ("--list", "--device", "--mode", "--scale", "--loopback", "--loudness", "--silence SECONDEN",
              "--log BESTAND", "--metrics [ADRES:]POORT", "nummer van de ingang", "Gebruik"):
    verwacht(optie in hulp.stdout, f"--help: {optie} missing")
for engels in ("Usage", "Options", "Print this help"):
    verwacht(engels not in hulp.stdout, f"--help: English text {engels!r}")

for args in (["--onbekend"], ["--mode", "peak"], ["--mode", "PPM"], ["--device", "twee"], ["--device", "1.5"],
             ["--device"], ["--scale"], ["--device", "0x10"], ["--device", "1e1"], ["--list=0"], ["--list=true"],
             ["--loopback=1"], ["--loudness=1"], ["--silence", "0"], ["--silence", "86401"], ["--silence", "2.5"],
             ["--silence"], ["--log"], ["--log", ""], ["--metrics"], ["--metrics", "0"], ["--metrics", "65536"],
             ["--metrics", "0.0.0.0"], ["--metrics", "host:"], ["--metrics", "::1:9477"], ["--metrics=x:1:2"]):
    r = draai(*args)
    verwacht(r.returncode == 2, f"{args}: status {r.returncode}, expected 2")
    verwacht(r.stderr.startswith("fout: ") and "Gebruik" in r.stderr, f"{args}: no Dutch error and usage")

# The list only lists: it takes the loopback choice, and refuses what only a
# measurement takes. (That the last of a repeated option counts, and the rest
# of the table of command lines, is tests/test_opdrachtregel.cpp.)
for args, status in ((["--list", "--list"], 0), (["--loopback", "--list"], 0), (["--mode", "vu", "--list"], 2),
                     (["--list", "--metrics", "9477"], 2), (["--list", "a.wav"], 2)):
    r = draai(*args)
    verwacht(r.returncode == status, f"{args}: status {r.returncode}, expected {status}: {r.stderr[:200]!r}")

# Columns are padded by characters: a device name with an accented letter
# keeps the columns after it in line, and one with a terminal's escape and a
# tab shows them as escapes. The devices are ALSA's plug over its null
# device: PortAudio's ALSA host API lists no bare null device.
with tempfile.TemporaryDirectory() as thuis:
    with open(os.path.join(thuis, ".asoundrc"), "w", encoding="utf-8") as f:
        for naam in ("café", "nul", "rood\\033[31m\\tx"):
            f.write(f'pcm."{naam}" {{\n type plug\n slave.pcm "null"\n}}\n')
    r = draai("--list", env={**os.environ, "HOME": thuis})
    regels = [regel for regel in r.stdout.splitlines() if " ALSA " in regel]
    verwacht(len(regels) >= 3, f"--list with .asoundrc: {r.stdout!r}")
    verwacht(len({regel.index(" ALSA ") for regel in regels}) == 1, f"--list columns shift: {r.stdout!r}")
    verwacht("\x1b" not in r.stdout and "\t" not in r.stdout, f"--list: a control character raw: {r.stdout!r}")
    verwacht("rood\\x1B[31m\\x09x  " in r.stdout, f"--list: the name escaped: {r.stdout!r}")

lijst = draai("--list")
verwacht(lijst.returncode == 0, f"--list: status {lijst.returncode}")
verwacht(lijst.stderr.strip() == "", f"--list printed on stderr: {lijst.stderr[:300]!r}")
verwacht(lijst.stdout.split()[:7] == ["nr", "naam", "host-API", "in", "uit", "Hz", "standaard"],
         f"--list: no device table: {lijst.stdout[:200]!r}")

# --list --json: the inputs, each with its key.
j = draai("--list", "--json")
verwacht(j.returncode == 0, f"--list --json: status {j.returncode}")
try:
    ingangen = json.loads(j.stdout)
except ValueError:
    ingangen = None
verwacht(isinstance(ingangen, list), f"--list --json: no JSON array: {j.stdout[:200]!r}")
for i in ingangen or []:
    verwacht({"sleutel", "naam", "host_api", "kanalen"} <= set(i), f"--list --json: {i!r}")
    verwacht(":" in i.get("sleutel", ""), f"--list --json: a key without its host API: {i!r}")

einde()
