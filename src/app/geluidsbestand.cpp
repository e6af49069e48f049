#include "app/geluidsbestand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include <sndfile.h>

#include "audio/mediabron.h"
#include "bestand/systeemfout.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max, not the macros
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The file as libsndfile sees it: read through a stream of our own, so that
// names in any script open the same way on every platform.
struct Stroom {
    std::FILE* f = nullptr;
    sf_count_t lengte = 0;
};

int zoek(std::FILE* f, sf_count_t plek, int vanaf)
{
#ifdef _WIN32
    return _fseeki64(f, plek, vanaf);
#else
    return fseeko(f, static_cast<off_t>(plek), vanaf);
#endif
}

sf_count_t waar(std::FILE* f)
{
#ifdef _WIN32
    return _ftelli64(f);
#else
    return ftello(f);
#endif
}

sf_count_t io_lengte(void* s) { return static_cast<Stroom*>(s)->lengte; }
sf_count_t io_zoek(sf_count_t plek, int vanaf, void* s)
{
    Stroom* st = static_cast<Stroom*>(s);
    if (zoek(st->f, plek, vanaf) != 0) return -1;
    return waar(st->f);
}
sf_count_t io_lees(void* naar, sf_count_t aantal, void* s)
{
    if (aantal <= 0) return 0;
    return static_cast<sf_count_t>(std::fread(naar, 1, static_cast<std::size_t>(aantal), static_cast<Stroom*>(s)->f));
}
sf_count_t io_schrijf(const void*, sf_count_t, void*) { return 0; }
sf_count_t io_waar(void* s) { return waar(static_cast<Stroom*>(s)->f); }

// The reason given for a FIFO or a device: it is never read.
constexpr const char* GEEN_GEWOON_BESTAND = "geen gewoon bestand (FIFO of apparaat)";

#ifndef _WIN32
// Opened without waiting (a FIFO's open would wait for a writer) and
// refused unless it is a regular file; errno tells why when it is none.
std::FILE* open_bestand(const std::filesystem::path& pad)
{
    const int fd = ::open(pad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Leesfout(GEEN_GEWOON_BESTAND);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}
#else
std::FILE* open_bestand(const std::filesystem::path& pad)
{
    std::FILE* f = _wfopen(pad.c_str(), L"rb");
    if (f && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != FILE_TYPE_DISK) {
        std::fclose(f);
        throw Leesfout(GEEN_GEWOON_BESTAND);
    }
    return f;
}
#endif

std::string openfout(int fout)
{
    if (fout == EACCES || fout == EPERM) return "geen toegang (niet te lezen)";
    return systeemfout_tekst(fout);
}

std::string onbekend_formaat()
{
    return std::string("geen geluidsbestand in een bekend formaat (gelezen worden: ") + MEDIA_FORMATEN + ")";
}

std::string sndfile_fout(int fout)
{
    switch (fout) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return onbekend_formaat();
    case SF_ERR_MALFORMED_FILE:
        return "beschadigde of onvolledige kop";
    case SF_ERR_UNSUPPORTED_ENCODING:
        return "codering niet ondersteund";
    case SF_ERR_SYSTEM:
        return "leesfout van het systeem";
    default:
        return "geen leesbaar geluidsbestand";
    }
}

// libsndfile opens a file that breaks off inside its audio and reads what is
// there; its log notes the chunk whose length the header overstates as
// "data : 288000 (should be 99920)". A length of 0 or all ones is the mark of
// a file written as a stream, whose length was never filled in.
void eis_volledig(SNDFILE* sf)
{
    char log[8192] = {};
    sf_command(sf, SFC_GET_LOG_INFO, log, sizeof log);
    std::istringstream regels(log);
    std::string regel;
    while (std::getline(regels, regel)) {
        if (regel.rfind("data :", 0) != 0 && regel.rfind("SSND :", 0) != 0) continue;
        unsigned long long belooft = 0, is = 0;
        if (std::sscanf(regel.c_str() + 6, " %llu (should be %llu)", &belooft, &is) != 2) continue;
        if (belooft > is && belooft != 0xFFFFFFFFull)
            throw Leesfout("afgebroken: de kop belooft " + std::to_string(belooft) +
                           " bytes geluid, het bestand heeft er " + std::to_string(is));
    }
}

