// The magnified word: the magnifier, the geometry of the word and of the
// banner, and the drawing operations the phases call.
#pragma once

// The geometry of the text last laid out.
struct LetterLayout {
    float letterCount = 0;  // characters of the text (blanks and apostrophes count)
    float dotWidth = 0;     // width of one magnified dot, pixels
    float dotHeight = 0;    // height of one magnified dot, pixels
    float topOffset = 0;    // vertical offset of the magnified glyphs
    float slotColumn = 0;   // dot column where the slot of the next letter begins
};

extern LetterLayout letterLayout;

// Position (from 1) of the letter the missing-letter phase took out.
extern float missingPosition;

// Sets dotWidth, dotHeight and topOffset for a word of letterCount
// characters, and slotColumn = 0, drawing nothing.
void layOutWord();

void drawWord();             // currentWord, in the word colour
void drawTypedLetter();      // keyText into the slot at slotColumn, then one slot right
void drawTypedLetterBack();  // one slot left, then keyText into it
void drawMissingLetter();    // the character at missingPosition back into its slot
void drawBanner();           // bannerText across the screen
void clearWordArea();        // blanks text rows 2 to 16 and draws two frames
