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

// The handlers of F1, F8, F9 and F10; F7 is soundSwitch.
void informationKey(Lesson& lesson) {
    clearScreen();
    beepIfSoundOn(lesson);
    informationPages(lesson);
}

void melodyKey(Lesson& lesson) {
    nextMelody(lesson);
    if (kProfile.melodyMessage) writeStatusText(23, 24, "     Melodia cambiata" + std::string(26, ' '));
}

void drawColourKey(Lesson& lesson) {
    seedRandom(clockSeconds());
    // A colour that rounds to 0 would draw typed letters and cursor frames
    // in the background colour: pick again.
    do {
        lesson.settings.drawColour = randomNumber() * 128;
    } while (cint(lesson.settings.drawColour) == 0);
}

void farewellKey(Lesson&) { farewell(); }

struct FunctionKey {
    int number;
    void (*handler)(Lesson&);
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
    {10, farewellKey, true},
};
// clang-format on

}  // namespace

void bindFunctionKeys(Lesson& lesson) {
    for (const FunctionKey& key : kFunctionKeys) {
        if (!key.bound) continue;
        trapFunctionKey(key.number, [&lesson, handler = key.handler] { handler(lesson); });
        enableKeyTraps(key.number);
    }
}

// Every function key ends the farewell's wait like any other key from here
// on; none opens a screen or changes a setting any more.
void releaseFunctionKeys() {
    for (const FunctionKey& key : kFunctionKeys)
        if (key.bound) disableKeyTraps(key.number);
}
