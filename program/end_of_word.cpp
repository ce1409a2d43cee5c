#include "program/end_of_word.h"

#include "core/display_profile.h"
#include "core/state.h"
#include "exercise/word_display.h"
#include "music/melody_player.h"
#include "services/services.h"

void endOfWordStep(Lesson& lesson) {
    if (lesson.run.restartMarker) return;
    clearScreen();
    drawBanner(lesson);
    const float colour = lesson.settings.drawColour;
    drawBox(1, 1, 319, 199, kProfile.endFrameEdge.number(colour));
    // Four frames, each two dots further in at top and bottom, stepping
    // through the colours (all in drawColour on the CGA build).
    for (int a = 0; a <= 6; a += 2) drawBox(3, 3 + a, 317, 197 - a, cintToInt(colour + kProfile.endFrameStep * a));
    chooseMelody(lesson);
    clearScreen();
}