void eis_samplefrequentie(long long sr)
{
    if (sr == 0) throw Leesfout("de kop noemt een samplefrequentie van 0 Hz");
    if (sr < 0 || sr > BESTAND_SR_MAX)
        throw Leesfout("de kop noemt een samplefrequentie van " + std::to_string(sr) + " Hz, " +
                       std::to_string(BESTAND_SR_MAX) + " Hz is de hoogste die wordt gemeten");
}

void eis_kanalen(long long kanalen)
{
    if (kanalen <= 0) throw Leesfout("de kop noemt " + std::to_string(kanalen) + " kanalen");
    if (kanalen > BESTAND_KANALEN_MAX)
        throw Leesfout("de kop noemt " + std::to_string(kanalen) + " kanalen, ten hoogste " +
                       std::to_string(BESTAND_KANALEN_MAX) + " (7.1) worden gemeten");
}

// The channels and the sample rate that the header of the file libsndfile
// last refused gives, as its log of that header notes them
// ("  Channels      : 0", "  Sample Rate   : 0"); each only when noted.
std::pair<std::optional<long long>, std::optional<long long>> kop_van_geweigerd_bestand()
{
    char log[8192] = {};
    sf_command(nullptr, SFC_GET_LOG_INFO, log, sizeof log);
    std::istringstream regels(log);
    std::string regel;
    std::optional<long long> kanalen, sr;
    const auto waarde = [&](const char* naam, std::optional<long long>& doel) {
        const auto begin = regel.find_first_not_of(' ');
        if (doel || begin == std::string::npos || regel.compare(begin, std::strlen(naam), naam) != 0) return;
        const auto dubbelepunt = regel.find(':', begin);
        long long w = 0;
        if (dubbelepunt != std::string::npos &&
            regel.find_first_not_of(' ', begin + std::strlen(naam)) == dubbelepunt &&
            std::sscanf(regel.c_str() + dubbelepunt + 1, " %lld", &w) == 1)
            doel = w;
    };
    while (std::getline(regels, regel)) {
        waarde("Channels", kanalen);
        waarde("Sample Rate", sr);
    }
    return {kanalen, sr};
}

// The role of a channel in libsndfile's map: front, side, back, the LFE, or
// none that counts in the loudness (top and ambisonic channels).
Kanaalrol rol(int positie)
{
    switch (positie) {
    case SF_CHANNEL_MAP_MONO:
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_CENTER:
    case SF_CHANNEL_MAP_FRONT_LEFT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_FRONT_CENTER:
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
        return Kanaalrol::voor;
    case SF_CHANNEL_MAP_REAR_CENTER:
        return Kanaalrol::achtermidden;
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_REAR_RIGHT:
        return Kanaalrol::achter;
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
        return Kanaalrol::zij;
    case SF_CHANNEL_MAP_LFE:
        return Kanaalrol::lfe;
    default:
        return Kanaalrol::buiten;
    }
}

// The file's own map when it has one in which a channel counts, else the
// standard order.
Kanaalindeling lees_indeling(SNDFILE* sf, int kanalen)
{
    std::vector<int> kaart(static_cast<std::size_t>(kanalen));
    if (sf_command(sf, SFC_GET_CHANNEL_MAP_INFO, kaart.data(), static_cast<int>(kaart.size() * sizeof(int))) ==
        SF_TRUE) {
        Kanaalindeling indeling;
        for (int positie : kaart)
            indeling.push_back(rol(positie));
        if (gemeten_kanalen(indeling) > 0) return indeling;
    }
    return standaard_indeling(kanalen);
}

} // namespace

struct Geluidsbestand::Staat {
    Stroom stroom;
    SNDFILE* sf = nullptr;
    std::unique_ptr<Mediabron> media;
    ~Staat()
    {
        if (sf) sf_close(sf);
        if (stroom.f) std::fclose(stroom.f);
    }
};

namespace {

// The path in UTF-8, as FFmpeg's file protocol takes it on every platform.
std::string als_utf8(const std::filesystem::path& pad)
{
    const std::u8string u = pad.u8string();
    return std::string(u.begin(), u.end());
}

} // namespace

