// The records files: SQLite files of the native program and the exports of
// the browser pages, read back into one set of records; a pupil forgotten.
#pragma once

#include <memory>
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

// Deletes every row of the pupil from an SQLite records file and compacts
// it, so that nothing of the name is left in it. Returns the sessions
// deleted, or -1 with the message.
int forgetPupil(const std::string& path, const std::string& pupil, std::string& error);

}  // namespace records
