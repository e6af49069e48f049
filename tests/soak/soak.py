"""A long run of the real program against a JACK server that misbehaves.

Runs the program under the current X display (scripts/soak.sh starts a private
Xvfb) against a private JACK server with the dummy backend, fed with tone
bursts from jack_metro. Every 20 s it does one of these, in rotation:
choose the other entry of the input list, freeze the server for 3 s, show the
tone on the meter and play it to the output (on, then off again), kill the
server and start it again. After each it waits for the level bars to move
again. At the end it sends a close request and prints a table.

Every action should end with moving bars again, on either entry: after a
server restart the program hears the JACK server's socket come back, reads
the input list anew (which gives PortAudio's JACK host API a new client) and
opens the chosen entry again, without a choice of the user's.

Usage: soak.py PROGRAM MINUTES OUTPUT_FOLDER [FIRST_ENTRY]
FIRST_ENTRY is the position in the input list the program starts on (0, the
default: ALSA's jack device; 1: the JACK host API).
"""
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from Xlib import X, display

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, "..", "e2e"))
from venster_steun import schrijf_instellingen, scherm, sluit_netjes, zoek_venster  # noqa: E402

JACK = os.path.join(HIER, "..", "steun", "jack_server.sh")
PROGRAMMA, MINUTEN, UIT = sys.argv[1], float(sys.argv[2]), sys.argv[3]
EERSTE = int(sys.argv[4]) if len(sys.argv) > 4 else 0
SERVER = f"korvel-soak-{os.getpid()}"
METRO = "korvel-soak-metro"
PERIODE = 20.0  # s between two actions
OPWARMEN = 20.0  # s before the first action
HERSTEL_MAX = 12.0  # s an action's recovery is waited for
VINKJE = (0x1A, 0x1A, 0x1C)  # the tick box fill
INGANGEN = ["jack [ALSA]", "system [JACK]"]  # the input list's two entries, in its order

os.environ["JACK_DEFAULT_SERVER"] = SERVER
os.environ["JACK_NO_AUDIO_RESERVATION"] = "1"
os.environ["JACK_NO_START_SERVER"] = "1"
os.makedirs(UIT, exist_ok=True)
logboek = open(os.path.join(UIT, "soak.log"), "w")
start = time.monotonic()


def log(tekst):
    regel = f"{time.monotonic() - start:7.1f}  {tekst}"
    print(regel, flush=True)
    logboek.write(regel + "\n")
    logboek.flush()


def jack(*args, timeout=3):
    """A JACK command-line client; a frozen server makes it hang, so it is cut off."""
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return ""


def server_pid():
    with open(os.path.join(os.environ.get("TMPDIR", "/tmp"), f"korvel-jack-{SERVER}.pid")) as f:
        return int(f.read())


# --- the signal -------------------------------------------------------------

metro = None


