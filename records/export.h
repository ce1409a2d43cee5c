// The export of the records: a text file that carries sessions from one
// place to another, as the browser pages write it and tirlo-report reads
// it beside the SQLite files.
//
// UTF-8 lines. The first names the format and its version:
//
//     tirlo-registro 3
//
// Lines that begin with "#" are comments, skipped wherever they stand. An
// export begins with two, in Italian, for whoever finds the file: what it
// holds (children's names and mistakes, to be kept safe and deleted at the
// end of the year) and the day it was made. Version 1 is the same format
// without them; it is still read. The version went up with the comments
// because a reader of version 1 takes a line it does not know for damage:
// it would call a good file damaged, where it now says the file comes from
// a newer Tirlo. Version 3 adds the review field of a word (below), and
// went up for the same reason: a reader of version 2 takes a word line
// with one field more for damage. Versions 1 and 2 are still read.
//
// Then one line a record, its fields separated by tabs, the first field
// saying what it is:
//
//     S  id  pupil  started  build  word list  word list hash  settings  [type titles]
//     W  session id  seq  when  text  type  phases  right  wrong  seconds  finished  [review]
//     K  asked  typed  phase  position        (a wrong key of the W line above)
//     E  session id  ended
//
// The type titles (a teacher's word list's, one a line) are there only
// when the session has them, so that a session of the built-in list is
// written as before they were kept. So is a word's review field, "1" for
// a word taken from the review (WordPractised::review), there only for
// such a word, from version 3 on: a word of an ordinary lesson is written
// as before, and the lines a browser kept before version 3 read under
// its header as they are. Every moment (started, when, ended) is
// one that isTimestamp takes; a file with another is damaged.
// A session's lines need not stand together, and its end may be missing.
// In a field, a backslash, a tab, a line feed and a carriage return are
// written \\, \t, \n and \r. "finished" is 1 or 0. A word's place in its
// session (seq, from 1) keeps a word written twice from counting twice.
#pragma once

#include <string>
#include <vector>

#include "records/report.h"
#include "records/session.h"

namespace records {

// The start of the first line, which every export has.
extern const std::string kExportMagic;
constexpr int kExportVersion = 3;

// What the comment lines at the top say of the file, without the day.
extern const std::string kExportWarning;

// The first lines, each with its line end: the format, what the file
// holds, and the day it was made ("31/12/2026"; without one, today).
std::string exportHeader(const std::string& madeOn);
std::string exportHeader();

// The line of a session's start.
std::string exportSession(const SessionStart& session);
// The lines of a word practised: its line, then one a wrong key.
std::string exportWord(const std::string& sessionId, int seq, const WordPractised& word);
// The line of a session's end.
std::string exportEnd(const std::string& sessionId, const std::string& ended);

// A whole set of records as an export, header included.
std::string exportRecords(const Records& records);

// Reads an export; `name` names it in the messages. False, with a message
// naming the file and the line, for a file of another kind, of a newer
// version, or damaged; nothing is added then.
bool readExport(const std::string& text, const std::string& name, std::vector<SessionRow>& sessions,
                std::string& error);

// The lines of a store that keeps each start, word and end on its own (the
// browser pages' IndexedDB) without the words and ends of a session whose
// start is not among them: a session forgotten while it was practised, or
// one whose start could not be written. A file is read as it is, with
// readExport; this is for a store that the page itself keeps.
std::string withoutSessionlessLines(const std::string& lines);

}  // namespace records
