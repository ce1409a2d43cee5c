// The records files: SQLite files of the native program and the exports of
// the browser pages, alone or in a folder, read back into one set of
// records; a pupil forgotten.
#pragma once

#include <memory>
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

// What a regular file is by its first bytes: an SQLite file, an export of
// the browser pages, or neither. (A FIFO or device is not read.)
enum class RecordsFileKind { None, Sqlite, Export };
RecordsFileKind recordsFileKind(const std::string& path);

// The records of a set of files, as a report goes over them: the sessions'
// starts are read at once, merged as loadRecords merges them, and each
// session's words only when the report comes to it, from the file that
// holds its copy with the most words. An SQLite file is read in one
// transaction, held until the source goes, so that a program writing
// meanwhile cannot split a session between two views of it; an export is
// read whole.
class RecordsFiles : public SessionSource {
  public:
    RecordsFiles();
    ~RecordsFiles() override;
    // False, with the message, as loadRecords.
    bool open(const std::vector<std::string>& paths, std::string& error);
    // Keeps the sessions that isSelected keeps.
    void select(const std::string& pupil, const std::string& from, const std::string& to);
    // The sessions kept, without their words, in order.
    Records starts() const;
    bool forEach(const std::function<void(const SessionRow&)>& visit, std::string& error) override;

  private:
    struct File;
    struct Entry {
        SessionRow start;   // no words
        std::size_t file;   // into files_
        long long key;      // its row in an SQLite file, or its place among an export's sessions
        std::size_t words;  // how many words that copy has
    };
    std::vector<std::unique_ptr<File>> files_;
    std::vector<Entry> sessions_;
};

// The records files that `given` names: a file as it is, and for a folder
// the records files in it (SQLite files and exports, told by their first
// bytes, in the order of their names), as each PC of a computer room
// writes its own there. Other files, hidden ones and folders inside are
// skipped. False, with the message, for a folder that cannot be read or
// holds no records file.
bool recordsFiles(const std::vector<std::string>& given, std::vector<std::string>& files, std::string& error);

// Each of these changes an SQLite records file in one transaction, or an
// export of the browser pages written again whole; a pupil is known by
// their name folded (foldedName). Each returns the sessions it changed (0
// for a file that has none of them), or -1 with the message.

// Deletes every row of the pupil and compacts the file, so that nothing of
// the name is left in it.
int forgetPupil(const std::string& path, const std::string& pupil, std::string& error);

// The same for several pupils at once (a class at the end of the year), in
// one transaction and one compaction.
int forgetPupils(const std::string& path, const std::vector<std::string>& pupils, std::string& error);

// Deletes one session, with its words and wrong keys, by its id, and
// compacts the file.
int forgetSession(const std::string& path, const std::string& id, std::string& error);

// Puts the sessions of `pupil` under the name `spelling`: a name that folds
// as another pupil's merges the two, and that pupil's sessions in the file
// take `spelling` too, so that a file keeps one spelling for each pupil.
// Returns the sessions of `pupil` renamed.
int renamePupil(const std::string& path, const std::string& pupil, const std::string& spelling, std::string& error);

}  // namespace records
