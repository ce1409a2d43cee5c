// The records files: SQLite files of the native program and the exports of
// the browser pages, alone or in a folder, read back into one set of
// records; a pupil forgotten.
#pragma once

#include <string>
#include <vector>

#include "records/report.h"

namespace records {

// Reads every file into one set of records: an SQLite records file, or an
// export of the browser pages (told apart by its first bytes). A session
// found in several files counts once: the copy with the most words is kept.
// False, with the message, when a file is missing, empty, damaged or not a
// records file.
bool loadRecords(const std::vector<std::string>& paths, Records& records, std::string& error);

// The records files that `given` names: a file as it is, and for a folder
// the records files in it (SQLite files and exports, told by their first
// bytes, in the order of their names), as each PC of a computer room
// writes its own there. Other files, hidden ones and folders inside are
// skipped. False, with the message, for a folder that cannot be read or
// holds no records file.
bool recordsFiles(const std::vector<std::string>& given, std::vector<std::string>& files, std::string& error);

// Deletes every row of the pupil from an SQLite records file and compacts
// it, so that nothing of the name is left in it. Returns the sessions
// deleted, or -1 with the message.
int forgetPupil(const std::string& path, const std::string& pupil, std::string& error);

}  // namespace records
