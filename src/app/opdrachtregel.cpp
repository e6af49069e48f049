#include "app/opdrachtregel.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <CLI/CLI.hpp>

#include "app/luisteradres.h"
#include "audio/keuze.h"
#include "metering/getal.h"
#include "metering/modus.h"
#include "metering/stiltewacht.h"

namespace {

// The modes the command line offers, out of all the meter has (MODI): the two
// broadcast ballistics; "peak" is chosen only in the settings file.
constexpr Modus OPDRACHTREGEL_MODI[] = {Modus::ppm, Modus::vu};

std::vector<std::string> opdrachtregel_modi()
{
    std::vector<std::string> namen;
    for (Modus m : OPDRACHTREGEL_MODI)
        namen.emplace_back(modus_naam(m));
    return namen;
}

// The names joined, each between `voor` and `na`, with `tussen` between them
// and `laatste` before the last.
std::string opgesomd(const std::vector<std::string>& namen, const std::string& voor, const std::string& tussen,
                     const std::string& laatste, const std::string& na)
{
    std::string tekst;
    for (std::size_t i = 0; i < namen.size(); ++i)
        tekst += (i == 0 ? "" : i + 1 == namen.size() ? laatste : tussen) + voor + namen[i] + na;
    return tekst;
}

// A check of an option's value. The parser puts the option's name before
// the reason: "--silence: neemt een heel aantal seconden, 1 tot 86400".
CLI::Validator controle(std::function<bool(const std::string&)> goed, const std::string& waarom)
{
    return CLI::Validator([goed = std::move(goed), waarom](std::string& waarde) { return goed(waarde) ? "" : waarom; },
                          "");
}

CLI::Validator een_van(const std::vector<std::string>& namen)
{
    return controle([namen](const std::string& w) { return std::ranges::find(namen, w) != namen.end(); },
                    "neemt " + opgesomd(namen, "\"", ", ", " of ", "\""));
}

// The parser's own words, in the program's language.
void nederlands(CLI::App& parser)
{
    auto f = parser.get_formatter();
    f->label("Usage", "Gebruik");
    f->label("OPTIONS", "OPTIES");
    f->label("Positionals", "Bestanden");
    f->label("REQUIRED", "NODIG");
    f->label("Needs", "Hoort bij");
    f->label("Excludes", "Niet met");
    f->column_width(34);
    parser.set_help_flag("-h,--help", "deze hulp tonen en stoppen")->group("Algemeen");
}

// How an option is named in a line about it.
std::string naam(const CLI::Option* o) { return o->get_positional() ? "een bestand" : o->get_name(); }

// The first pair of given options that breaks an excludes or needs rule.
std::string regelbreuk(CLI::App& parser)
{
    for (const CLI::Option* o : parser.get_options()) {
        if (o->count() == 0) continue;
        for (const CLI::Option* ander : o->get_excludes())
            if (ander->count() > 0) return naam(o) + " en " + naam(ander) + " gaan niet samen";
        for (const CLI::Option* nodig : o->get_needs()) {
            if (nodig->count() > 0) continue;
            if (nodig->get_positional()) return naam(o) + " mist een bestand";
            return naam(o) + " hoort bij " + naam(nodig);
        }
    }
    return "ongeldige opdrachtregel";
}

// An option of the parser by the word that names it ("--log" of "--log=x").
CLI::Option* optie_van(CLI::App& parser, const std::string& woord)
{
    if (woord.size() < 2 || woord[0] != '-' || woord == "--") return nullptr;
    return parser.get_option_no_throw(woord.substr(0, woord.find('=')));
}

// A switch takes no value: "--list=0" would otherwise be read as "off" and
// open the window the user did not ask for.
std::string schakelaar_met_waarde(CLI::App& parser, const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        const CLI::Option* o = optie_van(parser, args[i]);
        if (o && o->get_expected_min() == 0 && args[i].find('=') != std::string::npos)
            return o->get_name() + " neemt geen waarde";
    }
    return "";
}

// The option whose value is missing: the last word, or one before another option.
std::string mist_waarde(CLI::App& parser, const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        const CLI::Option* o = optie_van(parser, args[i]);
        if (!o || o->get_expected_min() == 0 || args[i].find('=') != std::string::npos) continue;
        if (i + 1 == args.size() || args[i + 1] == "--" || optie_van(parser, args[i + 1]))
            return o->get_name() + " mist een waarde";
    }
    return "een optie mist een waarde";
}

} // namespace

