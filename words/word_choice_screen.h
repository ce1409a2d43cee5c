// F5: the choice of word type and of the range of words practised.
#pragma once

#include <string>

void wordChoiceScreen();

// The listing of the words of type t (1 to 50 of them): for each item its
// number right-aligned in 4, ")", then the first 11 characters of the word
// padded with blanks; 16 characters an entry, padded with blanks to 800 in
// all. Reads the word list.
std::string wordListing(int type);
