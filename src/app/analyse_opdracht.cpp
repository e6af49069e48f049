#include "app/analyse_opdracht.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "app/analyse.h"
#include "app/analyse_uitvoer.h"
#include "app/geluidsbestand.h"
#include "bestand/padtekst.h"
#include "metering/doel.h"
#include "settings/instellingen.h"
#include "ui/lettertype.h"

namespace {

// The names of the command line and the targets they stand for.
const std::map<std::string, std::string>& doel_bij_naam()
{
    static const std::map<std::string, std::string> namen{
        {"ebu", "EBU R128"}, {"atsc", "ATSC A/85"}, {"streaming", "streaming"}, {"podcast", "podcast"}};
    return namen;
}

std::u8string u8(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }
std::filesystem::path als_pad(const std::string& utf8) { return std::filesystem::path(u8(utf8)); }

// The target: the one asked for, else the one saved in the window, with the
// user's own from the settings file. A refused setting is told on standard
// error (standard output may be a JSON document); an own target that cannot
// be had when it is asked for is an error.
std::optional<Doel> kies_doel(const std::optional<std::string>& gevraagd)
{
    const auto [bewaard, kapot] = open_instellingen(instellingen_pad());
    if (kapot) std::cerr << INSTELLINGEN_BESTAND << ": " << *kapot << "\n";
    const auto getal = [](const std::optional<nlohmann::ordered_json>& j) -> std::optional<double> {
        if (!j) return std::nullopt;
        return j->is_number() ? j->get<double>() : std::nan("");
    };
    std::optional<std::string> naam;
    if (gevraagd) {
        naam = doel_van_opdrachtnaam(*gevraagd);
    } else if (bewaard.doel) {
        naam = bewaard.doel->is_string() ? bewaard.doel->get<std::string>() : bewaard.doel->dump();
    }
    const Doelkeuze keuze = kies_doelen(naam, getal(bewaard.eigen_doel_lufs), getal(bewaard.eigen_plafond_dbtp));
    if (gevraagd && *gevraagd == EIGEN_DOEL && keuze.doelen[keuze.gekozen].naam != EIGEN_DOEL) {
        std::cerr << "fout: --target eigen: "
                  << (keuze.melding.empty() ? std::string("geen eigen doel: zet \"eigen_doel_lufs\" en "
                                                          "\"eigen_plafond_dbtp\" in ") +
                                                  INSTELLINGEN_BESTAND
                                            : INSTELLINGEN_BESTAND + std::string(": ") + keuze.melding)
                  << "\n";
        return std::nullopt;
    }
    if (!keuze.melding.empty()) std::cerr << INSTELLINGEN_BESTAND << ": " << keuze.melding << "\n";
    return keuze.doelen[keuze.gekozen];
}

// A name not yet taken in this run: "naam.csv", else "naam-2.csv", ...
std::filesystem::path vrij(const std::filesystem::path& pad, std::set<std::filesystem::path>& genomen,
                           bool bestaand_mag)
{
    std::filesystem::path p = pad;
    std::error_code fout;
    for (int n = 2; genomen.count(p) || (!bestaand_mag && std::filesystem::exists(p, fout)); ++n)
        p = pad.parent_path() / (pad.stem().u8string() + u8(("-" + std::to_string(n))) + pad.extension().u8string());
    genomen.insert(p);
    return p;
}

// Where each file's log and report go. One file writes its lines to the
// --log file itself; several each get a file of their own beside it, named
// after both ("log-aflevering.flac.csv"). The report goes beside the log,
// else into the working folder ("aflevering.flac-rapport.png").
std::vector<Analyseopties> opties_per_bestand(const Analyseverzoek& v, const Doel& doel)
{
    std::vector<Analyseopties> opties;
    std::set<std::filesystem::path> genomen;
    for (const std::string& naam : v.bestanden) {
        Analyseopties o;
        o.doel = doel;
        o.spoor = v.spoor;
        o.naam = pad_tekst(als_pad(naam));
        // The whole name: files that differ only in their format each get their own.
        const std::filesystem::path stam = als_pad(naam).filename();
        if (v.log) {
            o.log = v.bestanden.size() == 1
                        ? *v.log
                        : vrij(v.log->parent_path() /
                                   (v.log->stem().u8string() + u8"-" + stam.u8string() + v.log->extension().u8string()),
                               genomen, true);
        }
        if (v.rapport) {
            const std::filesystem::path basis =
                o.log ? o.log->parent_path() / (o.log->stem().u8string() + u8"-rapport.png")
                      : std::filesystem::path(stam.u8string() + u8"-rapport.png");
            o.rapport = vrij(basis, genomen, false);
        }
        opties.push_back(std::move(o));
    }
    return opties;
}

bool fout_naar_terminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// "[##########----------]  50 %  3 van 6 klaar"
void toon_voortgang(double deel, std::size_t klaar, std::size_t aantal)
{
    constexpr int BREEDTE = 30;
    const int vol = static_cast<int>(deel * BREEDTE);
    std::string balk(static_cast<std::size_t>(vol), '#');
    balk += std::string(static_cast<std::size_t>(BREEDTE - vol), '-');
    std::fprintf(stderr, "\r[%s] %3d %%  %zu van %zu klaar", balk.c_str(), static_cast<int>(deel * 100.0), klaar,
                 aantal);
    std::fflush(stderr);
}

class Werkverdeling {
public:
    Werkverdeling(const Analyseverzoek& v, std::vector<Analyseopties> opties)
        : verzoek(v), opties_(std::move(opties)), uitkomsten(v.bestanden.size()), voortgang(v.bestanden.size()),
          gewicht(v.bestanden.size(), 1.0), af(v.bestanden.size(), false)
    {
        for (auto& vg : voortgang)
            vg = std::make_unique<Voortgang>();
    }

