// What one session of a pupil holds, as the program hands it to the
// records: the session's start, each word practised and its wrong keys,
// and the texts that describe them. Every text given here is UTF-8. Kept
// apart from the SQLite file, so that the browser pages use the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"

namespace records {

// The local time now, written with a strftime format.
std::string localNow(const char* format);

// The moment now as "2026-12-31T15:04:05+01:00", local time with its offset.
std::string localTimestamp();

// Seconds since 1970 of a time stamp as localTimestamp writes it; -1 if it
// is not one.
long long epochOf(const std::string& stamp);

// A random session id: 32 hexadecimal digits.
std::string randomSessionId();

// A word list file's fingerprint (the hash of its bytes) as the records
// keep it: 16 hexadecimal digits.
std::string hashText(std::uint64_t hash);

// The settings at the start of a session, as one line of text.
std::string describeSettings(const ExerciseSettings& settings);

struct SessionStart {
    std::string pupil;
    std::string build;         // "VGA 1.0.0", "CGA 1.0.0"
    std::string wordList;      // "incorporato", or the word list file's name
    std::string wordListHash;  // empty for the built-in list
    std::string settings;      // describeSettings of the settings at start
    std::string started;       // empty: now
    std::string id;            // empty: a new random id
    // The titles of the word list's types, one a line in type order, as
    // the F5 screen names them; empty for the built-in list, whose types
    // the report names itself.
    std::string typeTitles;
};

struct WrongKey {
    std::string asked;  // the character asked for
    std::string typed;  // the key typed, as a character or a key's name
    int phase = 0;      // 1 to 5
    int position = 0;   // counted from 1 along the word
};

struct WordPractised {
    std::string text;
    int type = 0;        // word type 0 to 9, of the list in use (typeOfItem)
    std::string phases;  // the phases run, "34" for phases 3 and 4
    int rightKeys = 0;
    int wrongKeys = 0;
    double seconds = 0;    // the time the score line counted for this word
    bool finished = true;  // false: cut short by a menu screen
    std::vector<WrongKey> wrong;
    std::string when;  // empty: now
    // Taken from the review's words (records/review.h) rather than from the
    // lesson's own order: the records say so themselves, so that the
    // review's boxes are worked out again from them alone.
    bool review = false;
};

}  // namespace records
