// The word list and its sequential reader.
//
// The list in use is the built-in one unless a teacher's word file has been
// put in place. Either way its words are items numbered from 1 through its
// word types in order, each type knowing its first and last item, and after
// the last word come the end items "END" and "0". The built-in list is the
// case of ten types of 50: type t is items 50t+1 to 50t+50.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "words/word_file.h"

constexpr int kWordCount = 500;  // the built-in list's items 1 to 500

// One word type of the list in use.
struct WordType {
    std::string menuLine;  // its line on the type menu, its digit first
    int firstItem;         // item number of its first word
    int lastItem;          // item number of its last word
};

// The built-in list: items 1 to 500 at indices 0 to 499, then the end items.
const std::vector<std::string>& storedItems();

// The list in use: its words at indices 0 to listWordCount() - 1, then the
// end items.
const std::vector<std::string>& listItems();
int listWordCount();
// Its word types, 1 to 10 of them, in item order.
const std::vector<WordType>& wordTypes();
// The type of the list in use that item `item` (from 1) belongs to, from 0:
// the type whose first and last items hold it; an item before the first
// type is of the first, one past the last type of the last.
int typeOfItem(int item);
// The type menu's prompt for them.
const std::string& typePrompt();
// The upper end of the practised range at start, a word position: the
// built-in list starts on items 1 to 499, as it always has; a teacher's list
// on all its words.
int startLastWord();

// Whether the list in use is the built-in one.
bool builtInListInUse();
// The words of a teacher's list as its file writes them (WordFileType's
// spellings), at the indices of listItems(); none for the built-in list.
const std::vector<std::string>& listSpellings();

// Puts a teacher's word types in place as the list in use (checked ones, as
// readWordFile gives them: 1 to 10 types of 1 to 50 words). A word without
// a spelling is spelt as its text reads.
void useWordTypes(const std::vector<WordFileType>& types);
// Reads the word file at `path` and, when it has no fault, puts it in place;
// returns the reader's messages otherwise (the list in use left as it was).
std::vector<std::string> useWordFile(const std::string& path);
// Puts the built-in list back in place.
void useBuiltInList();

// Where the list in use came from: for a teacher's file its name, without
// its folder, and the FNV-1a 64 hash of its bytes; for the built-in list an
// empty name.
struct WordListSource {
    std::string name;
    std::uint64_t contentHash = 0;
};
const WordListSource& wordListSource();

// Sets the read position to item 1.
void rewindWordList();
// The item at the read position; the position moves on by one item.
std::string readItem();
// The item (from 1) that the last readItem gave; 0 before the first read
// after a rewind, and past the end items the number of the last of them.
int lastItemRead();

// The review lesson's words (apps/review_lesson.h): copies of items of
// the list in use, in the review's order, put after the list's own words
// and before the end items as a word type of their own, which the F5 menu
// shows first under the key R. None unless a review lesson is under way;
// putting a list in place takes them away, and so does an empty `items`.
// listWordCount() and wordTypes() stay the list's own.
void useReviewItems(const std::vector<int>& items);  // items of the list's own words, from 1
// The review's type, or nullptr without one. Its menu line is
// "R) Ripasso (N parole)".
const WordType* reviewType();
// For an item of the review's type, the item of the list's own words it
// copies; any other item as it is.
int reviewedItem(int item);
