// The Italian voice of eSpeak NG: the engine started once, its samples
// handed on as they are made, and the few texts it reads wrong rewritten.
#include "services/window/espeak_voice.h"

#include <mutex>
#include <string_view>
#include <vector>

#include "services/cp437.h"
#include "services/messages.h"

#if TIRLO_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace {

bool isVowel(char32_t c) { return std::u32string_view(U"aeiouAEIOUàèéìòùÀÈÉÌÒÙ").find(c) != std::u32string_view::npos; }

std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string utf8OfAll(const std::vector<char32_t>& text) {
    std::string out;
    for (char32_t c : text) out += utf8Of(c);
    return out;
}

#if TIRLO_ESPEAK
// One caller at a time: the engine, its callback and what the callback
// hands on are shared by the whole process.
std::mutex engineTurn;
bool tried = false;
bool ready = false;
std::string whyNot;
int sampleRate = 0;

// Where the samples of the utterance being made go.
const std::function<bool(const float*, int)>* taking = nullptr;
std::vector<float> converted;

int takeSamples(short* wav, int count, espeak_EVENT*) {
    if (wav == nullptr || count <= 0 || taking == nullptr) return 0;
    converted.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) converted[i] = wav[i] / 32768.0f;
    return (*taking)(converted.data(), count) ? 0 : 1;
}
#endif

}  // namespace

std::string textForEspeak(const std::string& utf8) {
    std::vector<char32_t> text = codePoints(utf8);
    for (std::size_t i = 2; i + 1 < text.size(); ++i) {
        const bool apostrophe = text[i] == U'\'' || text[i] == 0x2019;
        const bool gl = (text[i - 2] == U'g' || text[i - 2] == U'G') && (text[i - 1] == U'l' || text[i - 1] == U'L');
        if (!apostrophe || !gl || !isVowel(text[i + 1])) continue;
        // gl'i... is gli..., gl'a... glia...: the gl is then the one of "gli".
        const char32_t next = text[i + 1];
        if (next == U'i' || next == U'I' || next == 0xEC || next == 0xCC)
            text.erase(text.begin() + static_cast<std::ptrdiff_t>(i));
        else
            text[i] = U'i';
    }
    return utf8OfAll(text);
}

#if TIRLO_ESPEAK

bool espeakBuiltIn() { return true; }

bool startEspeak(std::string& problem) {
    std::lock_guard<std::mutex> turn(engineTurn);
    if (!tried) {
        tried = true;
        // Synchronous: the samples come back through the callback on this
        // thread, and the engine opens no sound device of its own. Without
        // its data it must not end the process, as it would by default.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) {
            whyNot = tr("eSpeak NG cannot start (is espeak-ng-data installed?)");
        } else if (espeak_SetVoiceByName("it") != EE_OK) {
            whyNot = tr("eSpeak NG has no Italian voice");
            espeak_Terminate();
        } else {
            espeak_SetSynthCallback(takeSamples);
            espeak_SetParameter(espeakRATE, kSpeechWordsPerMinute, 0);
            espeak_SetParameter(espeakPITCH, kSpeechPitch, 0);
            sampleRate = rate;
            ready = true;
        }
    }
    problem = whyNot;
    return ready;
}

int espeakSampleRate() {
    std::lock_guard<std::mutex> turn(engineTurn);
    return sampleRate;
}

bool espeakSynthesise(const std::string& utf8, const std::function<bool(const float*, int)>& take) {
    std::lock_guard<std::mutex> turn(engineTurn);
    if (!ready) return false;
    taking = &take;
    const espeak_ERROR result =
        espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    taking = nullptr;
    return result == EE_OK;
}

std::string espeakPhonemes(const std::string& utf8) {
    std::lock_guard<std::mutex> turn(engineTurn);
    if (!ready) return "";
    std::string phonemes;
    const void* text = utf8.c_str();
    while (text != nullptr) {
        const char* clause = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, 0);
        if (clause == nullptr) break;
        if (!phonemes.empty()) phonemes += ' ';
        phonemes += clause;
    }
    return phonemes;
}

#else

bool espeakBuiltIn() { return false; }

bool startEspeak(std::string& problem) {
    problem = tr("this build has no voice: eSpeak NG (libespeak-ng-dev) was missing when it was built");
    return false;
}

int espeakSampleRate() { return 0; }

bool espeakSynthesise(const std::string&, const std::function<bool(const float*, int)>&) { return false; }

std::string espeakPhonemes(const std::string&) { return ""; }

#endif
