"""Exit statuses and output of the command line."""
import subprocess
import sys

from venster_steun import einde, verwacht

PROGRAMMA = sys.argv[1]


def draai(*args):
    return subprocess.run([PROGRAMMA, *args], capture_output=True, text=True, timeout=30)


hulp = draai("--help")
verwacht(hulp.returncode == 0, f"--help: status {hulp.returncode}")
verwacht("Digitale peakmeter, twee kanalen" in hulp.stdout, "--help: description missing")
for optie in ("--list", "--device", "--mode", "--scale", "--loopback", "nummer van de ingang", "Gebruik"):
    verwacht(optie in hulp.stdout, f"--help: {optie} missing")
for engels in ("Usage", "Options", "Print this help"):
    verwacht(engels not in hulp.stdout, f"--help: English text {engels!r}")

for args in (["--onbekend"], ["--mode", "peak"], ["--mode", "PPM"], ["--device", "twee"], ["--device", "1.5"],
             ["--device"], ["--scale"]):
    r = draai(*args)
    verwacht(r.returncode == 2, f"{args}: status {r.returncode}, expected 2")
    verwacht(r.stderr.startswith("fout: ") and "Gebruik" in r.stderr, f"{args}: no Dutch error and usage")

lijst = draai("--list")
verwacht(lijst.returncode == 0, f"--list: status {lijst.returncode}")
verwacht(lijst.stderr.strip() == "", f"--list printed on stderr: {lijst.stderr[:300]!r}")
verwacht(lijst.stdout.split()[:7] == ["nr", "naam", "host-API", "in", "uit", "Hz", "standaard"],
         f"--list: no device table: {lijst.stdout[:200]!r}")

einde()