def start_metro():
    """Tone bursts of 50 ms, four a second: the bars rise and fall all the time."""
    global metro
    metro = subprocess.Popen(["jack_metro", "-n", METRO, "-f", "1000", "-A", "0.5", "-D", "50", "-b", "240"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop_metro():
    if metro and metro.poll() is None:
        metro.terminate()
        try:
            metro.wait(timeout=5)
        except subprocess.TimeoutExpired:
            metro.kill()
            metro.wait()


def invoerpoorten(lijst):
    """The program's capture ports: PortAudio's JACK host API names its client
    "PortAudio" (in_0, in_1); ALSA's jack device names it after the process
    ("korvel-meter.C.PID.N", in_000, in_001)."""
    return [p for p in lijst if (p.startswith("PortAudio:in_") or p.startswith("korvel-meter.")) and ":in_" in p]


stop_verbinder = threading.Event()
bron = []


def verbinder():
    """Keeps the bursts connected to whatever capture ports the program has:
    every re-open makes a new client, and a restarted server has no links."""
    while not stop_verbinder.wait(0.3):
        if metro.poll() is not None:
            continue
        uit = jack("jack_lsp", "-c", timeout=2).splitlines()
        if not uit:
            continue
        if not bron:
            bron.extend(p for p in uit if p.startswith(METRO + ":"))
            if not bron:
                continue
        verbonden = {}
        huidig = None
        for regel in uit:
            if regel.startswith("   "):
                verbonden.setdefault(huidig, set()).add(regel.strip())
            else:
                huidig = regel
        for poort in invoerpoorten([r for r in uit if not r.startswith("   ")]):
            if bron[0] not in verbonden.get(poort, set()):
                jack("jack_connect", bron[0], poort, timeout=2)


# --- the window -------------------------------------------------------------

def beeld(w, y0=0, y1=None):
    g = w.get_geometry()
    y1 = g.height if y1 is None else y1
    return g.width, y1 - y0, w.get_image(0, y0, g.width, y1 - y0, X.ZPixmap, 0xFFFFFFFF).data


def pixel(b, x, y):
    breedte, _, ruw = b
    i = 4 * (y * breedte + x)
    return ruw[i + 2], ruw[i + 1], ruw[i]


def bewaar_png(w, naam):
    breedte, hoogte, ruw = beeld(w)
    rijen = b"".join(b"\0" + bytes(v for i in range(y * breedte * 4, (y + 1) * breedte * 4, 4)
                                   for v in (ruw[i + 2], ruw[i + 1], ruw[i])) for y in range(hoogte))

    def blok(soort, data):
        return struct.pack(">I", len(data)) + soort + data + struct.pack(">I", zlib.crc32(soort + data))

    with open(os.path.join(UIT, naam), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + blok(b"IHDR", struct.pack(">IIBBBBB", breedte, hoogte, 8, 2, 0, 0, 0))
                + blok(b"IDAT", zlib.compress(rijen)) + blok(b"IEND", b""))


def soort_van(kleur):
    """The tick box fill, or the light face of a drop-down list (a soft
    gradient of near-white greys)."""
    if kleur == VINKJE:
        return "vinkje"
    if min(kleur) >= 235:
        return "lijst"
    return None


def plekken(w):
    """Centres of the two tick boxes and of the two drop-down lists in the
    control row (below the two panels), from the left."""
    b = beeld(w)
    breedte, hoogte, _ = b
    vinkjes, lijsten, rij = [], [], []
    for y in range(hoogte * 2 // 3, hoogte):
        x = 0
        while x < breedte:
            soort = soort_van(pixel(b, x, y))
            if soort:
                begin = x
                while x < breedte and soort_van(pixel(b, x, y)) == soort:
                    x += 1
                midden = (begin + x) // 2
                if soort == "vinkje" and 6 <= x - begin <= 30:
                    if not any(abs(px - midden) < 4 for px, _ in vinkjes):
                        vinkjes.append((midden, y + (x - begin) // 2))
                elif soort == "lijst" and x - begin > 100 and len(lijsten) < 2:
                    rij.append((midden, y + 6))
            x += 1
        # The lists' top edge is the first row with two long light runs;
        # lower rows are cut by the lists' texts.
        if len(rij) == 2 and not lijsten:
            lijsten = rij
        rij = []
    return sorted(vinkjes), sorted(lijsten)


def klik(w, x, y):
    oorsprong = w.translate_coords(w.query_tree().root, 0, 0)
    subprocess.run(["xdotool", "mousemove", str(x - oorsprong.x), str(y - oorsprong.y), "click", "1"], check=True)


class Beweging(threading.Thread):
    """Looks at the level canvas ten times a second and keeps, for each
    picture, whether it differs from the one before and whether the bursts
    show in it (their -6 dB peaks light the red zone of the bars, which starts
    at -9 dB on the default scale "TV broadcast"). The meter shows the signal
    when, over 2 s, most pictures both changed and show it: a frozen picture
    does not change, a lapsing peak hold changes it once, and a re-opened
    input that hears only silence lets the bars fall out of the red zone."""

    VENSTER = 2.0  # s
    DEEL = 0.6
    ROOD = b"\x1c\x28\xe8"  # AAN_ROOD as the X server stores it
    ROOD_MIN = 300  # pixels; a lone peak-hold segment has about 100

    def __init__(self, venster):
        super().__init__(daemon=True)
        # A connection of its own: one Xlib connection shared by two threads
        # mixes up their replies.
        self.scherm = display.Display()
        self.venster = self.scherm.create_resource_object("window", venster.id)
        self.beelden = []  # (time, changed, signal shown)
        self.fouten = 0
        self.stop = threading.Event()

    def run(self):
        vorige = None
        g = self.venster.get_geometry()
        # Left of the canvas are the buttons, right of it the readouts, whose
        # red text can stay up while the bars are frozen.
        x0, breedte, hoogte = 130, g.width - 260, g.height * 45 // 100
        while not self.stop.wait(0.1):
            try:
                ruw = self.venster.get_image(x0, 0, breedte, hoogte, X.ZPixmap, 0xFFFFFFFF).data
            except Exception as e:
                # A picture that cannot be taken counts as unchanged.
                self.fouten += 1
                if self.fouten <= 3:
                    log(f"picture failed: {e!r}")
                self.beelden.append((time.monotonic(), False, False))
                continue
            sleutel = hashlib.blake2b(ruw, digest_size=16).digest()
            self.beelden.append((time.monotonic(), vorige is not None and sleutel != vorige,
                                 ruw.count(self.ROOD) >= self.ROOD_MIN))
            vorige = sleutel

    def _toont(self, reeks):
        return (len(reeks) >= 15 and sum(v for _, v, _ in reeks) >= self.DEEL * len(reeks)
                and sum(r for _, _, r in reeks) >= self.DEEL * len(reeks))

    def beweegt_sinds(self, t0):
        """The first moment after t0 from which the meter shows the moving
        signal for 2 s, or None."""
        beelden = [b for b in list(self.beelden) if b[0] >= t0]
        for i, (t, _, _) in enumerate(beelden):
            reeks = [b for b in beelden[i:] if b[0] < t + self.VENSTER]
            if beelden[-1][0] < t + self.VENSTER - 0.15:
                return None
            if reeks[0][1] and self._toont(reeks):
                return t
        return None

    def beweegt_nu(self):
        nu = time.monotonic()
        return self._toont([b for b in list(self.beelden) if b[0] >= nu - self.VENSTER])

    def deel_veranderd(self, t0, t1):
        reeks = [v for t, v, _ in list(self.beelden) if t0 <= t <= t1]
        return sum(reeks) / len(reeks) if reeks else 0.0


def proces_stand(pid):
    """RSS and private RSS in KiB, and the thread count. The RSS counts JACK's
    shared memory, which the process maps while it has a JACK client and drops
    when the server goes: a leak shows in the private part."""
    stand = {}
    with open(f"/proc/{pid}/status") as f:
        for regel in f:
            sleutel, _, waarde = regel.partition(":")
            stand[sleutel] = waarde.strip()
    return int(stand["VmRSS"].split()[0]), int(stand["RssAnon"].split()[0]), int(stand["Threads"])


def mib(kib):
    return f"{kib / 1024:.1f}"


# --- the actions ------------------------------------------------------------

class Soak:
    def __init__(self, scherm, venster, proces, beweging):
        self.scherm, self.venster, self.proces, self.beweging = scherm, venster, proces, beweging
        self.ingang = EERSTE  # index shown in the input list
        self.n = 0

    def wissel_ingang(self):
        _, lijsten = plekken(self.venster)
        x, y = lijsten[1]
        klik(self.venster, x, y)
        time.sleep(0.5)
        # The open list highlights the current entry; one step to the other.
        subprocess.run(["xdotool", "key", "Down" if self.ingang == 0 else "Up", "Return"], check=True)
        self.ingang = 1 - self.ingang
        return time.monotonic()

    def bevries(self):
        pid = server_pid()
        os.kill(pid, 19)  # SIGSTOP
        time.sleep(3)
        os.kill(pid, 18)  # SIGCONT
        return time.monotonic()

    def toon(self):
        vinkjes, _ = plekken(self.venster)
        meter, uitgang = vinkjes
        for plek in (meter, uitgang):
            klik(self.venster, *plek)
            time.sleep(3)
            klik(self.venster, *plek)
            time.sleep(0.5)
        return time.monotonic()

    def herstart(self):
        stop_metro()
        subprocess.run([JACK, "stop", SERVER], check=True)
        start_server()
        terug = time.monotonic()
        bron.clear()
        start_metro()
        return terug


def start_server():
    """JACK refuses a new server while its registry is full ("Too many servers
    already active"), which other programs' servers on this machine can cause
    for a while; a soak that has run for minutes waits that out."""
    for _ in range(30):
        if subprocess.run([JACK, "start", SERVER, "2"]).returncode == 0:
            return
        time.sleep(1)
    raise RuntimeError(f"JACK server {SERVER} did not come up")


def mediaan(waarden):
    s = sorted(waarden)
    return s[len(s) // 2] if s else None


def main():
    with tempfile.TemporaryDirectory() as map:
        kopie = os.path.join(map, "korvel-meter")
        shutil.copy(PROGRAMMA, kopie)
        # Wide enough for the whole status line in the saved pictures.
        schrijf_instellingen(map, '{"venster": "1500x270"}')
        start_server()
        start_metro()
        proces = subprocess.Popen([kopie, "--device", str(EERSTE)], cwd=map,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        x = scherm()
        rijen = []
        stand_begin = stand_eind = None
        beweging_fouten = 0
        afsluiten = ("geen venster", None)
        verbind = threading.Thread(target=verbinder, daemon=True)
        try:
            venster = zoek_venster(x, proces)
            if venster is None:
                log("no window appeared")
                return 1
            verbind.start()
            beweging = Beweging(venster)
            beweging.start()
            soak = Soak(x, venster, proces, beweging)
            time.sleep(OPWARMEN)
            stand_begin = proces_stand(proces.pid)
            log(f"warm: RSS {mib(stand_begin[0])} MiB (private {mib(stand_begin[1])}), {stand_begin[2]} threads, "
                f"{beweging.deel_veranderd(start + 5, time.monotonic()):.0%} of pictures changed")
            bewaar_png(venster, "00-warm.png")
            acties = [("ingang wisselen", soak.wissel_ingang), ("server bevriezen 3 s", soak.bevries),
                      ("toon meter+uitgang", soak.toon), ("server herstarten", soak.herstart)]
            eind = start + MINUTEN * 60
            volgende = time.monotonic()
            while volgende + PERIODE <= eind and proces.poll() is None:
                naam, actie = acties[soak.n % len(acties)]
                soak.n += 1
                bewoog = beweging.beweegt_nu()
                stand = proces_stand(proces.pid)
                terug = actie()
                hersteld = None
                # Waits at most until the next action is due, which keeps the 20 s rhythm.
                uiterst = min(terug + HERSTEL_MAX + Beweging.VENSTER, volgende + PERIODE - 0.2)
                while time.monotonic() < uiterst and proces.poll() is None:
                    t = beweging.beweegt_sinds(terug)
                    if t is not None:
                        hersteld = t - terug
                        break
                    time.sleep(0.2)
                bewaar_png(venster, f"{soak.n:02d}-{naam.split()[0]}-{'ok' if hersteld is not None else 'stil'}.png")
                ingang = INGANGEN[soak.ingang]
                rijen.append((soak.n, naam, ingang, bewoog, hersteld, stand))
                log(f"#{soak.n} {naam} on {ingang}: moving before {bewoog}, "
                    + (f"moving again after {hersteld:.2f} s" if hersteld is not None else "NOT moving again"))
                volgende += PERIODE
                time.sleep(max(0.0, volgende - time.monotonic()))
            beweging.stop.set()
            beweging.join()
            beweging_fouten = beweging.fouten
            if proces.poll() is None:
                stand_eind = proces_stand(proces.pid)
                sluit_netjes(x, venster)
                t0 = time.monotonic()
                try:
                    status = proces.wait(timeout=10)
                    afsluiten = (f"status {status} na {time.monotonic() - t0:.2f} s", status == 0
                                 and time.monotonic() - t0 <= 2.0)
                except subprocess.TimeoutExpired:
                    afsluiten = ("liep na 10 s nog", False)
            else:
                afsluiten = (f"proces eindigde zelf met status {proces.returncode}", False)
        finally:
            stop_verbinder.set()
            if proces.poll() is None:
                proces.kill()
                proces.wait()
            stop_metro()
            subprocess.run([JACK, "stop", SERVER])

    print()
    print(f"{'nr':>3}  {'actie':<22} {'ingang':<16} {'liep':<5} {'weer in beweging':<18} "
          f"RSS (privé) MiB, threads ervoor")
    for n, naam, ingang, bewoog, hersteld, (rss, prive, draden) in rijen:
        print(f"{n:>3}  {naam:<22} {ingang:<16} {'ja' if bewoog else 'nee':<5} "
              f"{f'{hersteld:.2f} s' if hersteld is not None else 'nee':<18} "
              f"{mib(rss)} ({mib(prive)}), {draden}")
    print()
    print(f"{'actie':<22} {'ingang':<16} {'gedaan':>6} {'hersteld':>8} {'mediaan':>8} {'max':>7}")
    for naam, ingang in dict.fromkeys((r[1], r[2]) for r in rijen):
        groep = [r for r in rijen if (r[1], r[2]) == (naam, ingang)]
        tijden = [r[4] for r in groep if r[4] is not None]
        print(f"{naam:<22} {ingang:<16} {len(groep):>6} {len(tijden):>8} "
              f"{(f'{mediaan(tijden):.2f} s' if tijden else '-'):>8} {(f'{max(tijden):.2f} s' if tijden else '-'):>7}")
    print(f"hersteld: {sum(r[4] is not None for r in rijen)} van {len(rijen)}")
    print()
    if stand_begin:
        print(f"na opwarmen: RSS {mib(stand_begin[0])} MiB, privé {mib(stand_begin[1])} MiB, {stand_begin[2]} threads")
    if stand_eind:
        print(f"aan het eind: RSS {mib(stand_eind[0])} MiB, privé {mib(stand_eind[1])} MiB, {stand_eind[2]} threads")
    # The same state at the start and the end of the run: capturing from ALSA's jack device.
    zelfde = [r[5] for r in rijen if r[2] == INGANGEN[0] and r[1] == "server bevriezen 3 s" and r[3]]
    if len(zelfde) >= 2:
        print(f"lopend op {INGANGEN[0]}, eerste en laatste keer: privé {mib(zelfde[0][1])} -> {mib(zelfde[-1][1])} MiB, "
              f"{zelfde[0][2]} -> {zelfde[-1][2]} threads")
    if beweging_fouten:
        print(f"beelden die niet te nemen waren: {beweging_fouten}")
    print(f"sluitverzoek: {afsluiten[0]} ({'binnen 2 s, status 0' if afsluiten[1] else 'NIET binnen 2 s met status 0'})")
    print(f"logboek en beelden: {UIT}")
    return 0 if afsluiten[1] and all(r[4] is not None for r in rijen) else 1


sys.exit(main())
