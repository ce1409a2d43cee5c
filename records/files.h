// The records files: SQLite files of the native program and the exports of
// the browser pages, read back into one set of records; a pupil forgotten.
#pragma once

#include <string>
#include <vector>

#include "records/report.h"

namespace records {

// Reads every file into one set of records: an SQLite records file, or an
// export of the browser pages (told apart by its first bytes). A session
// found in several files counts once: the copy with the most words is kept.
// The sessions of one pupil (names folding alike) all bear the spelling of
// the first of them (giveFirstSpellings).
// False, with the message, when a file is missing, empty, damaged or not a
// records file.
bool loadRecords(const std::vector<std::string>& paths, Records& records, std::string& error);

// Each of these changes an SQLite records file in one transaction, or an
// export of the browser pages written again whole; a pupil is known by
// their name folded (foldedName). Each returns the sessions it changed (0
// for a file that has none of them), or -1 with the message.

// Deletes every row of the pupil and compacts the file, so that nothing of
// the name is left in it.
int forgetPupil(const std::string& path, const std::string& pupil, std::string& error);

// Deletes one session, with its words and wrong keys, by its id, and
// compacts the file.
int forgetSession(const std::string& path, const std::string& id, std::string& error);

// Puts the sessions of `pupil` under the name `spelling`: a name that folds
// as another pupil's merges the two, and that pupil's sessions in the file
// take `spelling` too, so that a file keeps one spelling for each pupil.
// Returns the sessions of `pupil` renamed.
int renamePupil(const std::string& path, const std::string& pupil, const std::string& spelling, std::string& error);

}  // namespace records
