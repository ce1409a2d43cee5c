// F5: the choice of word type and of the range of words practised.
#pragma once

#include <string>

struct Lesson;

void wordChoiceScreen(Lesson& lesson);

// The listing of the words of type t (1 to 50 of them; kReviewChoice for
// the review's): for each item its
// number right-aligned in 4, ")", then the first 11 characters of the word
// padded with blanks; 16 characters an entry, padded with blanks to 800 in
// all. Reads the word list.
std::string wordListing(int type);

// The number of word types of the list in use, as the type menu lists
// them: types 0 to wordTypeCount() - 1.
int wordTypeCount();

// Makes type t (0 to wordTypeCount() - 1, or kReviewChoice) the chosen
// type and its whole extent the practised range, as choosing it on the
// type menu does.
void chooseWordType(Lesson& lesson, int t);

// The review lesson's type (reviewType() of the word list), where a type's
// number goes: the menu shows it first, and the key R chooses it.
constexpr int kReviewChoice = -1;
