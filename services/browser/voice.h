// The page's voice (built with TIRLO_WEB_VOICE=ON): Italian words spoken
// into a buffer of 16-bit mono samples that the page's side reads from the
// WebAssembly memory (voice.js). The calls only compute, so the page may
// make them while the program waits.
#pragma once

extern "C" {

// Speaks `utf8` (UTF-8 text, ended by a zero) with the Italian voice at
// `rate` words a minute (the engine's usual is 175; it speaks anything
// under 80 at 80 and anything over 450 at 450) and `pitch` 0 to 99 (50 is
// the voice's own; more is taken as 99). Gives the number of samples
// made, at tirloVoiceSampleRate(), or -1 when the voice cannot start (its
// data missing) or the text cannot be spoken. The samples stay in the
// buffer until the next call.
int tirloVoiceSynth(const char* utf8, int rate, int pitch);

// The buffer of the last tirloVoiceSynth.
const short* tirloVoiceSamples();

// The engine's samples a second (22050), or 0 when the voice cannot start.
int tirloVoiceSampleRate();
}
