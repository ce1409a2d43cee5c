#include "program/state_fields.h"

#include "core/state.h"

const std::vector<StateField>& stateFields() {
    // clang-format off
    static const std::vector<StateField> fields = {
        {"firstPhase", &exerciseSettings.firstPhase, nullptr},
        {"lastPhase", &exerciseSettings.lastPhase, nullptr},
        {"typeFirstWord", &exerciseSettings.typeFirstWord, nullptr},
        {"typeLastWord", &exerciseSettings.typeLastWord, nullptr},
        {"firstWord", &exerciseSettings.firstWord, nullptr},
        {"lastWord", &exerciseSettings.lastWord, nullptr},
        {"soundOn", &exerciseSettings.soundOn, nullptr},
        {"melodyIndex", &exerciseSettings.melodyIndex, nullptr},
        {"drawColour", &exerciseSettings.drawColour, nullptr},
        {"wordsDone", &scoreTotals.wordsDone, nullptr},
        {"wrongKeys", &scoreTotals.wrongKeys, nullptr},
        {"rightKeys", &scoreTotals.rightKeys, nullptr},
        {"elapsedSeconds", &scoreTotals.elapsedSeconds, nullptr},
        {"restartMarker", nullptr, &runState.restartMarker},
        {"wordIndex", &runState.wordIndex, nullptr},
        {"currentWord", nullptr, &runState.currentWord},
        {"bannerText", nullptr, &runState.bannerText},
        {"keyText", nullptr, &runState.keyText},
        {"timingAnswer", &runState.timingAnswer, nullptr},
        {"letterCount", &letterLayout.letterCount, nullptr},
        {"dotWidth", &letterLayout.dotWidth, nullptr},
        {"dotHeight", &letterLayout.dotHeight, nullptr},
        {"topOffset", &letterLayout.topOffset, nullptr},
        {"slotColumn", &letterLayout.slotColumn, nullptr},
        {"missingPosition", &missingPosition, nullptr},
        {"expectedLetter", nullptr, &expectedLetter},
        {"wrongRun", &wrongRun, nullptr},
        {"melodyLength", &melodyLength, nullptr},
    };
    // clang-format on
    return fields;
}
