#include "core/sound_switch.h"

#include <string>

#include "core/display_profile.h"
#include "core/state.h"
#include "core/status_text.h"
#include "services/services.h"

void beepIfSoundOn() {
    if (exerciseSettings.soundOn == 1) beep();
}

void soundSwitch() {
    float& soundOn = exerciseSettings.soundOn;
    if (soundOn == 0) {
        soundOn = 1;
        beep();
    } else {
        soundOn = 0;
    }
    // This beep sounds either way: on gives two, off gives one.
    beep();
    if (kProfile.soundMessage) writeStatusText(23, 13, soundOn == 1 ? "SI'" : "NO" + std::string(57, ' '));
}
