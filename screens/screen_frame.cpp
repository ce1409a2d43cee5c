#include "screens/screen_frame.h"

#include "core/display_profile.h"
#include "core/key_codes.h"
#include "core/state.h"
#include "services/services.h"

const std::string kLongHeaderFirst = " TIRLO di Zanfrone - 1993 - Vers. 1.0 - Quinta parte (Parole e frasi)";
const std::string kLongHeaderSecond = " TIRLO di Zanfrone - 1993 - Vers. 1.0 - (Quinta parte: parole e frasi)";

bool entryGuardStops(const Lesson& lesson) { return lesson.run.restartMarker; }

void openMenuScreen() {
    setMode(VideoMode::Menu);
    clearScreen();
}

void writeAt(int row, int column, const std::string& text) {
    locate(row, column);
    printLine(text);
}

void writeTexts(std::initializer_list<ScreenText> texts) {
    for (const ScreenText& t : texts) writeAt(t.row, t.column, t.text);
}

void drawFrame(const Lesson& lesson, int x1, int y1, int x2, int y2) {
    // The CGA build draws them in drawColour, which is always 1 there; the
    // two-colour mode shows both as white.
    if (kProfile.menuFramesInDrawColour)
        drawBox(x1, y1, x2, y2, cintToInt(lesson.settings.drawColour));
    else
        drawBox(x1, y1, x2, y2);
}

int keyCode(const Lesson& lesson) {
    if (lesson.run.keyText.empty()) return kNoKeyCode;
    return static_cast<unsigned char>(lesson.run.keyText[0]);
}

void leaveScreen(Lesson& lesson) {
    lesson.run.restartMarker = true;
    if (lesson.run.wordIndex > 1) lesson.run.wordIndex -= 1;
    setMode(VideoMode::Exercise);
    clearScreen();
}
