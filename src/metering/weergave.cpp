#include "metering/weergave.h"

#include <cmath>

#include "metering/getal.h"

void houd_piek(double niveau, std::int64_t nu, bool memo, int houd_ms, double& piek, std::int64_t& piek_tijd)
{
    if (niveau > piek) {
        piek = niveau;
        piek_tijd = nu;
    } else if (!memo && nu - piek_tijd > houd_ms) {
        piek = niveau;
    }
}

std::string uitlezing(double w, double db_min)
{
    if (w > db_min) return vast_getal(w, 1, 5);
    return "<" + vast_getal(std::trunc(db_min) + 0.0, 0);
}

double demo_doel(double t, int c)
{
    const double b = std::sin(0.37 * t + c) > 0.985 ? 5.0 : 0.0;
    return -14.0 + 8.0 * std::sin(1.3 * t + 0.7 * c) + 4.0 * std::sin(5.7 * t + c) + b;
}
