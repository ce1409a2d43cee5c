// The pupils' records: one SQLite file on this machine that keeps, for each
// session of a named pupil, every word practised and every wrong key.
//
// The program opens the store once, begins a session when it knows the
// pupil, records each word as it ends (finished, or cut short by a screen)
// and ends the session when it quits. Every text given here is UTF-8.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "records/session.h"

struct sqlite3;

namespace records {

// The schema this code writes; older files are migrated step by step.
constexpr int kSchemaVersion = 2;
// Written into the file's header, so that a records file is told from any
// other SQLite file.
constexpr int kApplicationId = 0x5469726C;

// $XDG_DATA_HOME/tirlo/registro.sqlite, else ~/.local/share/tirlo/registro.sqlite.
std::string defaultRecordsPath();

// The totals of the words recorded, in the score line's terms.
struct RecordedTotals {
    int words = 0;  // words finished
    int rightKeys = 0;
    int wrongKeys = 0;
    double seconds = 0;
};

enum class OpenMode { Write, Read };

// Opens (for Write: creates, with its folder, and migrates) a records file.
// A file that is not a records file, or one of a newer schema, is refused
// with a message naming it and left as it was.
struct OpenResult;
OpenResult openDatabase(const std::string& path, OpenMode mode);

struct Database {
    sqlite3* db = nullptr;
    explicit Database(sqlite3* handle) : db(handle) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
};

struct OpenResult {
    std::unique_ptr<Database> database;  // null when refused or out of reach
    std::string error;                   // the message, in Italian and English
    bool refused = false;                // not a records file, or a newer one
};

// The writing side, used by the program during a lesson. A write that fails
// (full disk, file turned read-only, another program holding the lock too
// long) prints one message on standard error and is kept in memory; every
// later call tries again, in order, and the message is printed once more
// only after writing had come back.
class Recorder {
  public:
    // Null with the reason in error when the file is refused. A file that
    // cannot be opened or created for now (a read-only or full disk) gives a
    // recorder all the same, which keeps the work until it can write it.
    static std::unique_ptr<Recorder> open(const std::string& path, std::string& error);
    ~Recorder();

    // Returns the session's id.
    std::string beginSession(SessionStart start);
    // One transaction per word. A word recorded before any session is not kept.
    void recordWord(WordPractised word);
    void endSession(std::string ended = "");

    // Words and session ends not yet in the file.
    std::size_t pendingCount() const { return pending_.size(); }
    // The session's totals as the file holds them.
    RecordedTotals sessionTotals();
    const std::string& path() const { return path_; }

  private:
    struct Pending {
        enum Kind { Session, Word, End } kind;
        SessionStart start;
        WordPractised word;
        std::string ended;
        int seq;  // a word's place in its session
    };
    Recorder(std::string path, std::unique_ptr<Database> database);
    void flush();
    bool write(const Pending& item);

    std::string path_;
    std::unique_ptr<Database> database_;
    std::string sessionId_;
    int wordSequence_ = 0;
    std::deque<Pending> pending_;
    bool failing_ = false;
};

}  // namespace records
