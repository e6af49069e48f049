// The metrics page: one display cycle's figures in Prometheus's text
// exposition format (version 0.0.4), each metric with its help and type line.
// Names and units are an interface that users' dashboards and alert rules
// depend on: the README lists them, and they stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/metriekwaarden.h"

// The content type the page is served with.
inline constexpr const char* METRIEK_INHOUDSTYPE = "text/plain; version=0.0.4; charset=utf-8";

// The page for these figures; versie is the program's version, and
// laatste_cyclus_s the time (seconds since 1970 UTC) of the display cycle
// that handed them over: it stops moving when the meter's cycle hangs. A
// figure that is empty is left out, and a metric without any figure with it.
std::string metriekpagina(const Metriekwaarden& w, std::string_view versie,
                          std::optional<double> laatste_cyclus_s = std::nullopt);
// The page for several feeds: every sample of a feed carries its name as the
// label `feed`, first among its labels.
std::string metriekpagina(const std::vector<Metriekwaarden>& feeds, std::string_view versie,
                          std::optional<double> laatste_cyclus_s = std::nullopt);

// A label value as the format wants it: valid UTF-8 (a broken sequence
// becomes U+FFFD), with backslash, double quote and line feed escaped.
std::string labelwaarde(std::string_view tekst);
