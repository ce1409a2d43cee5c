#include "program/function_keys.h"

#include "core/display_profile.h"
#include "core/sound_switch.h"
#include "core/state.h"
#include "core/status_text.h"
#include "music/melody_table.h"
#include "program/farewell.h"
#include "screens/screens.h"
#include "services/services.h"
#include "program/word_choice_screen.h"

namespace {

// The handlers of F1, F8 and F9; F7 is soundSwitch, F10 the farewell.
void informationKey() {
    clearScreen();
    beepIfSoundOn();
    informationPages();
}

void melodyKey() {
    nextMelody();
    if (kProfile.melodyMessage) writeStatusText(23, 24, "     Melodia cambiata" + std::string(26, ' '));
}

void drawColourKey() {
    seedRandom(clockSeconds());
    // A colour that rounds to 0 would draw typed letters and cursor frames
    // in the background colour: pick again.
    do {
        exerciseSettings.drawColour = randomNumber() * 128;
    } while (cint(exerciseSettings.drawColour) == 0);
}

struct FunctionKey {
    int number;
    KeyHandler handler;
    bool bound;
};

// In key order. The CGA build leaves F9 unbound: it reaches readKey as an
// extended key.
// clang-format off
const FunctionKey kFunctionKeys[] = {
    {1, informationKey, true},
    {2, mainMenu, true},
    {3, phaseSettingsScreen, true},
    {4, diskListScreen, true},
    {5, wordChoiceScreen, true},
    {6, scoresScreen, true},
    {7, soundSwitch, true},
    {8, melodyKey, true},
    {9, drawColourKey, kProfile.bindsF9},
    {10, farewell, true},
};
// clang-format on

}  // namespace

void bindFunctionKeys() {
    for (const FunctionKey& key : kFunctionKeys) {
        if (!key.bound) continue;
        trapFunctionKey(key.number, key.handler);
        enableKeyTraps(key.number);
    }
}

// Every function key ends the farewell's wait like any other key from here
// on; none opens a screen or changes a setting any more.
void releaseFunctionKeys() {
    for (const FunctionKey& key : kFunctionKeys)
        if (key.bound) disableKeyTraps(key.number);
}
