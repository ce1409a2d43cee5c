// The magnified word: the magnifier, the geometry of the word and of the
// banner, and the drawing operations the phases call. The geometry is kept
// in the lesson's layout and the missing letter's place in its missing
// letter (core/state.h).
#pragma once

#include <string>

struct Lesson;
struct LetterLayout;

// Sets dotWidth, dotHeight and topOffset for a word of characterCount
// characters, and slotColumn = 0, drawing nothing.
void layOutWord(LetterLayout& layout);

// The text it is given, magnified in the word colour, one slot a character:
// the word, the word with its gap, or as many "+" as the word has letters.
void drawWord(Lesson& lesson, const std::string& text);
void drawTypedLetter(Lesson& lesson);      // keyText into the slot at slotColumn, then one slot right
void drawTypedLetterBack(Lesson& lesson);  // one slot left, then keyText into it
// The character of `word` at the missing letter's position back into its slot.
void drawMissingLetter(Lesson& lesson, const std::string& word);
void drawBanner(Lesson& lesson);           // bannerText across the screen
void clearWordArea(const Lesson& lesson);  // blanks text rows 2 to 16 and draws two frames
