// What the audio layer needs from the platform's own audio systems below
// PortAudio. Each platform has files of its own (linux_*.cpp: ALSA, JACK,
// PulseAudio; windows_*.cpp: WASAPI), and the build picks them.
#pragma once

// Before the audio layer starts: the systems below it print nothing of their own.
void stil_audiosystemen();

// Right after the audio layer started: lets go of what only its first probe needed.
void na_audiostart();

// First thing on the audio thread, for the rest of its life: what the
// platform's audio systems need of a thread that calls them.
void draad_begint();
