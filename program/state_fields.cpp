#include "program/state_fields.h"

#include "core/state.h"
#include "services/script_text.h"
#include "services/services.h"

namespace {

// The restart marker as the fields show it and a test sets it.
const std::string kRestartMarkerText = "dacapo";

// A number is shown as its single-precision value, so that `state` prints
// every field, whole or not, in the one form the scripts read and write.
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
        {"firstPhase", [](const Lesson& l) { return shown(l.settings.firstPhase); },
         [](Lesson& l, float v) { take(l.settings.firstPhase, v); }, nullptr},
        {"lastPhase", [](const Lesson& l) { return shown(l.settings.lastPhase); },
         [](Lesson& l, float v) { take(l.settings.lastPhase, v); }, nullptr},
        {"typeFirstWord", [](const Lesson& l) { return shown(l.settings.typeFirstWord); },
         [](Lesson& l, float v) { take(l.settings.typeFirstWord, v); }, nullptr},
        {"typeLastWord", [](const Lesson& l) { return shown(l.settings.typeLastWord); },
         [](Lesson& l, float v) { take(l.settings.typeLastWord, v); }, nullptr},
        {"firstWord", [](const Lesson& l) { return shown(l.settings.firstWord); },
         [](Lesson& l, float v) { take(l.settings.firstWord, v); }, nullptr},
        {"lastWord", [](const Lesson& l) { return shown(l.settings.lastWord); },
         [](Lesson& l, float v) { take(l.settings.lastWord, v); }, nullptr},
        {"soundOn", [](const Lesson& l) { return shown(l.settings.soundOn); },
         [](Lesson& l, float v) { take(l.settings.soundOn, v); }, nullptr},
        {"melodyIndex", [](const Lesson& l) { return shown(l.settings.melodyIndex); },
         [](Lesson& l, float v) { take(l.settings.melodyIndex, v); }, nullptr},
        {"drawColour", [](const Lesson& l) { return shown(l.settings.drawColour); },
         [](Lesson& l, float v) { take(l.settings.drawColour, v); }, nullptr},
        {"wordsDone", [](const Lesson& l) { return shown(l.totals.wordsDone); },
         [](Lesson& l, float v) { take(l.totals.wordsDone, v); }, nullptr},
        {"wrongKeys", [](const Lesson& l) { return shown(l.totals.wrongKeys); },
         [](Lesson& l, float v) { take(l.totals.wrongKeys, v); }, nullptr},
        {"rightKeys", [](const Lesson& l) { return shown(l.totals.rightKeys); },
         [](Lesson& l, float v) { take(l.totals.rightKeys, v); }, nullptr},
        {"elapsedSeconds", [](const Lesson& l) { return shown(l.totals.elapsedSeconds); },
         [](Lesson& l, float v) { take(l.totals.elapsedSeconds, v); }, nullptr},
        // Set by its text, cleared by any other.
        {"restartMarker", [](const Lesson& l) { return markerShown(l.run.restartMarker); },
         nullptr, [](Lesson& l, const std::string& t) { l.run.restartMarker = t == kRestartMarkerText; }},
        {"wordIndex", [](const Lesson& l) { return shown(l.run.wordIndex); },
         [](Lesson& l, float v) { take(l.run.wordIndex, v); }, nullptr},
        // The word as the exercise shows it, with the missing letter's gap;
        // a word set has none.
        {"currentWord", [](const Lesson& l) { return shown(wordAsShown(l)); },
         nullptr, [](Lesson& l, const std::string& t) { l.run.currentWord = t; l.missing.gapPosition = 0; }},
        {"bannerText", [](const Lesson& l) { return shown(l.run.bannerText); },
         nullptr, [](Lesson& l, const std::string& t) { l.run.bannerText = t; }},
        {"keyText", [](const Lesson& l) { return shown(l.run.keyText); },
         nullptr, [](Lesson& l, const std::string& t) { l.run.keyText = t; }},
        {"timingAnswer", [](const Lesson& l) { return shown(l.run.timingAnswer); },
         [](Lesson& l, float v) { take(l.run.timingAnswer, v); }, nullptr},
        {"letterCount", [](const Lesson& l) { return shown(l.layout.characterCount); },
         [](Lesson& l, float v) { take(l.layout.characterCount, v); }, nullptr},
        {"dotWidth", [](const Lesson& l) { return shown(l.layout.dotWidth); },
         [](Lesson& l, float v) { take(l.layout.dotWidth, v); }, nullptr},
        {"dotHeight", [](const Lesson& l) { return shown(l.layout.dotHeight); },
         [](Lesson& l, float v) { take(l.layout.dotHeight, v); }, nullptr},
        {"topOffset", [](const Lesson& l) { return shown(l.layout.topOffset); },
         [](Lesson& l, float v) { take(l.layout.topOffset, v); }, nullptr},
        {"slotColumn", [](const Lesson& l) { return shown(l.layout.slotColumn); },
         [](Lesson& l, float v) { take(l.layout.slotColumn, v); }, nullptr},
        {"missingPosition", [](const Lesson& l) { return shown(l.missing.position); },
         [](Lesson& l, float v) { take(l.missing.position, v); }, nullptr},
        {"expectedLetter", [](const Lesson& l) { return shown(l.hint.expectedLetter); },
         nullptr, [](Lesson& l, const std::string& t) { l.hint.expectedLetter = t; }},
        {"wrongRun", [](const Lesson& l) { return shown(l.hint.wrongRun); },
         [](Lesson& l, float v) { take(l.hint.wrongRun, v); }, nullptr},
        {"melodyLength", [](const Lesson& l) { return shown(l.melodyLength); },
         [](Lesson& l, float v) { take(l.melodyLength, v); }, nullptr},
    };
    // clang-format on
    return fields;
}
