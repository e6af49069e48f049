// The pure rules of a stream input: how long to wait before the next
// connection, what an ICY metadata packet says, and the stream's health as
// one record that the chain writes and its readers copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Seconds to wait before connection attempt `poging` (1 for the first retry
// after a loss): doubling from 1 s up to 10 s, so that a server that is back
// is met within seconds and one that stays away is asked six times a minute.
double wachttijd_voor(int poging);

// The StreamTitle of an ICY metadata packet ("StreamTitle='Artiest - Titel';
// StreamUrl='';"), in UTF-8; a title sent in Latin-1, as older servers and
// sources do, is converted. None when the packet names no title.
std::optional<std::string> icy_titel(std::string_view pakket);

// Text as UTF-8: itself when it is valid UTF-8, else read as Latin-1.
std::string als_utf8(std::string_view tekst);

// The health of a stream at one moment.
struct Stroomgezondheid {
    bool verbonden = false;
    double bytes_per_s = 0.0;       // compressed, over the last seconds
    std::uint64_t herverbonden = 0; // connections made again after a loss
    double sinds_pakket_s = 0.0;    // seconds since the last packet (since the try began while none came)
};

// Bytes per second over a window of about `venster_s` seconds: fed with the
// byte count so far at a monotonic time.
class Bytesnelheid {
public:
    explicit Bytesnelheid(double venster_s = 5.0) : venster_(venster_s) {}
    void meet(double tijd, std::uint64_t bytes);
    double per_seconde() const { return snelheid_; }
    void begin_opnieuw() { begonnen_ = false, snelheid_ = 0.0; }

private:
    double venster_;
    bool begonnen_ = false;
    double t0_ = 0.0;
    std::uint64_t b0_ = 0;
    double snelheid_ = 0.0;
};