    std::vector<Uitkomst> voer_uit(unsigned taken)
    {
        std::vector<std::thread> draden;
        for (unsigned i = 0; i < taken; ++i)
            draden.emplace_back([this] { werk(); });
        const bool balk = fout_naar_terminal();
        if (balk) {
            weeg();
            toon_voortgang(0.0, 0, uitkomsten.size());
        }
        {
            std::unique_lock slot(mutex);
            while (klaar < uitkomsten.size()) {
                klaar_cv.wait_for(slot, std::chrono::milliseconds(100));
                if (balk) toon_voortgang(deel(), klaar, uitkomsten.size());
            }
        }
        for (auto& d : draden)
            d.join();
        if (balk) std::fprintf(stderr, "\r%*s\r", 72, "");
        return std::move(uitkomsten);
    }

private:
    void werk()
    {
        for (std::size_t i; (i = volgende.fetch_add(1)) < uitkomsten.size();) {
            const auto pad = als_pad(verzoek.bestanden[i]);
            Uitkomst u{pad_tekst(pad), std::string()};
            try {
                u.uitslag = analyseer_bestand(pad, opties_[i], voortgang[i].get());
            } catch (const Leesfout& e) {
                u.uitslag = std::string(e.what());
            } catch (const std::bad_alloc&) {
                u.uitslag = std::string("te weinig geheugen");
            } catch (const std::exception& e) {
                // Whatever else fails is this file's row; the others go on.
                u.uitslag = std::string("fout: ") + e.what();
            }
            std::lock_guard slot(mutex);
            uitkomsten[i] = std::move(u);
            af[i] = true;
            ++klaar;
            klaar_cv.notify_one();
        }
    }

    // Each file weighs by its duration as its header gives it, so that a long
    // file among short ones moves the bar as long as it runs; one that cannot
    // be opened weighs nothing. Read before the work starts, for the bar only.
    void weeg()
    {
        for (std::size_t i = 0; i < gewicht.size(); ++i) {
            try {
                const Geluidsbestand b(als_pad(verzoek.bestanden[i]), verzoek.spoor);
                gewicht[i] = static_cast<double>(b.frames()) / b.samplefrequentie();
            } catch (const Leesfout&) {
                gewicht[i] = 0.0;
            }
        }
    }

