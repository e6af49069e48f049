"""Prometheus and Alertmanager, from Debian's packages, against a meter.

    test_prometheus.py DOCS -- COMMAND...

DOCS is the folder with the shipped configuration (docs/prometheus). COMMAND
starts the meter; "{poort}" in it becomes the port its metrics endpoint must
listen on. The meter plays a -14 dBFS sine on both channels and then
silence, with its silence alarm on. The test starts Alertmanager, Prometheus
(scraping every second, with the shipped rules) and a webhook receiver of its
own on ports of its own, then the meter, and checks that:
- promtool check metrics finds nothing wrong with the meter's page;
- Prometheus's query API gives the sample peak within 0.2 dB of -14 and the
  short-term loudness;
- the shipped silence rule fires and Alertmanager, with the shipped route,
  delivers the alert to the webhook grouped by feed;
- every query of the shipped Grafana dashboard, for this feed, gives data.
Everything it started is ended when it ends.
"""
import http.server
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

import yaml

FEED = "proef"


def vrije_poort():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def haal(url, tijd=5):
    with urllib.request.urlopen(url, timeout=tijd) as antwoord:
        return antwoord.status, antwoord.headers.get("Content-Type", ""), antwoord.read().decode("utf-8")


def wacht_op(wat, vraag, tijd):
    """Asks vraag() until it gives something other than None, at most tijd seconds."""
    eind = time.monotonic() + tijd
    while time.monotonic() < eind:
        try:
            uit = vraag()
        except (OSError, ValueError):
            uit = None
        if uit is not None:
            return uit
        time.sleep(0.5)
    raise AssertionError(f"na {tijd} s nog niet: {wat}")


