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
constexpr int kSchemaVersion = 4;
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

// Whether a missing folder of a new records file is made. Only the default
// file's folder is: a folder missing elsewhere is most often a disk that is
// not there (a USB stick taken out), and making it would write the records
// under the mount point, where nobody looks for them.
enum class Folder { MustExist, Make };

// Opens (for Write: creates and migrates) a records file. A file that is not
// a records file, or one of a newer schema, is refused with a message naming
// it and left as it was. Write leaves the file in rollback-journal mode, so
// that between two writes the file alone holds every row. A busy wait of -1
// is the mode's own: none for Write (a lesson never waits for the file),
// some seconds for Read.
struct OpenResult;
OpenResult openDatabase(const std::string& path, OpenMode mode, Folder folder = Folder::MustExist,
                        int busyMilliseconds = -1);

struct Database {
    sqlite3* db = nullptr;
    bool inWal = false;  // left in WAL mode: another program had the file open
    explicit Database(sqlite3* handle) : db(handle) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
};

struct OpenResult {
    std::unique_ptr<Database> database;  // null when refused or out of reach
    std::string error;                   // the message, in the language of the messages
    bool refused = false;                // not a records file, or a newer one
    int sqliteCode = 0;                  // when out of reach: SQLite's code, or
    int systemError = 0;                 // the system's errno
};

// Why the records cannot be written just now, in words a teacher reads.
enum class Trouble {
    None,
    Busy,      // another program holds the file (a report, a backup, a lesson)
    NoFolder,  // the folder of the file is not there
    ReadOnly,  // the file or its folder cannot be written
    DiskFull,
    Damaged,    // not a whole records file (half copied, damaged)
    DiskError,  // the disk gave an error
    Refused,    // not a records file, or one of a newer Tirlo
    Other,
};

struct WriteTrouble {
    Trouble kind = Trouble::None;
    std::string folder;  // for NoFolder
};

// The reason in plain words, without the file's name: in Italian (UTF-8)
// for the lesson's screen, whose texts are Italian whatever the locale, and
// in the language of the messages (services/messages.h) for standard error.
std::string troubleItalian(const WriteTrouble& trouble);
std::string troubleText(const WriteTrouble& trouble);

// The longest the end of a session waits for a file another program holds.
constexpr int kEndWaitMilliseconds = 3000;
// A file held longer than this is no brief hold, and is reported.
constexpr double kLongHoldSeconds = 60;

// The writing side, used by the program during a lesson. It never waits for
// the file: what cannot be written at once (another program holds the file,
// a full disk, a file turned read-only) is kept in memory, in order, and
// every later call tries again; the end waits a little for a file another
// program holds. A write that fails for any reason but a brief hold prints
// one message on standard error, printed once more only after writing had
// come back.
class Recorder {
  public:
    // Null with the reason in error when the file is refused. A file that
    // cannot be opened or created for now (a read-only or full disk, a
    // missing folder) gives a recorder all the same, which keeps the work
    // until it can write it; error is then empty, trouble() tells why, and
    // standard error has been told once.
    static std::unique_ptr<Recorder> open(const std::string& path, std::string& error,
                                          Folder folder = Folder::MustExist);
    ~Recorder();

    // Returns the session's id.
    std::string beginSession(SessionStart start);
    // One transaction per word (the words kept while the file was out of
    // reach go with it in the same one). A word recorded before any session
    // is not kept.
    void recordWord(WordPractised word);
    // Waits up to kEndWaitMilliseconds for a file another program holds.
    void endSession(std::string ended = "");

    // Words and session ends not yet in the file.
    std::size_t pendingCount() const { return pending_.size(); }
    // Why the last attempt left work unwritten; None once all is written,
    // and Busy only once another program has held the file for longer than
    // kLongHoldSeconds (a report, a brief backup: no trouble worth a word).
    const WriteTrouble& trouble() const { return trouble_; }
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
    void flush(int busyMilliseconds);
    int writePending();
    bool writeItem(const Pending& item);
    void noteTrouble(WriteTrouble trouble);

    std::string path_;
    Folder folder_ = Folder::MustExist;
    std::unique_ptr<Database> database_;
    std::string sessionId_;
    int wordSequence_ = 0;
    std::deque<Pending> pending_;
    WriteTrouble trouble_;   // as reported
    WriteTrouble last_;      // the last attempt's, Busy included
    double heldSince_ = -1;  // when another program was first found holding the file
};

}  // namespace records
