#include "program/state_fields.h"

#include "core/state.h"
#include "services/replay/replay_backend.h"
#include "services/services.h"

namespace {

std::string shown(float value) { return formatNumber(value); }
std::string shown(const std::string& text) { return quoteText(text); }

// What `set` gives each kind of field. A whole number is cut to its whole
// part and held within +-kWholeNumberLimit (toInt), so that no value a
// script gives makes the program's arithmetic on it overflow; a flag is on
// for 1 and off for any other number; the restart marker is set by
// "dacapo" and cleared by any other text.
float wholeNumber(float value) { return static_cast<float>(toInt(value)); }
float flag(float value) { return value == 1 ? 1.0f : 0.0f; }
std::string marker(const std::string& text) { return text == kDacapo ? kDacapo : std::string(); }

}  // namespace

const std::vector<StateField>& stateFields() {
    // clang-format off
    static const std::vector<StateField> fields = {
        {"firstPhase", [] { return shown(exerciseSettings.firstPhase); },
         [](float v) { exerciseSettings.firstPhase = wholeNumber(v); }, nullptr},
        {"lastPhase", [] { return shown(exerciseSettings.lastPhase); },
         [](float v) { exerciseSettings.lastPhase = wholeNumber(v); }, nullptr},
        {"typeFirstWord", [] { return shown(exerciseSettings.typeFirstWord); },
         [](float v) { exerciseSettings.typeFirstWord = wholeNumber(v); }, nullptr},
        {"typeLastWord", [] { return shown(exerciseSettings.typeLastWord); },
         [](float v) { exerciseSettings.typeLastWord = wholeNumber(v); }, nullptr},
        {"firstWord", [] { return shown(exerciseSettings.firstWord); },
         [](float v) { exerciseSettings.firstWord = wholeNumber(v); }, nullptr},
        {"lastWord", [] { return shown(exerciseSettings.lastWord); },
         [](float v) { exerciseSettings.lastWord = wholeNumber(v); }, nullptr},
        {"soundOn", [] { return shown(exerciseSettings.soundOn); },
         [](float v) { exerciseSettings.soundOn = flag(v); }, nullptr},
        {"melodyIndex", [] { return shown(exerciseSettings.melodyIndex); },
         [](float v) { exerciseSettings.melodyIndex = wholeNumber(v); }, nullptr},
        {"drawColour", [] { return shown(exerciseSettings.drawColour); },
         [](float v) { exerciseSettings.drawColour = v; }, nullptr},
        {"wordsDone", [] { return shown(scoreTotals.wordsDone); },
         [](float v) { scoreTotals.wordsDone = wholeNumber(v); }, nullptr},
        {"wrongKeys", [] { return shown(scoreTotals.wrongKeys); },
         [](float v) { scoreTotals.wrongKeys = wholeNumber(v); }, nullptr},
        {"rightKeys", [] { return shown(scoreTotals.rightKeys); },
         [](float v) { scoreTotals.rightKeys = wholeNumber(v); }, nullptr},
        {"elapsedSeconds", [] { return shown(scoreTotals.elapsedSeconds); },
         [](float v) { scoreTotals.elapsedSeconds = v; }, nullptr},
        {"restartMarker", [] { return shown(runState.restartMarker); },
         nullptr, [](const std::string& t) { runState.restartMarker = marker(t); }},
        {"wordIndex", [] { return shown(runState.wordIndex); },
         [](float v) { runState.wordIndex = wholeNumber(v); }, nullptr},
        {"currentWord", [] { return shown(runState.currentWord); },
         nullptr, [](const std::string& t) { runState.currentWord = t; }},
        {"bannerText", [] { return shown(runState.bannerText); },
         nullptr, [](const std::string& t) { runState.bannerText = t; }},
        {"keyText", [] { return shown(runState.keyText); },
         nullptr, [](const std::string& t) { runState.keyText = t; }},
        {"timingAnswer", [] { return shown(runState.timingAnswer); },
         [](float v) { runState.timingAnswer = flag(v); }, nullptr},
        {"letterCount", [] { return shown(letterLayout.letterCount); },
         [](float v) { letterLayout.letterCount = wholeNumber(v); }, nullptr},
        {"dotWidth", [] { return shown(letterLayout.dotWidth); },
         [](float v) { letterLayout.dotWidth = v; }, nullptr},
        {"dotHeight", [] { return shown(letterLayout.dotHeight); },
         [](float v) { letterLayout.dotHeight = v; }, nullptr},
        {"topOffset", [] { return shown(letterLayout.topOffset); },
         [](float v) { letterLayout.topOffset = v; }, nullptr},
        {"slotColumn", [] { return shown(letterLayout.slotColumn); },
         [](float v) { letterLayout.slotColumn = wholeNumber(v); }, nullptr},
        {"missingPosition", [] { return shown(missingPosition); },
         [](float v) { missingPosition = wholeNumber(v); }, nullptr},
        {"expectedLetter", [] { return shown(expectedLetter); },
         nullptr, [](const std::string& t) { expectedLetter = t; }},
        {"wrongRun", [] { return shown(wrongRun); },
         [](float v) { wrongRun = wholeNumber(v); }, nullptr},
        {"melodyLength", [] { return shown(melodyLength); },
         [](float v) { melodyLength = wholeNumber(v); }, nullptr},
    };
    // clang-format on
    return fields;
}
