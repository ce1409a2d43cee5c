// The records file: its schema and migrations, and the writing side.
#include "records/store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "records/names.h"
#include "records/sql.h"
#include "services/messages.h"

namespace records {

namespace {

// Version 1: sessions, the words practised in them, and their wrong keys.
const char* const kSchemaV1 = R"sql(
CREATE TABLE session (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL UNIQUE,
    pupil TEXT NOT NULL,
    started TEXT NOT NULL,
    ended TEXT,
    build TEXT NOT NULL,
    word_list TEXT NOT NULL,
    word_list_hash TEXT NOT NULL,
    settings TEXT NOT NULL
);
CREATE INDEX session_pupil ON session (pupil);
CREATE TABLE word (
    id INTEGER PRIMARY KEY,
    session_id INTEGER NOT NULL REFERENCES session (id) ON DELETE CASCADE,
    seq INTEGER NOT NULL,
    text TEXT NOT NULL,
    type INTEGER NOT NULL,
    practised TEXT NOT NULL,
    phases TEXT NOT NULL,
    right_keys INTEGER NOT NULL,
    wrong_keys INTEGER NOT NULL,
    seconds REAL NOT NULL,
    finished INTEGER NOT NULL,
    UNIQUE (session_id, seq)
);
CREATE TABLE wrong_key (
    word_id INTEGER NOT NULL REFERENCES word (id) ON DELETE CASCADE,
    n INTEGER NOT NULL,
    asked TEXT NOT NULL,
    typed TEXT NOT NULL,
    phase INTEGER NOT NULL,
    position INTEGER NOT NULL,
    PRIMARY KEY (word_id, n)
) WITHOUT ROWID;
)sql";

// Version 2: beside each session's pupil, the name folded (foldedName), by
// which "Anna", "anna" and "ANNA " are one pupil; the sessions of one pupil
// take the spelling of the first of them. The folding is the SQL function
// tirlo_folded_name, which every connection has.
const char* const kSchemaV2 = R"sql(
ALTER TABLE session ADD COLUMN pupil_key TEXT NOT NULL DEFAULT '';
UPDATE session SET pupil_key = tirlo_folded_name(pupil);
UPDATE session SET pupil = (SELECT first.pupil FROM session AS first
                            WHERE first.pupil_key = session.pupil_key ORDER BY first.id LIMIT 1);
DROP INDEX session_pupil;
CREATE INDEX session_pupil_key ON session (pupil_key);
)sql";

// Version 3: each session keeps the titles of its word list's types, so
// that the report names a teacher's types as the lesson showed them.
const char* const kSchemaV3 = R"sql(
ALTER TABLE session ADD COLUMN type_titles TEXT NOT NULL DEFAULT '';
)sql";

// Version 4: each word says whether the lesson took it from the review
// (WordPractised::review); the words of before were none of them.
const char* const kSchemaV4 = R"sql(
ALTER TABLE word ADD COLUMN review INTEGER NOT NULL DEFAULT 0;
)sql";

// Step i takes a file of version i to version i + 1. A new schema version is
// one more entry here and kSchemaVersion one higher.
const char* const kMigrations[] = {
    kSchemaV1,
    kSchemaV2,
    kSchemaV3,
    kSchemaV4,
};
static_assert(sizeof kMigrations / sizeof kMigrations[0] == kSchemaVersion,
              "one migration step for each earlier schema version");

// How long a reader (the report) waits for a lesson's write to end.
constexpr int kReadBusyMilliseconds = 5000;

// Creates the folders of path that are missing, each 0700.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

