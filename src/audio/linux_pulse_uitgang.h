// Questions to the PulseAudio server (also PipeWire's PulseAudio server): its
// default output, and the desktop's names of its inputs (platform.h,
// bronnen_op_naam).
#pragma once

#include <optional>
#include <string>

// The name of the default sink, asked of the PulseAudio server that this
// process's PulseAudio clients reach. Empty when none answers within about two
// seconds; never starts a server.
std::optional<std::string> pulse_standaard_uitgang();
