// A teacher's word file: a UTF-8 text of word types, each a title line
// "= TITLE" and one word or phrase a line, read and checked into the word
// types the exercise practises, or into the list of what is wrong with it.
//
// The rules, line by line (byte-order marks at the start, one or more, are
// taken as they come; a line ends at CR LF, LF or a CR alone alike):
// - a blank line, or a line whose first character that is not a blank is
//   '#', is skipped;
// - a line whose first such character is '=' starts a word type; the rest
//   of the line, runs of blanks made one and trimmed, is its title. The
//   title is kept as the menu shows it in code page 437: every character
//   the menu font draws stays (the lower-case à è é ì ò ù and É among
//   them), À È Ì Ò Ù become the vowel and an apostrophe as in the words,
//   typographic quotes, dashes and the ellipsis their plain forms; any
//   other character is a fault. Up to 60 characters as shown;
// - every other line is a word: A to Z in either case, blanks (space, tab,
//   no-break space), the apostrophe (’ ‘ and ` taken as it), à è é ì ò ù
//   in either case as the capital vowel and an apostrophe; letters become
//   capitals, runs of blanks one blank, blanks at either end go; then 2 to
//   24 characters, at least one of them a letter;
// - a byte-order mark anywhere else in a title or a word line is a fault
//   named as the invisible mark it is;
// - words before the first title form a first type named after the file;
//   1 to 10 types, each of 1 to 50 words.
// A vowel followed by a combining grave or acute accent (U+0300, U+0301),
// as macOS and some editors write an accent, is read as the accented
// vowel, one character. A column counts characters from 1, the byte-order
// mark not included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kWordFileMaxTypes = 10;
constexpr int kWordFileMaxWordsPerType = 50;  // the F5 word listing shows 50
constexpr int kWordFileMinWordLength = 2;
constexpr int kWordFileMaxWordLength = 24;
constexpr int kWordFileMaxTitleLength = 60;
constexpr int kWordFileMaxErrors = 50;
// More than a full list (10 titles, 10 x 50 words at their longest, each
// beside a comment) ever needs; a longer file is not read past this.
constexpr std::size_t kWordFileMaxBytes = 128 * 1024;

// One word type of the file. Title and words are code page 437 bytes, as
// the built-in list holds them: words in capitals with an accent written as
// the vowel and an apostrophe ("PERCHE'"), titles as the menu shows them.
// `spellings` holds each word as the file writes it, for the voice: UTF-8,
// its letters in the case and with the accents written, blanks made one
// space and trimmed, every apostrophe the plain one ("Perché", "c'è").
struct WordFileType {
    std::string title;
    std::vector<std::string> words;
    std::vector<std::string> spellings = {};
};

// What reading a word file gives: its types, or (when `errors` is not
// empty) the messages "FILE:LINE:COLUMN: what is wrong" in the language of
// the messages (services/messages.h: Italian for an Italian teacher and in
// the browser pages), UTF-8, at most kWordFileMaxErrors of them and then
// one line saying how many more there were. A file-wide fault (missing, a folder, empty, too large) is
// one message "FILE: what is wrong". With any fault `types` is empty.
// `contentHash` is the FNV-1a 64 hash of the bytes read, as they are (mark
// and line ends included), so that any change to the file changes it.
struct WordFile {
    std::vector<WordFileType> types;
    std::vector<std::string> errors;
    std::uint64_t contentHash = 0;
};

// Reads and checks the file at `path`; messages name the file as `path`
// (in every message, its control bytes as \xNN).
WordFile readWordFile(const std::string& path);

// Checks the bytes of a word file already read; messages name it `name`,
// and an untitled first type is named after `name` without its folder and
// its extension.
WordFile checkWordFile(const std::string& name, const std::string& bytes);

// A UTF-8 text as the menu font shows it, in code page 437 bytes, as a
// title is shown: runs of blanks as one and none at either end, the
// typographic quotes and dashes and the accented capitals as their stand-ins,
// and a question mark for a character the font cannot show.
std::string shownInMenu(const std::string& utf8);

// FNV-1a, 64 bits, of `bytes`.
std::uint64_t fnv1a64(const std::string& bytes);
