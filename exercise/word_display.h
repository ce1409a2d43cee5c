// The magnified word: the magnifier, the geometry of the word and of the
// banner, and the drawing operations the phases call. The geometry is kept
// in letterLayout and the missing letter's place in missingPosition, both in
// core/state.h.
#pragma once

// Sets dotWidth, dotHeight and topOffset for a word of letterCount
// characters, and slotColumn = 0, drawing nothing.
void layOutWord();

void drawWord();             // currentWord, in the word colour
void drawTypedLetter();      // keyText into the slot at slotColumn, then one slot right
void drawTypedLetterBack();  // one slot left, then keyText into it
void drawMissingLetter();    // the character at missingPosition back into its slot
void drawBanner();           // bannerText across the screen
void clearWordArea();        // blanks text rows 2 to 16 and draws two frames