class Haak(http.server.BaseHTTPRequestHandler):
    ontvangen = []

    def do_POST(self):
        lengte = int(self.headers.get("Content-Length", "0"))
        Haak.ontvangen.append(json.loads(self.rfile.read(lengte)))
        self.send_response(200)
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    scheiding = sys.argv.index("--")
    docs = os.path.abspath(sys.argv[1])
    opdracht = sys.argv[scheiding + 1:]
    p_meter, p_prom, p_am = vrije_poort(), vrije_poort(), vrije_poort()
    map_ = tempfile.mkdtemp(prefix="korvel-prom-")
    processen = []
    haak = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Haak)
    threading.Thread(target=haak.serve_forever, daemon=True).start()

    def start(args, naam):
        log = open(os.path.join(map_, naam + ".log"), "w")
        processen.append((naam, subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT,
                                                 start_new_session=True)))

    try:
        # The shipped configuration, with this test's ports, a one-second rhythm
        # and a first notification one second after the alert.
        with open(os.path.join(docs, "prometheus.yml"), encoding="utf-8") as f:
            prom = yaml.safe_load(f)
        prom["global"] = {"scrape_interval": "1s", "evaluation_interval": "1s"}
        prom["rule_files"] = [os.path.join(docs, "korvel-regels.yml")]
        prom["alerting"]["alertmanagers"][0]["static_configs"] = [{"targets": [f"127.0.0.1:{p_am}"]}]
        taak = prom["scrape_configs"][0]
        taak.update({"scrape_interval": "1s", "scrape_timeout": "1s"})
        taak["file_sd_configs"][0]["files"] = [os.path.join(map_, "meters.yml")]
        with open(os.path.join(map_, "meters.yml"), "w", encoding="utf-8") as f:
            yaml.safe_dump([{"targets": [f"127.0.0.1:{p_meter}"], "labels": {"feed": FEED}}], f)
        with open(os.path.join(map_, "prometheus.yml"), "w", encoding="utf-8") as f:
            yaml.safe_dump(prom, f)

        with open(os.path.join(docs, "alertmanager.yml"), encoding="utf-8") as f:
            am = yaml.safe_load(f)
        am["route"].update({"group_wait": "1s", "group_interval": "1s"})
        for ontvanger in am["receivers"]:
            for haakje in ontvanger.get("webhook_configs", []):
                haakje["url"] = f"http://127.0.0.1:{haak.server_address[1]}/korvel"
        with open(os.path.join(map_, "alertmanager.yml"), "w", encoding="utf-8") as f:
            yaml.safe_dump(am, f)

        start(["prometheus-alertmanager", f"--config.file={map_}/alertmanager.yml", f"--storage.path={map_}/am",
               f"--web.listen-address=127.0.0.1:{p_am}", "--cluster.listen-address="], "alertmanager")
        start(["prometheus", f"--config.file={map_}/prometheus.yml", f"--storage.tsdb.path={map_}/tsdb",
               f"--web.listen-address=127.0.0.1:{p_prom}"], "prometheus")
        wacht_op("Alertmanager klaar", lambda: haal(f"http://127.0.0.1:{p_am}/-/ready")[0] == 200 or None, 60)
        wacht_op("Prometheus klaar", lambda: haal(f"http://127.0.0.1:{p_prom}/-/ready")[0] == 200 or None, 60)

        start([a.replace("{poort}", str(p_meter)) for a in opdracht], "meter")
        status, soort, pagina = wacht_op("de pagina van de meter",
                                         lambda: haal(f"http://127.0.0.1:{p_meter}/metrics"), 60)
        assert status == 200 and soort.startswith("text/plain; version=0.0.4"), (status, soort)
        lint = subprocess.run(["promtool", "check", "metrics"], input=pagina, capture_output=True, text=True)
        assert lint.returncode == 0 and not lint.stdout.strip() and not lint.stderr.strip(), \
            f"promtool check metrics: {lint.returncode} {lint.stdout} {lint.stderr}\n{pagina}"

        def vraag(uitdrukking):
            url = f"http://127.0.0.1:{p_prom}/api/v1/query?" + urllib.parse.urlencode({"query": uitdrukking})
            uitslag = json.loads(haal(url)[2])["data"]["result"]
            return float(uitslag[0]["value"][1]) if uitslag else None

        # The highest of the run so far, so that the check does not depend on
        # which scrape fell in the tone.
        piek = wacht_op("de samplepiek in Prometheus", lambda: (
            lambda w: w if w is not None and w > -20 else None)(
                vraag(f'max_over_time(korvel_sample_peak_dbfs{{feed="{FEED}",channel="L"}}[5m])')), 60)
        assert abs(piek - (-14.0)) <= 0.2, f"samplepiek {piek}"
        kort = wacht_op("de kortetermijnluidheid in Prometheus", lambda: vraag(
            f'max_over_time(korvel_loudness_shortterm_lufs{{feed="{FEED}"}}[5m])'), 60)
        assert abs(kort - (-14.0)) <= 1.0, f"kortetermijnluidheid {kort}"
        print(f"Prometheus: samplepiek L {piek} dBFS, kortetermijnluidheid {kort} LUFS")

        def stilte_gemeld():
            for bericht in Haak.ontvangen:
                for alarm in bericht["alerts"]:
                    if alarm["labels"].get("alertname") == "KorvelStilte" and alarm["status"] == "firing":
                        return bericht
            return None

        bericht = wacht_op("het stiltealarm bij de webhook", stilte_gemeld, 120)
        assert bericht["groupLabels"] == {"feed": FEED}, bericht["groupLabels"]
        assert bericht["commonLabels"].get("feed") == FEED, bericht["commonLabels"]
        print("Alertmanager stuurde:")
        print(json.dumps(bericht, indent=2, ensure_ascii=False))

        # Grafana repeats the dashboard's row per feed and puts that feed's
        # name where the queries say $feed.
        with open(os.path.join(docs, "grafana-dashboard.json"), encoding="utf-8") as f:
            bord = json.load(f)
        uitdrukkingen = [bord["templating"]["list"][1]["definition"].replace("label_values(", "").rsplit(",", 1)[0]]
        for paneel in bord["panels"]:
            uitdrukkingen += [doel["expr"].replace("$feed", FEED) for doel in paneel.get("targets", [])]
        # Over the whole run: M and S are left out of the page in the silence.
        def ooit(uitdrukking):
            nu = time.time()
            url = f"http://127.0.0.1:{p_prom}/api/v1/query_range?" + urllib.parse.urlencode(
                {"query": uitdrukking, "start": nu - 300, "end": nu, "step": 1})
            return json.loads(haal(url)[2])["data"]["result"]

        leeg = [u for u in uitdrukkingen if not ooit(u)]
        assert not leeg, f"het dashboard vraagt zonder antwoord: {leeg}"
    except AssertionError as e:
        print(f"MISLUKT: {e}")
        for naam, _ in processen:
            with open(os.path.join(map_, naam + ".log"), encoding="utf-8", errors="replace") as f:
                print(f"--- {naam}:\n" + f.read()[-3000:])
        return 1
    finally:
        for _, p in reversed(processen):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
        for _, p in processen:
            try:
                p.wait(timeout=15)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        haak.shutdown()
        shutil.rmtree(map_, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
