// The display profile: every choice that tells the VGA build from the CGA
// build, fixed when the executable is built. Nothing is detected at run time.
#pragma once

#include "services/adapter.h"
#include "services/services.h"

// A colour worked out from drawColour: drawColour * scale + offset, rounded
// to the nearest whole number (halves to even) as the drawings take it.
struct ColourRule {
    float scale;
    float offset;
    int number(float drawColour) const {
        return cintToInt(drawColour * scale + offset);
    }
};

// Left and top edges of the three outlines of a cursor frame that differ
// between the builds. The top edge is topBase - topDots * dotHeight.
struct CursorCorners {
    float left[3];  // added to slotColumn * dotWidth, outlines A, B, C
    float topBase;
    float topDots;
};

enum class ScoreColourScheme {
    Foreground,          // setColours(CINT(rnd * 128))
    BackgroundPalette,   // setColours(CINT(rnd * 2), CINT(rnd * 16))
};

struct DisplayProfile {
    const char* name;
    bool pictureScreen;     // the title picture "1.pic" before the title screen
    bool bindsF9;           // F9 picks a new drawing colour
    bool soundMessage;      // F7 writes "SI'" or "NO"
    bool melodyMessage;     // F8 writes "Melodia cambiata"
    bool farewellPicture;   // F10 shows the picture again in the menu mode

    // Colours of the exercise drawings.
    ColourRule word;          // drawWord, the "+" row too
    ColourRule typedLetter;   // drawTypedLetter, the "*" too
    ColourRule reverseLetter; // drawTypedLetterBack
    ColourRule banner;        // drawBanner
    ColourRule restoredLetter;  // drawMissingLetter
    ColourRule cursorFrame;
    ColourRule clearFrame1, clearFrame2;
    ColourRule scoreFrame, scoreInnerFrame, scoreBottomFrame;
    ColourRule endFrameEdge;
    float endFrameStep;       // frame k of the end-of-word screen: drawColour + step * inset
    ScoreColourScheme scoreColours;
    bool menuFramesInDrawColour;

    CursorCorners copyFrame;
    CursorCorners reverseFrame;
    CursorCorners dictationFrame;
};

constexpr DisplayProfile kVgaProfile = {
    "VGA", true, true, true, true, true,
    {1, 120}, {1, 0}, {1, 60}, {1, 30}, {1, 100}, {1, 0},
    {1, 0}, {2, 0},
    {1, 0}, {2, 0}, {0.5f, 0},
    {1, 0}, 10,
    ScoreColourScheme::Foreground,
    false,
    {{2, 3, 1}, 64, 4},
    {{4, 2, 3}, 64, 4},
    {{2, 3, 1}, 64, 4},
};

constexpr DisplayProfile kCgaProfile = {
    "CGA", false, false, false, false, false,
    {1, 1}, {1, 0}, {1, 7}, {1, 3}, {1, 0}, {1, 0},
    {1, 0}, {1, 0},
    {1, 0}, {1, 0}, {1, 0},
    {1, 0}, 0,
    ScoreColourScheme::BackgroundPalette,
    true,
    {{6, 7, 5}, 66, 5},
    {{4, 2, 3}, 60, 4},
    {{2, 3, 1}, 62, 4},
};

inline constexpr const DisplayProfile& kProfile = kCgaAdapter ? kCgaProfile : kVgaProfile;
