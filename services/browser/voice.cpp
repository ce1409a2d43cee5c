// The page's voice: eSpeak NG's Italian voice, built to WebAssembly by
// tools/voice/build_espeak_wasm.sh, its data in the page's own file system
// under /espeak-ng-data. A word is spoken into memory, all at once: the
// engine has no audio output here, the page plays the samples itself.
#include "services/browser/voice.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <vector>

namespace {

// Where the page carries the data (the link's --embed-file).
constexpr const char* kDataFolder = "/espeak-ng-data";
constexpr const char* kVoice = "it";

std::vector<short> samples;

int takeSamples(short* wave, int count, espeak_EVENT* /*events*/) {
    // The end of the text comes as a call without samples.
    if (wave && count > 0) samples.insert(samples.end(), wave, wave + count);
    return 0;  // go on
}

// Starts the engine once, with the Italian voice; the answer is kept, so a
// page without its data fails every time in the same way, quickly.
bool engineReady() {
    static const bool ready = [] {
        espeak_ng_InitializePath(kDataFolder);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        if (espeak_ng_Initialize(&context) != ENS_OK) {
            espeak_ng_ClearErrorContext(&context);
            return false;
        }
        if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return false;
        espeak_SetSynthCallback(takeSamples);
        return espeak_ng_SetVoiceByName(kVoice) == ENS_OK;
    }();
    return ready;
}

}  // namespace

extern "C" int tirloVoiceSynth(const char* utf8, int rate, int pitch) {
    samples.clear();
    if (!utf8 || !engineReady()) return -1;
    espeak_ng_SetParameter(espeakRATE, rate, 0);
    espeak_ng_SetParameter(espeakPITCH, pitch, 0);
    if (espeak_ng_Synthesize(utf8, std::strlen(utf8) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) !=
            ENS_OK ||
        espeak_ng_Synchronize() != ENS_OK) {
        samples.clear();
        return -1;
    }
    return static_cast<int>(samples.size());
}

extern "C" const short* tirloVoiceSamples() { return samples.data(); }

extern "C" int tirloVoiceSampleRate() { return engineReady() ? espeak_ng_GetSampleRate() : 0; }
