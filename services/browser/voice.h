// The page's voice (built with TIRLO_WEB_VOICE=ON): Italian words spoken
// into a buffer of 16-bit mono samples that the page's side reads from the
// WebAssembly memory (voice.js). The calls only compute, so the page may
// make them while the program waits.
#pragma once

// The engine's range of speeds, in words a minute; 175 is its usual one.
constexpr int kVoiceSlowest = 80;
constexpr int kVoiceFastest = 450;

extern "C" {

// Speaks `utf8` (UTF-8 text, ended by a zero) with the Italian voice at
// `rate` words a minute (kept within the range above) and `pitch` 0 to 100
// (50 is the voice's own). Gives the number of samples made, at
// tirloVoiceSampleRate(), or -1 when the voice cannot start (its data
// missing) or the text cannot be spoken. The samples stay in the buffer
// until the next call.
int tirloVoiceSynth(const char* utf8, int rate, int pitch);

// The buffer of the last tirloVoiceSynth.
const short* tirloVoiceSamples();

// The engine's samples a second (22050), or 0 when the voice cannot start.
int tirloVoiceSampleRate();
}
