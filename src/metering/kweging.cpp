#include "metering/kweging.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Two doubles side by side, one vector register (GCC's and Clang's vector
// extension); each lane computes as a plain double does.
using Twee = double __attribute__((vector_size(16)));

Twee lees(const double (&v)[2]) { return Twee{v[0], v[1]}; }
void schrijf(double (&v)[2], Twee t)
{
    v[0] = t[0];
    v[1] = t[1];
}

// A state this small decays into subnormal numbers, which cost a hundred
// times a normal one: it is silence.
Twee gespoeld(Twee x)
{
    const Twee m = x < 0 ? -x : x;
    return m < DBL_MIN ? Twee{} : x;
}

} // namespace

void Kweging::begin(const Kanaalindeling& indeling, unsigned long sr)
{
    // The shelf: +4 dB above about 1.7 kHz; the high pass: about 38 Hz; each
    // through the bilinear transform at this rate, then multiplied out into
    // one fourth-order filter.
    const double fs = static_cast<double>(sr);
    double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(std::numbers::pi * f0 / fs);
    const double vh = std::pow(10.0, g / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    const double pb[3] = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0};
    const double pa[3] = {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(std::numbers::pi * f0 / fs);
    const double rb[3] = {1.0, -2.0, 1.0};
    const double ra[3] = {1.0, 2.0 * (k * k - 1.0) / (1.0 + k / q + k * k),
                          (1.0 - k / q + k * k) / (1.0 + k / q + k * k)};
    b_[0] = pb[0] * rb[0];
    b_[1] = pb[0] * rb[1] + pb[1] * rb[0];
    b_[2] = pb[0] * rb[2] + pb[1] * rb[1] + pb[2] * rb[0];
    b_[3] = pb[1] * rb[2] + pb[2] * rb[1];
    b_[4] = pb[2] * rb[2];
    a_[0] = pa[0] * ra[0];
    a_[1] = pa[0] * ra[1] + pa[1] * ra[0];
    a_[2] = pa[0] * ra[2] + pa[1] * ra[1] + pa[2] * ra[0];
    a_[3] = pa[1] * ra[2] + pa[2] * ra[1];
    a_[4] = pa[2] * ra[2];

    // The channels that count, two by two.
    kolommen_ = indeling.size();
    std::vector<std::size_t> tellend;
    for (std::size_t c = 0; c < indeling.size(); ++c)
        if (gewicht(indeling, c) > 0.0) tellend.push_back(c);
    paren_.clear();
    for (std::size_t i = 0; i < tellend.size(); i += 2) {
        Paar p;
        p.links = tellend[i];
        const bool alleen = i + 1 == tellend.size(); // the left lane alone; the right one weighs 0
        p.rechts = alleen ? p.links : tellend[i + 1];
        p.gewicht[0] = gewicht(indeling, p.links);
        p.gewicht[1] = alleen ? 0.0 : gewicht(indeling, p.rechts);
        paren_.push_back(p);
    }
}

void Kweging::wis()
{
    for (Paar& p : paren_) {
        std::memset(p.v, 0, sizeof p.v);
        p.som[0] = p.som[1] = 0.0;
    }
}

void Kweging::voed(const float* blok, std::size_t frames)
{
    const double a1 = a_[1], a2 = a_[2], a3 = a_[3], a4 = a_[4];
    const double b0 = b_[0], b1 = b_[1], b2 = b_[2], b3 = b_[3], b4 = b_[4];
    for (Paar& p : paren_) {
        Twee v1 = lees(p.v[0]), v2 = lees(p.v[1]), v3 = lees(p.v[2]), v4 = lees(p.v[3]);
        Twee som = lees(p.som);
        const float* x = blok;
        for (std::size_t i = 0; i < frames; ++i, x += kolommen_) {
            const Twee in{x[p.links], x[p.rechts]};
            const Twee v0 = (in - a2 * v2 - a3 * v3 - a4 * v4) - a1 * v1;
            const Twee y = b0 * v0 + b1 * v1 + b2 * v2 + b3 * v3 + b4 * v4;
            som += y * y;
            v4 = v3;
            v3 = v2;
            v2 = v1;
            v1 = v0;
        }
        schrijf(p.v[0], gespoeld(v1));
        schrijf(p.v[1], gespoeld(v2));
        schrijf(p.v[2], gespoeld(v3));
        schrijf(p.v[3], gespoeld(v4));
        schrijf(p.som, som);
    }
}

double Kweging::neem_energie()
{
    double energie = 0.0;
    for (Paar& p : paren_) {
        energie += p.som[0] * p.gewicht[0];
        energie += p.som[1] * p.gewicht[1];
        p.som[0] = p.som[1] = 0.0;
    }
    return energie;
}
