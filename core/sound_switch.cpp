#include "core/sound_switch.h"

#include <string>

#include "core/display_profile.h"
#include "core/state.h"
#include "core/status_text.h"
#include "services/services.h"

void beepIfSoundOn(const Lesson& lesson) {
    if (lesson.settings.soundOn) beep();
}

void soundSwitch(Lesson& lesson) {
    bool& soundOn = lesson.settings.soundOn;
    soundOn = !soundOn;
    if (soundOn) beep();
    // This beep sounds either way: on gives two, off gives one.
    beep();
    if (kProfile.soundMessage) writeStatusText(23, 13, soundOn ? "SI'" : "NO" + std::string(57, ' '));
}
