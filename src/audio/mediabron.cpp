#include "audio/mediabron.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "audio/klok.h"
#include "audio/stroomregels.h"

const char* const MEDIA_FORMATEN = "WAV/BWF, RF64, AIFF, FLAC, Ogg (Vorbis, Opus), MP3, M4A/AAC, ALAC, MP4/MOV, "
                                   "MKV/WebM, WMA, AC-3 en andere die FFmpeg leest";
const bool MEDIA_MET_FFMPEG = true;

namespace {

// The libraries' own log stays off the program's output; the last error it
// wrote on this thread says what an error code alone does not (a
// certificate that does not verify is "I/O error" to the caller).
thread_local std::string laatste_log;

void log_opvangen(void* /*wie*/, int niveau, const char* vorm, va_list args)
{
    if (niveau > AV_LOG_ERROR) return;
    char regel[512];
    std::vsnprintf(regel, sizeof regel, vorm, args);
    laatste_log = regel;
}

void bereid_voor()
{
    static std::once_flag eens;
    std::call_once(eens, [] {
        av_log_set_callback(&log_opvangen);
        avformat_network_init();
    });
}

std::string klein(std::string t)
{
    std::ranges::transform(t, t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

std::string libav_tekst(int code)
{
    char tekst[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, tekst, sizeof tekst);
    return tekst;
}

// An error of the libraries as a kind and a Dutch reason.
Mediafout fout_van(int code, bool netwerk, bool onderbroken, bool gestopt)
{
    using S = Mediafout::Soort;
    const std::string log = klein(laatste_log);
    if (gestopt) return {S::gestopt, "gestopt"};
    if (log.find("certificate") != std::string::npos || log.find("tls") != std::string::npos ||
        log.find("handshake") != std::string::npos)
        return {S::tls, "het certificaat van de server is niet te vertrouwen (TLS)"};
    if (onderbroken) return {S::geen_antwoord, "geen antwoord binnen de wachttijd"};
    switch (code) {
    case AVERROR_HTTP_NOT_FOUND:
        return {S::niet_gevonden, "niet gevonden op de server (HTTP 404)"};
    case AVERROR_HTTP_FORBIDDEN:
        return {S::geweigerd, "de server weigert de toegang (HTTP 403)"};
    case AVERROR_HTTP_UNAUTHORIZED:
        return {S::geweigerd, "de server vraagt een aanmelding (HTTP 401)"};
    case AVERROR_HTTP_BAD_REQUEST:
        return {S::server, "de server begrijpt het verzoek niet (HTTP 400)"};
    case AVERROR_HTTP_OTHER_4XX:
        return {S::server, "de server weigert het verzoek (HTTP 4xx)"};
    case AVERROR_HTTP_SERVER_ERROR:
        return {S::server, "fout op de server (HTTP 5xx)"};
    case AVERROR_PROTOCOL_NOT_FOUND:
        return {S::adres, "onbekend of niet toegestaan protocol in het adres"};
    case AVERROR_INVALIDDATA:
    case AVERROR_DEMUXER_NOT_FOUND:
        return {S::geen_geluid,
                std::string("geen geluid in een bekend formaat (gelezen worden: ") + MEDIA_FORMATEN + ")"};
    case AVERROR_DECODER_NOT_FOUND:
        return {S::geen_geluid, "codering niet ondersteund"};
    case AVERROR_EOF:
        return {S::afgebroken, netwerk ? "de server sloot de verbinding" : "het bestand houdt op"};
    case AVERROR_EXIT:
        return {S::gestopt, "gestopt"};
    case AVERROR(ECONNREFUSED):
        return {S::geweigerd, "verbinding geweigerd (draait de server, klopt de poort?)"};
    case AVERROR(ETIMEDOUT):
        return {S::geen_antwoord, "geen antwoord binnen de wachttijd"};
    case AVERROR(ENOENT):
        return {S::niet_gevonden, "bestaat niet"};
    case AVERROR(EACCES):
    case AVERROR(EPERM):
        return {S::geweigerd, "geen toegang (niet te lezen)"};
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
        return {S::geen_antwoord, "de server is niet te bereiken"};
    case AVERROR(EINVAL):
        if (netwerk) return {S::adres, "ongeldig adres"};
        break;
    default:
        break;
    }
    // getaddrinfo's failures come back as plain I/O errors with their own log line.
    if (log.find("failed to resolve") != std::string::npos)
        return {S::geen_antwoord, "de naam van de server is niet te vinden"};
    if (netwerk && (code == AVERROR(EIO) || code == AVERROR(ECONNRESET) || code == AVERROR(EPIPE)))
        return {S::afgebroken, "de verbinding viel weg (de server sloot haar, of zijn bron hield op)"};
    return {S::overig, "niet te lezen (" + libav_tekst(code) + ")"};
}

// The role of an FFmpeg channel: its masks for the first 18 speakers are
// those of a WAVE file's speaker mask.
Kanaalindeling indeling_van(const AVChannelLayout& l)
{
    if (l.order != AV_CHANNEL_ORDER_NATIVE) return standaard_indeling(l.nb_channels);
    return indeling_uit_masker(static_cast<std::uint32_t>(l.u.mask & 0x3FFFFu), l.nb_channels);
}

// A layout that names its channels: the standard one for that many when the
// stream names none.
void benoemd(AVChannelLayout& doel, const AVChannelLayout& bron)
{
    if (bron.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&doel, bron.nb_channels);
    else
        av_channel_layout_copy(&doel, &bron);
}

// What the libraries' callbacks need while a call waits: whether to stop,
// until when to wait, and how to open a resource.
struct Wachten {
    const std::atomic<bool>* stoppen = nullptr;
    bool netwerk = false;
    std::atomic<double> uiterlijk{0.0}; // monotonic deadline of the call waiting now; 0: none
    std::atomic<bool> onderbroken{false};
    // The libraries' default way of opening a resource, which io_open wraps.
    int (*open_standaard)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;

    bool gestopt() const { return stoppen && stoppen->load(); }
};

int onderbreek(void* p)
{
    auto* w = static_cast<Wachten*>(p);
    if (w->gestopt()) return 1;
    const double uiterlijk = w->uiterlijk.load();
    if (uiterlijk > 0.0 && monotone_tijd() > uiterlijk) {
        w->onderbroken.store(true);
        return 1;
    }
    return 0;
}

// Every resource the reader opens, the first and each that a playlist names,
// checks the server's certificate.
int open_met_controle(AVFormatContext* fmt, AVIOContext** pb, const char* url, int vlaggen, AVDictionary** opties)
{
    auto* w = static_cast<Wachten*>(fmt->opaque);
    av_dict_set(opties, "tls_verify", "1", 0);
    return w->open_standaard(fmt, pb, url, vlaggen, opties);
}

} // namespace

struct Mediabron::Staat {
    Bronopties opties;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int spoor = -1; // the stream's index
    int kanalen = 0;
    int sr = 0;
    Kanaalindeling indeling;
    AVChannelLayout uit_layout{};
    // What the converter was made for, to make it anew when a stream changes.
    AVChannelLayout in_layout{};
    int in_formaat = -1;
    int in_sr = 0;
    std::vector<float> rest; // converted frames not yet handed out
    std::size_t rest_van = 0;
    bool decoder_leeg = false; // the flush packet has been sent
    bool einde = false;
    std::uint64_t bytes = 0;
    std::string gemelde_titel;
    Wachten wachten;

    ~Staat()
    {
        av_frame_free(&frame);
        av_packet_free(&pkt);
        swr_free(&swr);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
        av_channel_layout_uninit(&uit_layout);
        av_channel_layout_uninit(&in_layout);
    }

    void wacht_tot(double seconden) { wachten.uiterlijk.store(opties.netwerk ? monotone_tijd() + seconden : 0.0); }

    [[noreturn]] void faal(int code)
    {
        throw fout_van(code, opties.netwerk, wachten.onderbroken.load(), wachten.gestopt());
    }
};

Mediabron::Mediabron(const std::string& adres, const Bronopties& opties) : s_(std::make_unique<Staat>())
{
    bereid_voor();
    laatste_log.clear();
    Staat& s = *s_;
    s.opties = opties;
    s.fmt = avformat_alloc_context();
    s.pkt = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.fmt || !s.pkt || !s.frame) throw std::bad_alloc();
    s.wachten.stoppen = opties.stoppen;
    s.wachten.netwerk = opties.netwerk;
    s.fmt->interrupt_callback = {&onderbreek, &s.wachten};
    AVDictionary* d = nullptr;
    if (opties.netwerk) {
        s.fmt->opaque = &s.wachten;
        s.wachten.open_standaard = s.fmt->io_open;
        s.fmt->io_open = &open_met_controle;
        av_dict_set(&d, "protocol_whitelist", "http,https,tls,tcp,udp,rtp,srt,crypto,httpproxy", 0);
        // Connect and read timeouts below the interrupt's own, in microseconds.
        av_dict_set_int(&d, "rw_timeout", static_cast<std::int64_t>(opties.wachttijd_s * 1e6), 0);
        av_dict_set(&d, "icy", "1", 0);
        // A second of a live stream tells its codec; the default five would
        // make every connection wait that long on a mount just begun.
        av_dict_set(&d, "analyzeduration", "1000000", 0);
    } else {
        av_dict_set(&d, "protocol_whitelist", "file", 0);
    }
    s.wacht_tot(opties.wachttijd_s);
    const std::string url = opties.netwerk ? adres : "file:" + adres;
    int e = avformat_open_input(&s.fmt, url.c_str(), nullptr, &d);
    av_dict_free(&d);
    if (e < 0) s.faal(e);
    s.wacht_tot(opties.wachttijd_s);
    if ((e = avformat_find_stream_info(s.fmt, nullptr)) < 0) s.faal(e);

    // The n-th audio track, or the first.
    const int gevraagd = opties.spoor.value_or(1);
    int gezien = 0;
    for (unsigned i = 0; i < s.fmt->nb_streams && s.spoor < 0; ++i)
        if (s.fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && ++gezien == gevraagd)
            s.spoor = static_cast<int>(i);
    if (s.spoor < 0) {
        if (gezien == 0)
            throw Mediafout(Mediafout::Soort::geen_spoor,
                            opties.netwerk ? "de stroom bevat geen geluid" : "het bestand bevat geen geluidsspoor");
        throw Mediafout(Mediafout::Soort::geen_spoor,
                        "geen geluidsspoor " + std::to_string(gevraagd) + ": " +
                            (gezien == 1 ? std::string("er is er een") : "er zijn er " + std::to_string(gezien)));
    }
    for (unsigned i = 0; i < s.fmt->nb_streams; ++i)
        if (static_cast<int>(i) != s.spoor) s.fmt->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* st = s.fmt->streams[s.spoor];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) s.faal(AVERROR_DECODER_NOT_FOUND);
    s.dec = avcodec_alloc_context3(codec);
    if (!s.dec) throw std::bad_alloc();
    if ((e = avcodec_parameters_to_context(s.dec, st->codecpar)) < 0) s.faal(e);
    if ((e = avcodec_open2(s.dec, codec, nullptr)) < 0) s.faal(e);
    s.kanalen = st->codecpar->ch_layout.nb_channels;
    s.sr = st->codecpar->sample_rate;
    if (s.kanalen <= 0 || s.sr <= 0) s.faal(AVERROR_INVALIDDATA);
    benoemd(s.uit_layout, st->codecpar->ch_layout);
    s.indeling = indeling_van(s.uit_layout);
}

