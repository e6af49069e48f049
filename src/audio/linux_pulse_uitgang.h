// Questions to the PulseAudio server (also PipeWire's PulseAudio server): its
// default output, and the desktop's names of its inputs (platform.h,
// bronnen_op_naam).
#pragma once

#include <optional>
#include <string>

#include "metering/kanaalindeling.h"

// The name of the default sink, asked of the PulseAudio server that this
// process's PulseAudio clients reach. Empty when none answers within about two
// seconds; never starts a server.
std::optional<std::string> pulse_standaard_uitgang();

// The layout of the channels of source `naam`, from its channel map: front
// speakers count, the LFE does not, side and rear speakers by their own roles, and
// auxiliary and top channels are left out. Empty when no server answers or
// the source is unknown.
Kanaalindeling pulse_bron_indeling(const std::string& naam);
