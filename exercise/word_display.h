// The magnified word: the magnifier, the geometry of the word and of the
// banner, and the drawing operations the phases call. The geometry is kept
// in letterLayout and the missing letter's place in missingPosition, both in
// core/state.h.
#pragma once

#include <string>

// Sets dotWidth, dotHeight and topOffset for a word of characterCount
// characters, and slotColumn = 0, drawing nothing.
void layOutWord();

// The text it is given, magnified in the word colour, one slot a character:
// the word, the word with its gap, or as many "+" as the word has letters.
void drawWord(const std::string& text);
void drawTypedLetter();      // keyText into the slot at slotColumn, then one slot right
void drawTypedLetterBack();  // one slot left, then keyText into it
// The character of `word` at missingPosition back into its slot.
void drawMissingLetter(const std::string& word);
void drawBanner();     // bannerText across the screen
void clearWordArea();  // blanks text rows 2 to 16 and draws two frames
