// What every menu screen shares: the menu mode, the headers, the texts
// written at their rows and columns, the frames, the key code, the entry
// guard and the leaving steps.
#pragma once

#include <initializer_list>
#include <string>

struct Lesson;

// " TIRLO di Zanfrone - 1993 - ..." in its two forms; the short header is
// kShortHeader (core/state.h).
extern const std::string kLongHeaderFirst;
extern const std::string kLongHeaderSecond;

struct ScreenText {
    int row;
    int column;
    std::string text;
};

// The entry guard: true when the restart marker is already set, and the
// screen must do nothing at all.
bool entryGuardStops(const Lesson& lesson);

// MenuMode, an empty screen, the cursor at row 1, column 1.
void openMenuScreen();

// locate(row, column), then printLine(text), for each text in order.
void writeTexts(std::initializer_list<ScreenText> texts);
void writeAt(int row, int column, const std::string& text);

// A rectangle outline in white, the frames of the main menu and the phase
// settings screen.
void drawFrame(const Lesson& lesson, int x1, int y1, int x2, int y2);

// The key the shared key wait left in keyText, as the code of its first
// character, to compare with the codes of core/key_codes.h; kNoKeyCode when
// the key text is empty.
int keyCode(const Lesson& lesson);

// The leaving steps: the restart marker is set, the word index
// steps back by 1 when above 1, and the exercise screen comes back empty.
// A screen whose wait ended without a key because the restart marker was
// set (a screen opened over it has ended) just returns: the inner screen's
// leaving steps have already done all this, and the word index is not
// stepped back a second time.
void leaveScreen(Lesson& lesson);