    // The share done: files finished count whole, those under way by their
    // frames, each by its weight. Called with the mutex held.
    double deel() const
    {
        double som = 0.0, totaal = 0.0;
        for (std::size_t i = 0; i < voortgang.size(); ++i) {
            totaal += gewicht[i];
            if (af[i]) {
                som += gewicht[i];
            } else if (const auto frames = voortgang[i]->totaal.load(std::memory_order_relaxed); frames > 0) {
                som += gewicht[i] *
                       std::min(1.0, static_cast<double>(voortgang[i]->gelezen.load(std::memory_order_relaxed)) /
                                         static_cast<double>(frames));
            }
        }
        // Nothing to weigh (every file empty or unreadable): by count.
        if (totaal <= 0.0) return static_cast<double>(klaar) / static_cast<double>(voortgang.size());
        return std::clamp(som / totaal, 0.0, 1.0);
    }

    const Analyseverzoek& verzoek;
    std::vector<Analyseopties> opties_;
    std::vector<Uitkomst> uitkomsten;
    std::vector<std::unique_ptr<Voortgang>> voortgang;
    std::vector<double> gewicht; // seconds per file
    std::vector<bool> af;        // per file: measured, or failed
    std::atomic<std::size_t> volgende{0};
    std::mutex mutex;
    std::condition_variable klaar_cv;
    std::size_t klaar = 0;
};

} // namespace

std::string doel_van_opdrachtnaam(const std::string& naam)
{
    return naam == EIGEN_DOEL ? std::string(EIGEN_DOEL) : doel_bij_naam().at(naam);
}

const std::vector<std::string>& analyse_doelnamen()
{
    static const std::vector<std::string> namen{"ebu", "atsc", "streaming", "podcast", EIGEN_DOEL};
    return namen;
}

int voer_analyse_uit(const Analyseverzoek& v, int argc, char** argv)
{
    // The reports are drawn with the toolkit's fonts, which need its GUI
    // side. On Linux its offscreen platform needs no display; Windows always
    // has its desktop, and there the offscreen platform knows no fonts.
    // Without reports the core alone does. A caller that has an application
    // object already (the tests) keeps it.
    std::vector<char*> args(argv, argv + argc);
#ifndef _WIN32
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    args.insert(args.begin() + std::min(argc, 1), {platform, offscreen});
#endif
    int n = static_cast<int>(args.size());
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        // The toolkit's own notes (English, for its developers: a missing
        // runtime folder and the like) would mix with the program's lines.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        if (v.rapport) {
            app = std::make_unique<QGuiApplication>(n, args.data());
        } else {
            app = std::make_unique<QCoreApplication>(n, args.data());
        }
    }
    if (v.rapport) registreer_vervangers();

    const std::optional<Doel> doel = kies_doel(v.doel);
    if (!doel) return ANALYSE_GEBRUIK;
    Werkverdeling werk(v, opties_per_bestand(v, *doel));
    const unsigned kernen = std::max(1u, std::thread::hardware_concurrency());
    const auto taken = static_cast<unsigned>(
        std::min<std::size_t>(v.taken ? static_cast<unsigned>(*v.taken) : kernen, v.bestanden.size()));
    const std::vector<Uitkomst> uitkomsten = werk.voer_uit(std::max(1u, taken));

    int status = ANALYSE_GOED;
    for (const Uitkomst& u : uitkomsten) {
        if (const auto* fout = std::get_if<std::string>(&u.uitslag)) {
            std::cerr << "fout: " << u.naam << ": " << *fout << "\n";
            status = ANALYSE_ONLEESBAAR;
        } else if (const Analyse& a = std::get<Analyse>(u.uitslag); !a.voldoet.value_or(false)) {
            if (status == ANALYSE_GOED) status = ANALYSE_MIST_DOEL;
        }
        if (const auto* a = std::get_if<Analyse>(&u.uitslag))
            for (const std::string& m : a->meldingen)
                std::cerr << u.naam << ": " << m << "\n";
    }
    std::cout << (v.json ? analyse_json(uitkomsten, *doel) : analyse_tabel(uitkomsten, *doel));
    std::cout.flush();
    return status;
}