Geluidsbestand::Geluidsbestand(const std::filesystem::path& pad, std::optional<int> spoor)
    : staat_(std::make_unique<Staat>())
{
    std::error_code fout;
    if (std::filesystem::is_directory(pad, fout)) throw Leesfout("is een map, geen bestand");
    errno = 0;
    staat_->stroom.f = open_bestand(pad);
    if (!staat_->stroom.f) throw Leesfout(openfout(errno));
    if (zoek(staat_->stroom.f, 0, SEEK_END) != 0 || (staat_->stroom.lengte = waar(staat_->stroom.f)) < 0 ||
        zoek(staat_->stroom.f, 0, SEEK_SET) != 0)
        throw Leesfout("niet te lezen (geen gewoon bestand)");
    if (staat_->stroom.lengte == 0) throw Leesfout("leeg bestand");

    // libsndfile first, for the one track it knows, where it is the faster:
    // PCM and FLAC (by 5 to 10 %). Ogg Vorbis and Opus decode a third faster
    // in FFmpeg, MP3 as fast, so those go there, as does what libsndfile
    // does not know or knows but cannot decode (a WAV that carries MP3, say).
    // A file it knows but finds damaged keeps its reason.
    int sndfile_reden = SF_ERR_UNRECOGNISED_FORMAT;
    SF_INFO info{};
    if (spoor.value_or(1) == 1) {
        SF_VIRTUAL_IO io{io_lengte, io_zoek, io_lees, io_schrijf, io_waar};
        // libsndfile keeps the error and the header's log of a refused open in
        // globals: files opened side by side take turns, so each reads its own.
        static std::mutex openen;
        std::lock_guard slot(openen);
        staat_->sf = sf_open_virtual(&io, SFM_READ, &info, &staat_->stroom);
        if (!staat_->sf) {
            sndfile_reden = sf_error(nullptr);
            // A header libsndfile read but refused (0 channels, 0 Hz, too many
            // channels) is said with its figure.
            const auto [kanalen, sr] = kop_van_geweigerd_bestand();
            if (kanalen) eis_kanalen(*kanalen);
            if (sr) eis_samplefrequentie(*sr);
        }
        const int soort = info.format & SF_FORMAT_TYPEMASK;
        if (staat_->sf && MEDIA_MET_FFMPEG && (soort == SF_FORMAT_OGG || soort == SF_FORMAT_MPEG)) {
            sf_close(staat_->sf);
            staat_->sf = nullptr;
        }
    }
    if (staat_->sf) {
        eis_samplefrequentie(info.samplerate);
        eis_kanalen(info.channels);
        eis_volledig(staat_->sf);
        kanalen_ = info.channels;
        sr_ = info.samplerate;
    } else if (sndfile_reden != SF_ERR_UNRECOGNISED_FORMAT && sndfile_reden != SF_ERR_UNSUPPORTED_ENCODING) {
        throw Leesfout(sndfile_fout(sndfile_reden));
    } else {
        std::fclose(staat_->stroom.f);
        staat_->stroom.f = nullptr;
        Bronopties opties;
        opties.spoor = spoor;
        try {
            staat_->media = std::make_unique<Mediabron>(als_utf8(pad), opties);
        } catch (const Mediafout& e) {
            if (e.soort() == Mediafout::Soort::geen_geluid)
                throw Leesfout(sndfile_reden == SF_ERR_UNSUPPORTED_ENCODING ? sndfile_fout(sndfile_reden)
                                                                            : onbekend_formaat());
            throw Leesfout(e.what());
        }
        eis_samplefrequentie(staat_->media->samplefrequentie());
        eis_kanalen(staat_->media->kanalen());
        kanalen_ = staat_->media->kanalen();
        sr_ = staat_->media->samplefrequentie();
        indeling_ = staat_->media->indeling();
        if (gemeten_kanalen(indeling_) == 0) indeling_ = standaard_indeling(kanalen_);
        frames_ = staat_->media->frames();
        return;
    }
    indeling_ = lees_indeling(staat_->sf, kanalen_);
    frames_ = info.frames > 0 && info.frames < std::numeric_limits<sf_count_t>::max()
                  ? static_cast<std::uint64_t>(info.frames)
                  : 0;
}

Geluidsbestand::~Geluidsbestand() = default;

std::size_t Geluidsbestand::lees(float* doel, std::size_t aantal)
{
    if (staat_->media) {
        try {
            return staat_->media->lees(doel, aantal);
        } catch (const Mediafout& e) {
            throw Leesfout(std::string("onleesbaar in het geluid: ") + e.what());
        }
    }
    const sf_count_t n = sf_readf_float(staat_->sf, doel, static_cast<sf_count_t>(aantal));
    if (n < static_cast<sf_count_t>(aantal) && sf_error(staat_->sf) != SF_ERR_NO_ERROR)
        throw Leesfout("onleesbaar in het geluid: " + sndfile_fout(sf_error(staat_->sf)));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}
