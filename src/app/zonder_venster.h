// The run without a window (--headless): the same engine as the window's,
// for machines that nobody watches. Each status text goes to standard output
// as one line with the local time in front; the run ends as a close of the
// window does when the system asks it to (einde.h).
#pragma once

#include <vector>

#include "app/feedbestand.h"
#include "app/startkeuzes.h"
#include "scales/schalen.h"

// Runs until the end is asked for; the exit status: 0 after such an end, 1
// when there is nothing to measure (no audio layer, no input).
// The application object must exist. hint: how to get the audio layer, for
// the message when it is missing.
int draai_zonder_venster(const Schalen& schalen, Startkeuzes keuzes, const char* hint);

// The same for several feeds at once (--feeds): one engine per feed, all on
// one input list, one display cycle and one metrics endpoint. Each line
// carries the feed's name after the time. keuzes: what the command line sets
// for every feed (--loudness, --metrics, --mode, --scale, --target).
int draai_feeds(const Schalen& schalen, Startkeuzes keuzes, const std::vector<Feed>& feeds, const char* hint);

// Picks the toolkit's platform for a run without a display, before the
// application object is made.
void kies_platform_zonder_venster();
