// A final accent as the built-in word list and the records write it: the
// vowel and an apostrophe (CITTA', PERCHE', QUI NON C'E'), since the
// capitals of code page 437 have no accented vowel but É. One rule of which
// apostrophe is such an accent, and which accent it is, for what the
// report shows (records/) and what the voice says (words/).
#pragma once

#include <cstddef>
#include <string>

enum class FinalAccent { None, Grave, Acute };

// What the apostrophe at `at` of a text in capitals stands for: an accent
// when it follows a vowel and ends its word (nothing follows it, or
// anything but a capital). The accent is the grave one (à è ì ò ù), but for
// the closed é of perché, finché, poiché and the other -ché words (not
// lacchè), of ventitré and the other compounds of tre, of né, sé, mercé,
// testé, viceré, scimpanzé, fé, poté and ripeté. None for any other
// character, for the apostrophe of an elision, which follows a consonant
// (L'ALBERO, C'E'), for one inside a word, and for that of the words cut
// short with an apostrophe (PO', MO').
FinalAccent finalAccentAt(const std::string& text, std::size_t at);

// A capital vowel (A E I O U) with an accent, in UTF-8: capital ("È") or
// small ("è"). Without an accent, the vowel as it is, small if asked.
std::string accentedVowel(char vowel, FinalAccent accent, bool small);
