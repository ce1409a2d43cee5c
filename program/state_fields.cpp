#include "program/state_fields.h"

#include "core/state.h"
#include "services/replay/replay_backend.h"
#include "services/services.h"

namespace {

// The restart marker as the fields show it and a test sets it.
const std::string kRestartMarkerText = "dacapo";

// A number is shown as the single-precision value the field held before it
// had a type of its own, so that a whole number reads as it always did.
std::string shown(float value) { return formatNumber(value); }
std::string shown(int value) { return formatNumber(static_cast<float>(value)); }
std::string shown(bool on) { return formatNumber(on ? 1.0f : 0.0f); }
std::string shown(Phase phase) { return shown(phaseNumber(phase)); }
std::string shown(const std::string& text) { return quoteText(text); }
std::string markerShown(bool set) { return quoteText(set ? kRestartMarkerText : std::string()); }

// What `set` gives each kind of field. A whole number is cut to its whole
// part and held within +-kWholeNumberLimit (toInt), so that no value a
// script gives makes the program's arithmetic on it overflow; a flag is on
// for 1 and off for any other number.
void take(float& field, float value) { field = value; }
void take(int& field, float value) { field = toInt(value); }
void take(bool& field, float value) { field = value == 1; }
void take(Phase& field, float value) { field = phaseOfNumber(toInt(value)); }

}  // namespace

const std::vector<StateField>& stateFields() {
    // clang-format off
    static const std::vector<StateField> fields = {
        {"firstPhase", [] { return shown(exerciseSettings.firstPhase); },
         [](float v) { take(exerciseSettings.firstPhase, v); }, nullptr},
        {"lastPhase", [] { return shown(exerciseSettings.lastPhase); },
         [](float v) { take(exerciseSettings.lastPhase, v); }, nullptr},
        {"typeFirstWord", [] { return shown(exerciseSettings.typeFirstWord); },
         [](float v) { take(exerciseSettings.typeFirstWord, v); }, nullptr},
        {"typeLastWord", [] { return shown(exerciseSettings.typeLastWord); },
         [](float v) { take(exerciseSettings.typeLastWord, v); }, nullptr},
        {"firstWord", [] { return shown(exerciseSettings.firstWord); },
         [](float v) { take(exerciseSettings.firstWord, v); }, nullptr},
        {"lastWord", [] { return shown(exerciseSettings.lastWord); },
         [](float v) { take(exerciseSettings.lastWord, v); }, nullptr},
        {"soundOn", [] { return shown(exerciseSettings.soundOn); },
         [](float v) { take(exerciseSettings.soundOn, v); }, nullptr},
        {"melodyIndex", [] { return shown(exerciseSettings.melodyIndex); },
         [](float v) { take(exerciseSettings.melodyIndex, v); }, nullptr},
        {"drawColour", [] { return shown(exerciseSettings.drawColour); },
         [](float v) { take(exerciseSettings.drawColour, v); }, nullptr},
        {"wordsDone", [] { return shown(scoreTotals.wordsDone); },
         [](float v) { take(scoreTotals.wordsDone, v); }, nullptr},
        {"wrongKeys", [] { return shown(scoreTotals.wrongKeys); },
         [](float v) { take(scoreTotals.wrongKeys, v); }, nullptr},
        {"rightKeys", [] { return shown(scoreTotals.rightKeys); },
         [](float v) { take(scoreTotals.rightKeys, v); }, nullptr},
        {"elapsedSeconds", [] { return shown(scoreTotals.elapsedSeconds); },
         [](float v) { take(scoreTotals.elapsedSeconds, v); }, nullptr},
        // Set by its text, cleared by any other.
        {"restartMarker", [] { return markerShown(runState.restartMarker); },
         nullptr, [](const std::string& text) { runState.restartMarker = text == kRestartMarkerText; }},
        {"wordIndex", [] { return shown(runState.wordIndex); },
         [](float v) { take(runState.wordIndex, v); }, nullptr},
        // The word as the exercise shows it, with the missing letter's gap;
        // a word set has none.
        {"currentWord", [] { return shown(wordShown()); },
         nullptr, [](const std::string& text) { runState.currentWord = text; gapPosition = 0; }},
        {"bannerText", [] { return shown(runState.bannerText); },
         nullptr, [](const std::string& text) { runState.bannerText = text; }},
        {"keyText", [] { return shown(runState.keyText); },
         nullptr, [](const std::string& text) { runState.keyText = text; }},
        {"timingAnswer", [] { return shown(runState.timingAnswer); },
         [](float v) { take(runState.timingAnswer, v); }, nullptr},
        {"letterCount", [] { return shown(letterLayout.characterCount); },
         [](float v) { take(letterLayout.characterCount, v); }, nullptr},
        {"dotWidth", [] { return shown(letterLayout.dotWidth); },
         [](float v) { take(letterLayout.dotWidth, v); }, nullptr},
        {"dotHeight", [] { return shown(letterLayout.dotHeight); },
         [](float v) { take(letterLayout.dotHeight, v); }, nullptr},
        {"topOffset", [] { return shown(letterLayout.topOffset); },
         [](float v) { take(letterLayout.topOffset, v); }, nullptr},
        {"slotColumn", [] { return shown(letterLayout.slotColumn); },
         [](float v) { take(letterLayout.slotColumn, v); }, nullptr},
        {"missingPosition", [] { return shown(missingPosition); },
         [](float v) { take(missingPosition, v); }, nullptr},
        {"expectedLetter", [] { return shown(expectedLetter); },
         nullptr, [](const std::string& text) { expectedLetter = text; }},
        {"wrongRun", [] { return shown(wrongRun); },
         [](float v) { take(wrongRun, v); }, nullptr},
        {"melodyLength", [] { return shown(melodyLength); },
         [](float v) { take(melodyLength, v); }, nullptr},
    };
    // clang-format on
    return fields;
}
