"""The metrics endpoint of a running headless meter against clients that do
not play fair, while a scraper asks for the page every half second:
- four clients that each send one byte of a header every 1.9 s, and come
  back as soon as they are dropped;
- four clients that each send one header line of 256 MiB as fast as they can
  (over loopback the endpoint reads and drops 150 MiB of each in the 2 s
  its answer may take);
- requests with too many header lines.
Every scrape meanwhile gets its page within the deadlines the endpoint
promises (2 s for the request, 2 s for the answer), each slow client is
dropped, each huge line is refused (431), and the meter's peak resident
memory stays far below what one such line would take."""
import os
import re
import socket
import sys
import threading
import time

from venster_steun import einde, verwacht
from zonder_venster_steun import Meter, jack_server, piek_geheugen_kb

PROGRAMMA = sys.argv[1]
# The endpoint's deadlines for a request and for its answer, and room for a
# loaded machine: a scrape that takes longer was kept waiting.
SCRAPE_TERMIJN = 10.0
REGEL = 256 << 20
# Half of one huge line, and an eighth of the four: the meter may grow a
# little while it is attacked (a sanitizer build keeps freed memory a while).
GROEI_MAX_KB = 128 << 10
# A sanitizer build holds up to 256 MiB of freed memory back by default; a
# small hold keeps its peak near what the program itself uses.
SANITIZER = {"ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "quarantine_size_mb=16"]))}


def vrije_poort():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def scrape(poort):
    """The status and body of one GET /metrics on a connection of its own."""
    with socket.create_connection(("127.0.0.1", poort), timeout=SCRAPE_TERMIJN) as s:
        s.sendall(b"GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
        antwoord = b""
        while stuk := s.recv(65536):
            antwoord += stuk
    kop, _, lijf = antwoord.partition(b"\r\n\r\n")
    status = int(kop.split(b" ", 2)[1]) if kop.startswith(b"HTTP/1.") else None
    return status, lijf.decode("utf-8", "replace")


def laatste_cyclus(pagina):
    m = re.search(r"^korvel_last_cycle_timestamp_seconds(?:\{[^}]*\})? (\S+)$", pagina, re.M)
    return float(m.group(1)) if m else None


class Scraper:
    """Scrapes every half second until stopped; keeps each outcome and time."""

    def __init__(self, poort):
        self.poort = poort
        self.uitkomsten = []
        self.stop = threading.Event()
        self.draad = threading.Thread(target=self.loop, daemon=True)
        self.draad.start()

    def loop(self):
        while not self.stop.is_set():
            begin = time.monotonic()
            try:
                status, pagina = scrape(self.poort)
            except OSError as e:
                status, pagina = repr(e), ""
            self.uitkomsten.append((status, time.monotonic() - begin, laatste_cyclus(pagina)))
            self.stop.wait(0.5)

    def klaar(self):
        self.stop.set()
        self.draad.join(timeout=SCRAPE_TERMIJN + 5)
        return self.uitkomsten


def traag(poort, stop, verslag):
    """Sends a request one header byte every 1.9 s; counts the bytes each
    connection got through before the endpoint ended it, and connects again."""
    while not stop.is_set():
        with socket.create_connection(("127.0.0.1", poort), timeout=30) as s:
            s.sendall(b"GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Traag: ")
            s.settimeout(1.9)
            bytes_ = 0
            while not stop.is_set() and bytes_ < 50:
                try:
                    if s.recv(4096) == b"":
                        break  # answered or closed by the endpoint
                    continue
                except socket.timeout:
                    pass
                except OSError:
                    break
                try:
                    s.sendall(b"a")
                except OSError:
                    break
                bytes_ += 1
            if not stop.is_set():
                verslag.append(bytes_)


def reus(poort, verslag):
    """Sends one header line of REGEL bytes as fast as it can; notes how many
    got out before the endpoint refused it, and what it answered."""
    stuk = b"a" * (1 << 20)
    verzonden = 0
    antwoord = b""
    with socket.create_connection(("127.0.0.1", poort), timeout=30) as s:
        try:
            s.sendall(b"GET /metrics HTTP/1.1\r\nX-Reus: ")
            while verzonden < REGEL:
                s.sendall(stuk)
                verzonden += len(stuk)
        except OSError:
            pass
        try:
            antwoord = s.recv(4096)
        except OSError:
            pass
    verslag.append((verzonden, antwoord[:12]))


def verzoek(poort, tekst):
    """The status line of the answer to a raw request."""
    with socket.create_connection(("127.0.0.1", poort), timeout=SCRAPE_TERMIJN) as s:
        try:
            s.sendall(tekst)
        except OSError:
            pass
        try:
            return s.recv(4096).split(b"\r\n", 1)[0]
        except OSError as e:
            return repr(e).encode()


def beoordeel(naam, uitkomsten):
    verwacht(len(uitkomsten) >= 3, f"{naam}: only {len(uitkomsten)} scrapes")
    for status, duur, _ in uitkomsten:
        verwacht(status == 200, f"{naam}: a scrape got {status} after {duur:.2f} s")
    langste = max((duur for _, duur, _ in uitkomsten), default=0.0)
    print(f"{naam}: {len(uitkomsten)} scrapes, longest {langste * 1000:.0f} ms")


poort = vrije_poort()
with jack_server(f"korvel-e2e-metriek-{os.getpid()}") as jack, \
        Meter(PROGRAMMA, jack, "--loudness", "--metrics", f"127.0.0.1:{poort}", extra_omgeving=SANITIZER) as meter:
    if not verwacht(meter.wacht_op(b"actief, 2 kanaal(en)"), f"the meter did not start: {meter.uit!r} {meter.fout!r}"):
        einde()
    eind = time.monotonic() + 20
    while time.monotonic() < eind:
        try:
            if scrape(poort)[0] == 200:
                break
        except OSError:
            time.sleep(0.2)
    _, pagina = scrape(poort)
    cyclus_voor = laatste_cyclus(pagina)
    verwacht(cyclus_voor is not None, f"no korvel_last_cycle_timestamp_seconds: {pagina[:300]!r}")
    geheugen_voor = piek_geheugen_kb(meter.proces.pid)

    # Slow clients, four at a time, for long enough that each is dropped a few times.
    stop = threading.Event()
    traag_verslag = []
    scraper = Scraper(poort)
    trage = [threading.Thread(target=traag, args=(poort, stop, traag_verslag), daemon=True) for _ in range(4)]
    for t in trage:
        t.start()
    time.sleep(12)
    stop.set()
    beoordeel("four slow clients", scraper.klaar())
    for t in trage:
        t.join(timeout=30)
    print("slow clients: bytes each got through before it was dropped", traag_verslag)
    verwacht(len(traag_verslag) >= 4, f"slow clients were not dropped: {traag_verslag}")
    # The endpoint gives a whole request 2 s: a client never gets more than a
    # byte or two through at one every 1.9 s.
    verwacht(all(n <= 4 for n in traag_verslag), f"slow clients kept for {traag_verslag} bytes")

    # Four huge header lines at once.
    reus_verslag = []
    scraper = Scraper(poort)
    reuzen = [threading.Thread(target=reus, args=(poort, reus_verslag), daemon=True) for _ in range(4)]
    for t in reuzen:
        t.start()
    for t in reuzen:
        t.join(timeout=120)
    time.sleep(1.5)
    beoordeel("four huge header lines", scraper.klaar())
    verwacht(len(reus_verslag) == 4, f"huge lines: {reus_verslag}")
    # Refused once the head's 8 KiB are full; what the client sends after the
    # answer is read into nothing until the answer's deadline ends it.
    for verzonden, antwoord in reus_verslag:
        verwacht(antwoord.startswith(b"HTTP/1.1 431"), f"a huge line ({verzonden} bytes sent) got {antwoord!r}")
    print("huge lines: MiB sent before the refusal", [v >> 20 for v, _ in reus_verslag],
          "answers", [a for _, a in reus_verslag])

    # Too many header lines, and one line past the head's limit.
    for naam, tekst, status in (
            ("101 header lines", b"GET /metrics HTTP/1.1\r\n" + b"a: 1\r\n" * 101 + b"\r\n", b" 431 "),
            ("10,000 header lines", b"GET /metrics HTTP/1.1\r\n" + b"a: 1\r\n" * 10000 + b"\r\n", b" 431 "),
            ("a 9000-byte header line", b"GET /metrics HTTP/1.1\r\nX: " + b"a" * 9000 + b"\r\n\r\n", b" 431 ")):
        regel = verzoek(poort, tekst)
        verwacht(status in regel, f"{naam}: answered {regel!r}")

    geheugen_na = piek_geheugen_kb(meter.proces.pid)
    print(f"peak resident memory (VmHWM): {geheugen_voor} kB before the clients, {geheugen_na} kB after")
    verwacht(geheugen_na - geheugen_voor < GROEI_MAX_KB,
             f"the meter grew from {geheugen_voor} to {geheugen_na} kB under the clients")
    status, pagina = scrape(poort)
    cyclus_na = laatste_cyclus(pagina)
    verwacht(status == 200 and cyclus_na is not None and cyclus_voor is not None and cyclus_na > cyclus_voor,
             f"the display cycle stood still: {cyclus_voor} -> {cyclus_na}")
    verwacht(meter.proces.poll() is None, "the meter ended under the clients")
    verwacht(meter.stop() == 0, f"exit status {meter.proces.returncode}: {meter.fout[-500:]!r}")
einde()
