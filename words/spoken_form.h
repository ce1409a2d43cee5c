// What the voice says: a word of the list as Italian is written (a
// synthesiser given the list's own spelling stresses CITTA' on the first
// syllable), and a letter by its Italian name.
#pragma once

#include <string>

// The text a synthesiser says for an item of the list in use, as readItem
// gives it (code page 437), in UTF-8. For the built-in list: builtInSpokenForm.
// For a teacher's word file: the word as the file writes it (its letters'
// case and accents as written, blanks and apostrophes as the reader takes
// them), for the file's spelling is the teacher's: "perché" is said as
// written, and so is "perche'". A text that is no item of the teacher's
// list is said as its letters are written. Case is kept: eSpeak NG says
// "PERCHÉ", "UVA" and "SCI" as it says "perché", "uva" and "sci", so
// lower-casing would change what the teacher wrote for nothing.
std::string spokenForm(const std::string& item);

// The built-in list's spelling said as Italian: lower-case, and a final
// accent, which the list writes as the vowel and an apostrophe (CITTA',
// PERCHE', C'E'), as the accented vowel: à ì ò ù, and for E the closed é of
// perché, finché, né, sé, ventitré and their kind, the open è elsewhere (è,
// c'è, caffè, ohimè). The apostrophe of an elision, which follows a
// consonant (L'ALBERO, C'E'), stays; so does the one of the few words cut
// short with an apostrophe (PO', MO'). The rule is services/accents.h's, by
// which the teacher's report shows the words too.
std::string builtInSpokenForm(const std::string& item);

// The Italian name of a character of a word as the hint says it, in UTF-8:
// "a", "bi", "ci", ..., "acca", "i lunga", "doppia vu", "zeta" for the
// letters of either case, "apostrofo" and "spazio" for the apostrophe and
// the blank, and an accented vowel as the vowel with its accent named the
// way a child hears it at school: "e con l'accento", and for é, the one
// the keyboard has apart, "e con l'accento acuto". "" for a character
// without a name.
std::string letterName(unsigned char character);
