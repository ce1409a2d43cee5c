// The display profile: the program's own choices that tell the VGA build
// from the CGA build (the picture screen at start-up, the F7 and F8 messages,
// the F9 binding, the farewell screen, the colours and corners of the
// exercise drawings, the colour change at the score line, the colour of the
// menu frames), fixed when the executable is built. Nothing is detected at
// run time.
//
// The adapter's own differences are not here: the services cannot include
// core/, so they keep them. services/adapter.h picks the adapter from the
// same build option, and services/video.cpp follows it in the colour numbers
// the exercise mode keeps (0 to 3 on CGA), its text colour and starting
// foreground, what setColours changes and the colours a pixel shows. The
// browser page also leaves F9 out of its key bar in the CGA build.
#pragma once

#include "services/adapter.h"
#include "services/services.h"

// A colour worked out from drawColour: drawColour * scale + offset, rounded
// to the nearest whole number (halves to even) as the drawings take it.
struct ColourRule {
    float scale;
    float offset;
    int number(float drawColour) const { return cintToInt(drawColour * scale + offset); }
};

// Left and top edges of the three outlines of a cursor frame that differ
// between the builds. The top edge is topBase - topDots * dotHeight.
struct CursorCorners {
    float left[3];  // added to slotColumn * dotWidth, outlines A, B, C
    float topBase;
    float topDots;
};

enum class ScoreColourScheme {
    Foreground,         // setColours(CINT(rnd * 128)), drawn again while it is 0
    BackgroundPalette,  // setColours(CINT(rnd * 2), CINT(rnd * 16))
};

struct DisplayProfile {
    const char* name;
    bool pictureScreen;  // the title picture "1.pic" before the title screen
    bool bindsF9;        // F9 picks a new drawing colour
    bool soundMessage;   // F7 writes "SI'" or "NO"
    bool melodyMessage;  // F8 writes "Melodia cambiata"
    // F10 shows the picture again in the menu mode with the thanks and the
    // contact lines; otherwise two farewell lines in the current mode.
    bool farewellPicture;

    // Colours of the exercise drawings.
    ColourRule word;            // drawWord, the "+" row too
    ColourRule typedLetter;     // drawTypedLetter, the "*" too
    ColourRule reverseLetter;   // drawTypedLetterBack
    ColourRule banner;          // drawBanner
    ColourRule restoredLetter;  // drawMissingLetter
    ColourRule cursorFrame;
    ColourRule clearFrame1, clearFrame2;
    ColourRule scoreFrame, scoreInnerFrame, scoreBottomFrame;
    ColourRule endFrameEdge;
    float endFrameStep;  // frame k of the end-of-word screen: drawColour + step * inset
    ScoreColourScheme scoreColours;
    bool menuFramesInDrawColour;

    CursorCorners copyFrame;
    CursorCorners reverseFrame;
    CursorCorners dictationFrame;
};

// clang-format off
constexpr DisplayProfile kVgaProfile = {
    "VGA",                          // name
    true,                           // pictureScreen
    true,                           // bindsF9
    true,                           // soundMessage
    true,                           // melodyMessage
    true,                           // farewellPicture
    {1, 120},                       // word
    {1, 0},                         // typedLetter
    {1, 60},                        // reverseLetter
    {1, 30},                        // banner
    {1, 100},                       // restoredLetter
    {1, 0},                         // cursorFrame
    {1, 0},                         // clearFrame1
    {2, 0},                         // clearFrame2
    {1, 0},                         // scoreFrame
    {2, 0},                         // scoreInnerFrame
    {0.5f, 0},                      // scoreBottomFrame
    {1, 0},                         // endFrameEdge
    10,                             // endFrameStep
    ScoreColourScheme::Foreground,  // scoreColours
    false,                          // menuFramesInDrawColour
    {{2, 3, 1}, 64, 4},             // copyFrame
    {{4, 2, 3}, 64, 4},             // reverseFrame
    {{2, 3, 1}, 64, 4},             // dictationFrame
};
// clang-format on

// clang-format off
constexpr DisplayProfile kCgaProfile = {
    "CGA",                                 // name
    false,                                 // pictureScreen
    false,                                 // bindsF9
    false,                                 // soundMessage
    false,                                 // melodyMessage
    false,                                 // farewellPicture
    {1, 1},                                // word
    {1, 0},                                // typedLetter
    {1, 7},                                // reverseLetter
    {1, 3},                                // banner
    {1, 0},                                // restoredLetter
    {1, 0},                                // cursorFrame
    {1, 0},                                // clearFrame1
    {1, 0},                                // clearFrame2
    {1, 0},                                // scoreFrame
    {1, 0},                                // scoreInnerFrame
    {1, 0},                                // scoreBottomFrame
    {1, 0},                                // endFrameEdge
    0,                                     // endFrameStep
    ScoreColourScheme::BackgroundPalette,  // scoreColours
    true,                                  // menuFramesInDrawColour
    {{6, 7, 5}, 66, 5},                    // copyFrame
    {{4, 2, 3}, 60, 4},                    // reverseFrame
    {{2, 3, 1}, 62, 4},                    // dictationFrame
};
// clang-format on

inline constexpr const DisplayProfile& kProfile = kCgaAdapter ? kCgaProfile : kVgaProfile;