Opdracht lees_opdrachtregel(const std::vector<std::string>& args)
{
    Opdracht uit;
    Startkeuzes& k = uit.keuzes;
    Analyseverzoek& a = uit.analyse;
    CLI::App parser{"Digitale peakmeter, twee kanalen", "korvel-meter"};
    nederlands(parser);
    bool lijst = false;
    bool analyse = false;
    std::string apparaat, modus, stilte, log, metriek, taken, spoor, feeds;

    const std::string meten = "Meten (venster of --headless)";
    const std::string bestanden = "Bestanden meten (--analyse)";
    const std::string algemeen = "Algemeen";

    // Read as text: a key, or a device index, which is always decimal (the
    // parser's own integers guess the base from a leading "0" or "0x").
    auto* o_apparaat = parser.add_option("--device", apparaat, "sleutel of nummer van de ingang (zie --list)")
                           ->type_name("SLEUTEL|NR")
                           ->check(controle([](const std::string& w) { return is_index(w) || is_sleutel(w); },
                                            "neemt een sleutel (zie --list, zoals \"alsa:pipewire\") of een nummer"));
    auto* o_modus = parser.add_option("--mode", modus, "ballistiek (anders die uit het instellingenbestand, of ppm)")
                        ->type_name(opgesomd(opdrachtregel_modi(), "", "|", "|", ""))
                        ->check(een_van(opdrachtregel_modi()));
    auto* o_schaal = parser.add_option("--scale", k.schaal, "naam van de schaal")->type_name("NAAM");
    auto* o_loopback = parser.add_flag("--loopback", k.loopback,
                                       "meet wat er naar de uitgang gaat (WASAPI, PipeWire, PulseAudio, JACK)");
    auto* o_luidheid =
        parser.add_flag("--loudness", k.luidheid, "toont ook de luidheid (EBU R128): M, S, I, LRA en ware piek");
    auto* o_stilte =
        parser.add_option("--silence", stilte, "stiltealarm na zoveel seconden onder de drempel (standaard -50 dBFS)")
            ->type_name("SECONDEN")
            ->check(controle(
                [](const std::string& w) {
                    const auto s = lees_heel_getal(w);
                    return s && *s >= 1 && *s <= STILTE_MAX_S;
                },
                "neemt een heel aantal seconden, 1 tot " + std::to_string(STILTE_MAX_S)));
    auto* o_log = parser.add_option("--log", log, "schrijft elke seconde een regel CSV achteraan dit bestand")
                      ->type_name("BESTAND")
                      ->check(controle([](const std::string& w) { return !w.empty(); }, "mist een bestandsnaam"));
    auto* o_zonder_venster =
        parser.add_flag("--headless", k.zonder_venster,
                        "meet zonder venster: elke statustekst als regel op de standaarduitvoer, einde bij SIGTERM");
    auto* o_feeds =
        parser
            .add_option("--feeds", feeds,
                        "meet alle feeds van dit JSON-bestand in een proces (met --headless; zie de handleiding)")
            ->type_name("BESTAND")
            ->check(controle([](const std::string& w) { return !w.empty(); }, "mist een bestandsnaam"));
    auto* o_metriek =
        parser
            .add_option("--metrics", metriek,
                        "biedt de metingen aan Prometheus aan op /metrics (zonder adres alleen op deze machine)")
            ->type_name("[ADRES:]POORT")
            ->check(controle([](const std::string& w) { return lees_luisteradres(w).has_value(); },
                             std::string(LUISTERADRES_FOUT).substr(std::string("--metrics ").size())));

    auto* o_analyse =
        parser.add_flag("--analyse", analyse, "meet de geluidsbestanden, zonder venster en zonder ingang");
    auto* o_bestanden =
        parser.add_option("bestanden", a.bestanden, "de geluidsbestanden voor --analyse")->type_name("BESTAND...");
    auto* o_json = parser.add_flag("--json", a.json, "geeft JSON in plaats van de tabel (--analyse, --list)");
    auto* o_rapport = parser.add_flag("--report", a.rapport, "tekent ook een rapport per bestand (PNG)");
    const auto een_of_meer = controle(
        [](const std::string& w) {
            const auto n = lees_heel_getal(w);
            return n && *n >= 1;
        },
        "neemt een heel getal van 1 of meer");
    auto* o_taken = parser.add_option("-j", taken, "zoveel bestanden tegelijk (standaard: een per kern)")
                        ->type_name("N")
                        ->check(een_of_meer);
    auto* o_spoor = parser.add_option("--track", spoor, "meet dit geluidsspoor van elk bestand (standaard het eerste)")
                        ->type_name("N")
                        ->check(een_of_meer);

    auto* o_doel =
        parser
            .add_option("--target", k.doel,
                        "luidheidsdoel van de meting (anders het laatst gekozen); \"eigen\" neemt \"eigen_doel_lufs\" "
                        "en \"eigen_plafond_dbtp\" uit het instellingenbestand")
            ->type_name(opgesomd(analyse_doelnamen(), "", "|", "|", ""))
            ->check(een_van(analyse_doelnamen()));
    auto* o_lijst = parser.add_flag("--list", lijst, "alle ingangen tonen met hun sleutel en stoppen");

    for (CLI::Option* o :
         {o_apparaat, o_modus, o_schaal, o_loopback, o_luidheid, o_stilte, o_log, o_zonder_venster, o_feeds, o_metriek})
        o->group(meten);
    for (CLI::Option* o : {o_analyse, o_bestanden, o_json, o_rapport, o_taken, o_spoor})
        o->group(bestanden);
    for (CLI::Option* o : {o_doel, o_lijst})
        o->group(algemeen);
    // Given twice, the last one counts, as on most command lines.
    for (CLI::Option* o :
         {o_apparaat, o_modus, o_schaal, o_stilte, o_log, o_metriek, o_taken, o_spoor, o_doel, o_feeds})
        o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    // What each run takes. The files measure without an input and without a
    // window; the list only lists.
    for (CLI::Option* o : {o_apparaat, o_modus, o_schaal, o_loopback, o_luidheid, o_stilte, o_zonder_venster, o_metriek,
                           o_lijst, o_feeds})
        o_analyse->excludes(o);
    // The feeds file names each feed's input, silence alarm and log.
    for (CLI::Option* o : {o_apparaat, o_loopback, o_stilte, o_log, o_lijst})
        o_feeds->excludes(o);
    o_feeds->needs(o_zonder_venster);
    for (CLI::Option* o : {o_bestanden, o_rapport, o_taken, o_spoor})
        o->needs(o_analyse);
    o_analyse->needs(o_bestanden);
    for (CLI::Option* o :
         {o_apparaat, o_modus, o_schaal, o_luidheid, o_stilte, o_log, o_zonder_venster, o_metriek, o_doel})
        o_lijst->excludes(o);

    uit.hulp = parser.help();
    const auto fout = [&](std::string regel) {
        uit.soort = Soort::fout;
        uit.fout = std::move(regel);
        return uit;
    };
    if (auto regel = schakelaar_met_waarde(parser, args); !regel.empty()) return fout(regel);
    try {
        std::vector<const char*> c_args;
        for (const auto& w : args)
            c_args.push_back(w.c_str());
        parser.parse(static_cast<int>(c_args.size()), c_args.data());
    } catch (const CLI::CallForHelp&) {
        uit.soort = Soort::hulp;
        return uit;
    } catch (const CLI::ExtrasError&) {
        return fout("onverwacht: " + opgesomd(parser.remaining(), "", " ", " ", ""));
    } catch (const CLI::ValidationError& e) {
        return fout(e.what());
    } catch (const CLI::ArgumentMismatch&) {
        return fout(mist_waarde(parser, args));
    } catch (const CLI::ExcludesError&) {
        return fout(regelbreuk(parser));
    } catch (const CLI::RequiresError&) {
        return fout(regelbreuk(parser));
    } catch (const CLI::ParseError&) {
        return fout("ongeldige opdrachtregel");
    }
    if (a.json && !analyse && !lijst) return fout("--json hoort bij --analyse of --list");
    // A target judges the loudness: of the files, or of a run that measures it.
    if (k.doel && !analyse && !k.luidheid && o_feeds->count() == 0)
        return fout("--target hoort bij --analyse, --loudness of --feeds");

    const auto als_pad = [](const std::string& t) { return std::filesystem::path(std::u8string(t.begin(), t.end())); };
    if (analyse) {
        uit.soort = Soort::analyse;
        a.doel = k.doel;
        if (!taken.empty()) a.taken = lees_heel_getal(taken);
        if (!spoor.empty()) a.spoor = lees_heel_getal(spoor);
        if (o_log->count() > 0) a.log = als_pad(log);
        return uit;
    }
    if (lijst) {
        uit.soort = Soort::lijst;
        return uit;
    }
    uit.soort = k.zonder_venster ? Soort::zonder_venster : Soort::venster;
    if (k.doel) k.doel = doel_van_opdrachtnaam(*k.doel);
    if (o_apparaat->count() > 0) k.apparaat = apparaat;
    if (o_modus->count() > 0) {
        k.modus = modus_uit_naam(modus).value_or(Modus::ppm);
        k.modus_gegeven = true;
    }
    if (o_stilte->count() > 0) k.stilte = lees_heel_getal(stilte);
    if (o_log->count() > 0) k.log = als_pad(log);
    if (o_metriek->count() > 0) k.metriek = lees_luisteradres(metriek);
    if (o_feeds->count() > 0) k.feeds = als_pad(feeds);
    return uit;
}
