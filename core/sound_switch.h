// The sound switch: soundOn turns every feedback sound, beep and melody on
// or off; F7 flips it.
#pragma once

struct Lesson;

// A beep, only while the sound is on.
void beepIfSoundOn(const Lesson& lesson);

// F7: switches the sound and beeps (twice when it comes on, once when it
// goes off); the VGA build writes "SI'" or "NO" on row 23.
void soundSwitch(Lesson& lesson);
