"""The man page and --help name the same options: every option of one is in the other."""
import os
import re
import subprocess
import sys

from venster_steun import einde, verwacht

PROGRAMMA = sys.argv[1]
HANDLEIDING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "korvel-meter.1")

hulp = subprocess.run([PROGRAMMA, "--help"], capture_output=True, text=True, timeout=30)
verwacht(hulp.returncode == 0, f"--help: status {hulp.returncode}")
# An option stands on its own: not inside a word ("e-mail"), not a number ("-50").
in_hulp = set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*|-[a-zA-Z])(?![\w-])", hulp.stdout))

with open(HANDLEIDING, encoding="utf-8") as f:
    roff = f.read()
# roff writes a minus as "\-".
in_handleiding = {"--" + n for n in re.findall(r"\\-\\-([a-z][a-z-]*)", roff)}
in_handleiding |= {"-" + n for n in re.findall(r"(?<![\w\\-])\\-([a-zA-Z])(?![\w\\])", roff)}

verwacht(len(in_hulp) >= 8, f"--help names too few options: {sorted(in_hulp)}")
for optie in sorted(in_hulp - in_handleiding):
    verwacht(False, f"{optie} is in --help but not in the man page")
for optie in sorted(in_handleiding - in_hulp):
    verwacht(False, f"{optie} is in the man page but not in --help")

einde()