Mediabron::~Mediabron() = default;

int Mediabron::kanalen() const { return s_->kanalen; }
int Mediabron::samplefrequentie() const { return s_->sr; }
const Kanaalindeling& Mediabron::indeling() const { return s_->indeling; }
std::uint64_t Mediabron::bytes() const { return s_->bytes; }

std::uint64_t Mediabron::frames() const
{
    const AVStream* st = s_->fmt->streams[s_->spoor];
    double seconden = 0.0;
    if (st->duration > 0)
        seconden = static_cast<double>(st->duration) * av_q2d(st->time_base);
    else if (s_->fmt->duration > 0)
        seconden = static_cast<double>(s_->fmt->duration) / AV_TIME_BASE;
    return static_cast<std::uint64_t>(seconden * s_->sr);
}

std::size_t Mediabron::lees(float* doel, std::size_t aantal)
{
    Staat& s = *s_;
    const auto k = static_cast<std::size_t>(s.kanalen);
    std::size_t n = 0;
    while (n < aantal) {
        if (s.rest_van < s.rest.size()) {
            const std::size_t m = std::min(aantal - n, (s.rest.size() - s.rest_van) / k);
            std::memcpy(doel + n * k, s.rest.data() + s.rest_van, m * k * sizeof(float));
            s.rest_van += m * k;
            n += m;
            continue;
        }
        if (s.einde) break;
        int e = avcodec_receive_frame(s.dec, s.frame);
        if (e == 0) {
            const AVFrame* f = s.frame;
            if (!s.swr || av_channel_layout_compare(&s.in_layout, &f->ch_layout) != 0 || s.in_formaat != f->format ||
                s.in_sr != f->sample_rate) {
                swr_free(&s.swr);
                av_channel_layout_uninit(&s.in_layout);
                benoemd(s.in_layout, f->ch_layout);
                s.in_formaat = f->format;
                s.in_sr = f->sample_rate;
                if (swr_alloc_set_opts2(&s.swr, &s.uit_layout, AV_SAMPLE_FMT_FLT, s.sr, &s.in_layout,
                                        static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr) < 0 ||
                    swr_init(s.swr) < 0) {
                    av_frame_unref(s.frame);
                    throw Mediafout(Mediafout::Soort::geen_geluid, "het geluid is niet om te zetten");
                }
                av_channel_layout_copy(&s.in_layout, &f->ch_layout);
            }
            const int ruimte = swr_get_out_samples(s.swr, f->nb_samples);
            s.rest.resize(static_cast<std::size_t>(std::max(ruimte, 0)) * k);
            auto* uit = reinterpret_cast<std::uint8_t*>(s.rest.data());
            const int gemaakt =
                swr_convert(s.swr, &uit, ruimte, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
            av_frame_unref(s.frame);
            s.rest.resize(static_cast<std::size_t>(std::max(gemaakt, 0)) * k);
            s.rest_van = 0;
            continue;
        }
        if (e == AVERROR_EOF) {
            s.einde = true;
            // What the converter still holds (a rate converted back).
            if (s.swr) {
                const int ruimte = swr_get_out_samples(s.swr, 0);
                s.rest.resize(static_cast<std::size_t>(std::max(ruimte, 0)) * k);
                auto* uit = reinterpret_cast<std::uint8_t*>(s.rest.data());
                const int gemaakt = ruimte > 0 ? swr_convert(s.swr, &uit, ruimte, nullptr, 0) : 0;
                s.rest.resize(static_cast<std::size_t>(std::max(gemaakt, 0)) * k);
                s.rest_van = 0;
            }
            continue;
        }
        if (e != AVERROR(EAGAIN)) s.faal(e);
        // The decoder wants a packet.
        if (s.decoder_leeg) {
            s.einde = true;
            continue;
        }
        s.wacht_tot(s.opties.wachttijd_s);
        e = av_read_frame(s.fmt, s.pkt);
        if (e == AVERROR_EOF || (e == AVERROR(EIO) && !s.opties.netwerk && avio_feof(s.fmt->pb))) {
            s.decoder_leeg = true;
            avcodec_send_packet(s.dec, nullptr);
            continue;
        }
        if (e < 0) s.faal(e);
        if (s.pkt->stream_index == s.spoor) {
            s.bytes += static_cast<std::uint64_t>(s.pkt->size);
            // A packet the decoder refuses (a damaged frame) is passed over, as players do.
            avcodec_send_packet(s.dec, s.pkt);
        }
        av_packet_unref(s.pkt);
    }
    return n;
}

std::optional<std::string> Mediabron::neem_titel()
{
    Staat& s = *s_;
    std::string titel;
    std::uint8_t* icy = nullptr;
    if (s.fmt->pb && av_opt_get(s.fmt->pb, "icy_metadata_packet", AV_OPT_SEARCH_CHILDREN, &icy) >= 0 && icy) {
        if (auto t = icy_titel(reinterpret_cast<const char*>(icy))) titel = *t;
        av_free(icy);
    }
    if (titel.empty()) {
        for (AVDictionary* md : {s.fmt->streams[s.spoor]->metadata, s.fmt->metadata}) {
            const AVDictionaryEntry* e = av_dict_get(md, "StreamTitle", nullptr, 0);
            if (!e) e = av_dict_get(md, "title", nullptr, 0);
            if (e && e->value[0]) {
                titel = als_utf8(e->value);
                break;
            }
        }
    }
    if (titel.empty() || titel == s.gemelde_titel) return std::nullopt;
    s.gemelde_titel = titel;
    return titel;
}
