"""The reference tone as a user meets it: a click on "naar uitgang" plays a
1 kHz sine at the scale's tone level to the default output (recorded from a
JACK server), and a click on "op de meter" makes both readouts show it."""
import os
import subprocess
import sys
import tempfile
import time
import wave

from Xlib import X

from venster_steun import einde, fouten, programma_in_eigen_map, scherm, sluit_netjes, verwacht

PROGRAMMA = sys.argv[1]
JACK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "steun", "jack_server.sh")
SERVER = f"korvel-e2e-{os.getpid()}"
VINKJE = (0x1a, 0x1a, 0x1c)  # the tick box fill, also the flat buttons' face


def beeld(venster):
    g = venster.get_geometry()
    ruw = venster.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xffffffff).data
    return g.width, g.height, ruw


def pixel(b, x, y):
    breedte, _, ruw = b
    i = 4 * (y * breedte + x)
    return ruw[i + 2], ruw[i + 1], ruw[i]


def vinkjes(b):
    """Centres of the two tick boxes: runs of the box fill in the control row,
    below the two panels, from the left."""
    breedte, hoogte, _ = b
    plekken = []
    for y in range(hoogte * 2 // 3, hoogte):
        x = 0
        while x < breedte:
            if pixel(b, x, y) == VINKJE:
                begin = x
                while x < breedte and pixel(b, x, y) == VINKJE:
                    x += 1
                if 6 <= x - begin <= 30 and not any(abs(px - (begin + x) // 2) < 4 for px, _ in plekken):
                    plekken.append(((begin + x) // 2, y + (x - begin) // 2))
            x += 1
    return sorted(plekken)


def rode_pixels(b, x0, x1):
    _, hoogte, _ = b
    return sum(1 for y in range(hoogte) for x in range(x0, x1)
               if (lambda p: p[0] > 180 and p[1] < 80 and p[2] < 80)(pixel(b, x, y)))


def klik(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def neem_op(seconden):
    """Records whatever feeds the server's playback ports; returns the left
    and right samples as floats."""
    bronnen = []
    for poort in ("system:playback_1", "system:playback_2"):
        uit = subprocess.run(["jack_lsp", "-c", poort], capture_output=True, text=True).stdout.splitlines()
        bronnen.append(uit[1].strip() if len(uit) > 1 else None)
    if None in bronnen:
        fouten.append(f"nothing feeds the playback ports: {bronnen}")
        return [], []
    with tempfile.TemporaryDirectory() as map:
        bestand = os.path.join(map, "toon.wav")
        subprocess.run(["jack_rec", "-f", bestand, "-d", str(seconden), "-b", "16", *bronnen],
                       capture_output=True, timeout=seconden + 20)
        with wave.open(bestand) as w:
            ruw = w.readframes(w.getnframes())
    waarden = [int.from_bytes(ruw[i:i + 2], "little", signed=True) / 32768 for i in range(0, len(ruw), 2)]
    return waarden[0::2], waarden[1::2]


os.environ["JACK_DEFAULT_SERVER"] = SERVER
os.environ["JACK_NO_AUDIO_RESERVATION"] = "1"
subprocess.run([JACK, "start", SERVER, "2"], check=True)
x = scherm()
try:
    with programma_in_eigen_map(PROGRAMMA, x) as (proces, venster):
        verwacht(venster is not None, "no window appeared")
        if venster is not None:
            time.sleep(1.0)
            plekken = vinkjes(beeld(venster))
            verwacht(len(plekken) == 2, f"tick boxes found at {plekken}")
            if len(plekken) == 2:
                (mx, my), (ux, uy) = plekken
                klik(ux, uy)  # "toon -9 dB naar uitgang"
                time.sleep(0.5)
                # A loaded machine can make the server or the recorder drop a
                # block once; that lies outside the program and earns a fresh
                # recording. A fault of the tone shows in every attempt.
                klachten = []
                for poging in range(3):
                    links, rechts = neem_op(1)
                    if not links:
                        break
                    top = max(abs(v) for v in links)
                    op = [i for i in range(1, len(links)) if links[i - 1] < 0 <= links[i]]
                    hz = (len(op) - 1) * 48000 / (op[-1] - op[0]) if len(op) > 2 else 0
                    klachten = []
                    if abs(top - 0.3548) >= 0.002:
                        klachten.append(f"tone peak {top:.4f}, expected 0.3548")
                    if links != rechts:
                        klachten.append("the two channels differ")
                    if abs(hz - 1000) >= 1:
                        klachten.append(f"tone frequency {hz:.2f} Hz")
                    if not klachten:
                        break
                    print(f"recording {poging + 1}: {'; '.join(klachten)}")
                fouten.extend(klachten)

                breedte = venster.get_geometry().width
                voor = rode_pixels(beeld(venster), breedte - 120, breedte)
                klik(mx, my)  # "-9 dB op de meter": the readouts show -9.0, in red
                time.sleep(1.5)
                na = rode_pixels(beeld(venster), breedte - 120, breedte)
                verwacht(voor == 0 and na > 40, f"red readout pixels {voor} before, {na} after the tone")
            sluit_netjes(x, venster)
            verwacht(proces.wait(timeout=10) == 0, "exit status after the close request")
finally:
    subprocess.run([JACK, "stop", SERVER])

einde()
