// The reader where the build has no FFmpeg: it opens nothing, and the text
// names what libsndfile reads in its place.
#include "audio/mediabron.h"

const char* const MEDIA_FORMATEN = "WAV/BWF, RF64, AIFF, FLAC, Ogg (Vorbis, Opus) en MP3";
const bool MEDIA_MET_FFMPEG = false;

struct Mediabron::Staat {};

Mediabron::Mediabron(const std::string&, const Bronopties& opties)
{
    if (opties.netwerk) throw Mediafout(Mediafout::Soort::adres, "deze bouw leest geen netwerkstromen (zonder FFmpeg)");
    throw Mediafout(Mediafout::Soort::geen_geluid, "geen geluid in een bekend formaat");
}

Mediabron::~Mediabron() = default;
int Mediabron::kanalen() const { return 0; }
int Mediabron::samplefrequentie() const { return 0; }
const Kanaalindeling& Mediabron::indeling() const
{
    static const Kanaalindeling geen;
    return geen;
}
std::uint64_t Mediabron::frames() const { return 0; }
std::size_t Mediabron::lees(float*, std::size_t) { return 0; }
std::uint64_t Mediabron::bytes() const { return 0; }
std::optional<std::string> Mediabron::neem_titel() { return std::nullopt; }