void foldedNameFunction(sqlite3_context* context, int, sqlite3_value** values) {
    const unsigned char* text = sqlite3_value_text(values[0]);
    const std::string folded = foldedName(text ? reinterpret_cast<const char*>(text) : "");
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

int pragmaNumber(sqlite3* db, const char* pragma, int& value) {
    Statement query(db, pragma);
    int rc = query.step();
    if (rc == SQLITE_ROW) value = query.integer(0);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Brings an empty or older file up to kSchemaVersion, one step per
// transaction, so that two programs opening a new file at once agree.
// SQLITE_OK, or the code of the step that failed, with why.
int migrate(sqlite3* db, std::string& why) {
    for (;;) {
        int rc = exec(db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return rc;
        }
        int version = 0;
        pragmaNumber(db, "PRAGMA user_version", version);
        if (version >= kSchemaVersion) {
            exec(db, "COMMIT");
            return SQLITE_OK;
        }
        std::string step = std::string(kMigrations[version]) + "PRAGMA user_version = " + std::to_string(version + 1) +
                           ";" + "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
        rc = exec(db, step.c_str());
        if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            exec(db, "ROLLBACK");
            return rc;
        }
    }
}

// The rollback journal: a commit has every row in the file itself before it
// returns, so that the file copied alone between two writes (a lesson ended
// by a signal, the machine switched off) holds every word written. A file
// in WAL mode, as earlier versions left it, is turned back as soon as no
// other program has it open. DELETE rather than TRUNCATE or PERSIST:
// nothing is left beside the file between two words (a journal kept would
// hold a forgotten pupil's rows), and it measured the faster of the two
// (docs/benchmarks.md).
bool useRollbackJournal(sqlite3* db) {
    Statement mode(db, "PRAGMA journal_mode = DELETE");
    return mode.step() == SQLITE_ROW && mode.text(0) == "delete";
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

WriteTrouble troubleOfSqlite(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return {Trouble::Busy, ""};
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return {Trouble::ReadOnly, ""};
        case SQLITE_FULL: return {Trouble::DiskFull, ""};
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT: return {Trouble::Damaged, ""};
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN: return {Trouble::DiskError, ""};
        default: return {Trouble::Other, ""};
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

WriteTrouble troubleOfOpen(const OpenResult& opened, const std::string& path) {
    if (opened.refused) return {Trouble::Refused, ""};
    switch (opened.systemError) {
        case 0: break;
        case ENOENT:
        case ENOTDIR: return {Trouble::NoFolder, folderOf(path)};
        case EACCES:
        case EPERM:
        case EROFS: return {Trouble::ReadOnly, ""};
        case ENOSPC:
        case EDQUOT: return {Trouble::DiskFull, ""};
        case EIO: return {Trouble::DiskError, ""};
        default: return {Trouble::Other, ""};
    }
    return troubleOfSqlite(opened.sqliteCode);
}

}  // namespace

Database::~Database() { sqlite3_close_v2(db); }

std::string defaultRecordsPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (data && data[0] == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    return folder + "/tirlo/registro.sqlite";
}

std::string troubleItalian(const WriteTrouble& trouble) {
    switch (trouble.kind) {
        case Trouble::None: return "";
        case Trouble::Busy: return "il file \xc3\xa8 occupato da un altro programma";
        case Trouble::NoFolder: return "la cartella " + trouble.folder + " non c'\xc3\xa8";
        case Trouble::ReadOnly: return "il file non si pu\xc3\xb2 modificare (sola lettura)";
        case Trouble::DiskFull: return "il disco \xc3\xa8 pieno";
        case Trouble::Damaged: return "il file \xc3\xa8 rovinato o copiato solo in parte";
        case Trouble::DiskError: return "il disco non risponde";
        case Trouble::Refused: return "il file non \xc3\xa8 un registro di questo Tirlo";
        case Trouble::Other: break;
    }
    return "errore imprevisto";
}

std::string troubleText(const WriteTrouble& trouble) {
    switch (trouble.kind) {
        case Trouble::None: return "";
        case Trouble::Busy: return tr("another program holds the file");
        case Trouble::NoFolder: return tr("the folder %s is not there", {trouble.folder});
        case Trouble::ReadOnly: return tr("the file cannot be changed (read-only)");
        case Trouble::DiskFull: return tr("the disk is full");
        case Trouble::Damaged: return tr("the file is damaged or only partly copied");
        case Trouble::DiskError: return tr("the disk does not answer");
        case Trouble::Refused: return tr("the file is not a records file of this Tirlo");
        case Trouble::Other: break;
    }
    return tr("an unexpected error");
}

OpenResult openDatabase(const std::string& path, OpenMode mode, Folder folder, int busyMilliseconds) {
    OpenResult result;
    if (busyMilliseconds < 0) busyMilliseconds = mode == OpenMode::Read ? kReadBusyMilliseconds : 0;
    struct stat info {};
    bool exists = stat(path.c_str(), &info) == 0;
    if (!exists && mode == OpenMode::Read) {
        result.error = tr("Records: the file %s does not exist", {path});
        return result;
    }
    if (!exists) {
        int fd = -1;
        if (folder == Folder::MustExist || makeFolders(path))
            fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            result.systemError = errno;
            result.error = tr("Records: cannot create %s: %s", {path, systemErrorText(result.systemError)});
            return result;
        }
        if (fd >= 0) ::close(fd);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = tr("Records: %s is not a records file", {path});
        result.refused = true;
        return result;
    }

    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto database = std::make_unique<Database>(handle);
    if (rc != SQLITE_OK) {
        result.sqliteCode = rc;
        result.error = tr("Records: cannot open %s: %s", {path, sqlite3_errstr(rc)});
        return result;
    }
    sqlite3* db = database->db;
    sqlite3_busy_timeout(db, busyMilliseconds);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_create_function(db, "tirlo_folded_name", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldedNameFunction,
                            nullptr, nullptr);

    // Only reads until the file is known to be ours; the three values come
    // from one view of it, so that another program making the schema just
    // now cannot make a new file look foreign.
    int applicationId = 0, version = 0, objects = 0;
    rc = exec(db, "BEGIN");
    if (rc == SQLITE_OK) rc = pragmaNumber(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = pragmaNumber(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = pragmaNumber(db, "SELECT count(*) FROM sqlite_schema", objects);
    exec(db, "COMMIT");
    if ((rc & 0xff) == SQLITE_NOTADB ||
        (rc == SQLITE_OK && applicationId != kApplicationId && (applicationId != 0 || objects != 0 || version != 0))) {
        result.error = tr("Records: %s is not a Tirlo records file", {path});
        result.refused = true;
        return result;
    }
    if (rc != SQLITE_OK) {
        result.sqliteCode = rc;
        result.error = tr("Records: cannot read %s: %s", {path, sqlite3_errmsg(db)});
        return result;
    }
    if (version > kSchemaVersion) {
        result.error = tr("Records: %s comes from a newer Tirlo (schema %s)", {path, std::to_string(version)});
        result.refused = true;
        return result;
    }
    if (objects == 0 && mode == OpenMode::Read) {
        result.error = tr("Records: %s is empty", {path});
        return result;
    }

    // A reader leaves the journal as it is: changing it needs the file to
    // itself, and a report run during a lesson would take it from the lesson.
    if (mode == OpenMode::Write) database->inWal = !useRollbackJournal(db);
    exec(db, "PRAGMA synchronous = FULL");
    exec(db, "PRAGMA foreign_keys = ON");
    if (version < kSchemaVersion) {
        std::string why;
        rc = migrate(db, why);
        if (rc != SQLITE_OK) {
            result.sqliteCode = rc;
            result.error = tr("Records: cannot upgrade %s: %s", {path, why});
            return result;
        }
    }
    result.database = std::move(database);
    return result;
}

std::unique_ptr<Recorder> Recorder::open(const std::string& path, std::string& error, Folder folder) {
    OpenResult opened = openDatabase(path, OpenMode::Write, folder);
    error.clear();
    if (opened.refused) {
        error = opened.error;
        return nullptr;
    }
    std::unique_ptr<Recorder> recorder(new Recorder(path, std::move(opened.database)));
    recorder->folder_ = folder;
    // Said now, once: the writes that fail after it for the same reason
    // add nothing.
    if (!recorder->database_) recorder->noteTrouble(troubleOfOpen(opened, path));
    return recorder;
}

Recorder::Recorder(std::string path, std::unique_ptr<Database> database)
    : path_(std::move(path)), database_(std::move(database)) {}

Recorder::~Recorder() {
    flush(kEndWaitMilliseconds);
    if (!pending_.empty())
        std::fprintf(stderr, "%s\n",
                     trPlural("Records: %s entry not written to %s", "Records: %s entries not written to %s",
                              pending_.size(), {std::to_string(pending_.size()), path_})
                         .c_str());
}

std::string Recorder::beginSession(SessionStart start) {
    if (start.id.empty()) start.id = randomSessionId();
    if (start.started.empty()) start.started = localTimestamp();
    sessionId_ = start.id;
    wordSequence_ = 0;
    Pending item{Pending::Session, std::move(start), {}, {}, 0};
    pending_.push_back(std::move(item));
    flush(0);
    return sessionId_;
}

void Recorder::recordWord(WordPractised word) {
    if (word.when.empty()) word.when = localTimestamp();
    Pending item{Pending::Word, {}, std::move(word), {}, ++wordSequence_};
    item.start.id = sessionId_;
    pending_.push_back(std::move(item));
    flush(0);
}

void Recorder::endSession(std::string ended) {
    if (ended.empty()) ended = localTimestamp();
    Pending item{Pending::End, {}, {}, std::move(ended), 0};
    item.start.id = sessionId_;
    pending_.push_back(std::move(item));
    flush(kEndWaitMilliseconds);
}

// Writes what is waiting, in order. A file another program holds is waited
// for busyMilliseconds at most (none during the lesson); any other fault
// drops the connection, which may hold a stale view of a file that changed
// under it, and the next call opens it afresh.
void Recorder::flush(int busyMilliseconds) {
    if (pending_.empty()) return noteTrouble({});
    if (!database_) {
        OpenResult opened = openDatabase(path_, OpenMode::Write, folder_, busyMilliseconds);
        database_ = std::move(opened.database);
        if (!database_) return noteTrouble(troubleOfOpen(opened, path_));
    }
    sqlite3_busy_timeout(database_->db, busyMilliseconds);
    const int rc = writePending();
    if (rc == SQLITE_OK) return noteTrouble({});
    const WriteTrouble trouble = troubleOfSqlite(rc);
    if (trouble.kind != Trouble::Busy) database_.reset();
    noteTrouble(trouble);
}

void Recorder::noteTrouble(WriteTrouble trouble) {
    last_ = trouble;
    if (trouble.kind == Trouble::None) {
        trouble_ = trouble;
        heldSince_ = -1;
        return;
    }
    if (trouble.kind == Trouble::Busy) {
        const double now = steadySeconds();
        if (heldSince_ < 0) heldSince_ = now;
        if (now - heldSince_ < kLongHoldSeconds) return;
    } else {
        heldSince_ = -1;
    }
    const bool fresh = trouble_.kind == Trouble::None;
    trouble_ = trouble;
    if (!fresh) return;
    std::fprintf(stderr, "%s\n",
                 tr("Records: cannot write to %s: %s; the exercise goes on, and the work is recorded if the file"
                    " can be written before the end",
                    {path_, troubleText(trouble)})
                     .c_str());
}

// Everything waiting, in one transaction: one word as it ends, or the words
// kept while the file was out of reach, all or none, so that a file free
// for a moment takes them all. SQLITE_OK, or the code of the step that
// failed, taken before the rollback (which would leave its own text: "no
// transaction is active").
int Recorder::writePending() {
    sqlite3* db = database_->db;
    // Still in WAL mode (another program had the file open when this one
    // opened it): turned now, before the word, if the file has come free.
    if (database_->inWal) database_->inWal = !useRollbackJournal(db);
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    bool ok = true;
    for (const Pending& item : pending_) {
        ok = writeItem(item);
        if (!ok) break;
    }
    rc = ok ? exec(db, "COMMIT") : sqlite3_errcode(db);
    if (rc == SQLITE_OK) {
        // Not turned yet: the word goes from the log into the file as far as
        // the other program lets it.
        if (database_->inWal) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        pending_.clear();
        return SQLITE_OK;
    }
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_ERROR;
    exec(db, "ROLLBACK");
    return rc;
}

bool Recorder::writeItem(const Pending& item) {
    sqlite3* db = database_->db;
    bool ok = false;
    switch (item.kind) {
        case Pending::Session: {
            // A pupil the file knows under another spelling keeps the first.
            Statement insert(db,
                             "INSERT INTO session (uid, pupil, started, build, word_list, word_list_hash, settings,"
                             " pupil_key, type_titles) VALUES (?1, coalesce((SELECT pupil FROM session"
                             " WHERE pupil_key = ?8 ORDER BY id LIMIT 1), ?2), ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
                             " ON CONFLICT (uid) DO NOTHING");
            const SessionStart& s = item.start;
            insert.bind(1, s.id)
                .bind(2, s.pupil)
                .bind(3, s.started)
                .bind(4, s.build)
                .bind(5, s.wordList)
                .bind(6, s.wordListHash)
                .bind(7, s.settings)
                .bind(8, foldedName(s.pupil))
                .bind(9, s.typeTitles);
            ok = insert.step() == SQLITE_DONE;
            break;
        }
        case Pending::Word: {
            const WordPractised& w = item.word;
            // A word keeps its place in the session, so that trying again after
            // a commit that was reported as failed never writes it twice.
            Statement insert(db,
                             "INSERT INTO word (session_id, seq, text, type, practised, phases, right_keys,"
                             " wrong_keys, seconds, finished, review)"
                             " SELECT id, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM session WHERE uid = ?"
                             " ON CONFLICT (session_id, seq) DO NOTHING");
            insert.bind(1, item.seq)
                .bind(2, w.text)
                .bind(3, w.type)
                .bind(4, w.when)
                .bind(5, w.phases)
                .bind(6, w.rightKeys)
                .bind(7, w.wrongKeys)
                .bind(8, w.seconds)
                .bind(9, w.finished ? 1 : 0)
                .bind(10, w.review ? 1 : 0)
                .bind(11, item.start.id);
            ok = insert.step() == SQLITE_DONE;
            bool inserted = ok && sqlite3_changes(db) == 1;
            sqlite3_int64 wordId = sqlite3_last_insert_rowid(db);
            int n = 0;
            for (const WrongKey& key : w.wrong) {
                if (!inserted || !ok) break;
                Statement wrong(db,
                                "INSERT INTO wrong_key (word_id, n, asked, typed, phase, position)"
                                " VALUES (?, ?, ?, ?, ?, ?)");
                wrong.bind(1, wordId)
                    .bind(2, ++n)
                    .bind(3, key.asked)
                    .bind(4, key.typed)
                    .bind(5, key.phase)
                    .bind(6, key.position);
                ok = wrong.step() == SQLITE_DONE;
            }
            break;
        }
        case Pending::End: {
            Statement update(db, "UPDATE session SET ended = ? WHERE uid = ?");
            update.bind(1, item.ended).bind(2, item.start.id);
            ok = update.step() == SQLITE_DONE;
            break;
        }
    }
    return ok;
}

RecordedTotals Recorder::sessionTotals() {
    RecordedTotals totals;
    if (!database_) database_ = openDatabase(path_, OpenMode::Write, folder_).database;
    if (!database_) return totals;
    Statement query(database_->db,
                    "SELECT coalesce(sum(finished), 0), coalesce(sum(right_keys), 0),"
                    " coalesce(sum(wrong_keys), 0), coalesce(sum(seconds), 0)"
                    " FROM word JOIN session ON session.id = word.session_id WHERE uid = ?");
    query.bind(1, sessionId_);
    if (query.step() == SQLITE_ROW) {
        totals.words = query.integer(0);
        totals.rightKeys = query.integer(1);
        totals.wrongKeys = query.integer(2);
        totals.seconds = query.real(3);
    }
    return totals;
}

}  // namespace records
