// The records file: its schema and migrations, and the writing side.
#include "records/store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "records/sql.h"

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

// Version 2: each session keeps the titles of its word list's types, so
// that the report names a teacher's types as the lesson showed them.
const char* const kSchemaV2 = R"sql(
ALTER TABLE session ADD COLUMN type_titles TEXT NOT NULL DEFAULT '';
)sql";

// Step i takes a file of version i to version i + 1. A new schema version is
// one more entry here and kSchemaVersion one higher.
const char* const kMigrations[] = {
    kSchemaV1,
    kSchemaV2,
};
static_assert(sizeof kMigrations / sizeof kMigrations[0] == kSchemaVersion,
              "one migration step for each earlier schema version");

constexpr int kBusyMilliseconds = 5000;

std::string both(const std::string& italian, const std::string& english) { return italian + " / " + english; }

// Creates the folders of path that are missing, each 0700.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

int pragmaNumber(sqlite3* db, const char* pragma, int& value) {
    Statement query(db, pragma);
    int rc = query.step();
    if (rc == SQLITE_ROW) value = query.integer(0);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Brings an empty or older file up to kSchemaVersion, one step per
// transaction, so that two programs opening a new file at once agree.
std::string migrate(sqlite3* db, const std::string& path) {
    for (;;) {
        if (exec(db, "BEGIN IMMEDIATE") != SQLITE_OK)
            return both("Registro: impossibile aggiornare " + path, "Records: cannot upgrade " + path) + ": " +
                   sqlite3_errmsg(db);
        int version = 0;
        pragmaNumber(db, "PRAGMA user_version", version);
        if (version >= kSchemaVersion) {
            exec(db, "COMMIT");
            return "";
        }
        std::string step = std::string(kMigrations[version]) + "PRAGMA user_version = " + std::to_string(version + 1) +
                           ";" + "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
        if (exec(db, step.c_str()) != SQLITE_OK || exec(db, "COMMIT") != SQLITE_OK) {
            std::string why = sqlite3_errmsg(db);
            exec(db, "ROLLBACK");
            return both("Registro: impossibile aggiornare " + path, "Records: cannot upgrade " + path) + ": " + why;
        }
    }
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

OpenResult openDatabase(const std::string& path, OpenMode mode) {
    OpenResult result;
    struct stat info {};
    bool exists = stat(path.c_str(), &info) == 0;
    if (!exists && mode == OpenMode::Read) {
        result.error =
            both("Registro: il file " + path + " non esiste", "Records: the file " + path + " does not exist");
        return result;
    }
    if (!exists) {
        int fd = -1;
        if (makeFolders(path)) fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            result.error = both("Registro: impossibile creare " + path, "Records: cannot create " + path) + ": " +
                           std::strerror(errno);
            return result;
        }
        if (fd >= 0) ::close(fd);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = both("Registro: " + path + " non \xc3\xa8 un file di registro",
                            "Records: " + path + " is not a records file");
        result.refused = true;
        return result;
    }

    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto database = std::make_unique<Database>(handle);
    if (rc != SQLITE_OK) {
        result.error =
            both("Registro: impossibile aprire " + path, "Records: cannot open " + path) + ": " + sqlite3_errstr(rc);
        return result;
    }
    sqlite3* db = database->db;
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    sqlite3_extended_result_codes(db, 1);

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
        result.error = both("Registro: " + path + " non \xc3\xa8 un file di registro di Tirlo",
                            "Records: " + path + " is not a Tirlo records file");
        result.refused = true;
        return result;
    }
    if (rc != SQLITE_OK) {
        result.error =
            both("Registro: impossibile leggere " + path, "Records: cannot read " + path) + ": " + sqlite3_errmsg(db);
        return result;
    }
    if (version > kSchemaVersion) {
        result.error = both("Registro: " + path + " viene da una versione pi\xc3\xb9 recente di Tirlo (schema " +
                                std::to_string(version) + ")",
                            "Records: " + path + " comes from a newer Tirlo (schema " + std::to_string(version) + ")");
        result.refused = true;
        return result;
    }
    if (objects == 0 && mode == OpenMode::Read) {
        result.error = both("Registro: " + path + " \xc3\xa8 vuoto", "Records: " + path + " is empty");
        return result;
    }

    exec(db, "PRAGMA journal_mode = WAL");
    exec(db, "PRAGMA synchronous = FULL");
    exec(db, "PRAGMA foreign_keys = ON");
    if (version < kSchemaVersion) {
        result.error = migrate(db, path);
        if (!result.error.empty()) return result;
    }
    result.database = std::move(database);
    return result;
}

std::unique_ptr<Recorder> Recorder::open(const std::string& path, std::string& error) {
    OpenResult opened = openDatabase(path, OpenMode::Write);
    error = opened.error;
    if (opened.refused) return nullptr;
    return std::unique_ptr<Recorder>(new Recorder(path, std::move(opened.database)));
}

Recorder::Recorder(std::string path, std::unique_ptr<Database> database)
    : path_(std::move(path)), database_(std::move(database)) {}

Recorder::~Recorder() {
    flush();
    if (!pending_.empty())
        std::fprintf(stderr, "%s\n",
                     both("Registro: " + std::to_string(pending_.size()) + " voci non scritte in " + path_,
                          "Records: " + std::to_string(pending_.size()) + " entries not written to " + path_)
                         .c_str());
}

std::string Recorder::beginSession(SessionStart start) {
    if (start.id.empty()) start.id = randomSessionId();
    if (start.started.empty()) start.started = localTimestamp();
    sessionId_ = start.id;
    wordSequence_ = 0;
    Pending item{Pending::Session, std::move(start), {}, {}, 0};
    pending_.push_back(std::move(item));
    flush();
    return sessionId_;
}

void Recorder::recordWord(WordPractised word) {
    if (word.when.empty()) word.when = localTimestamp();
    Pending item{Pending::Word, {}, std::move(word), {}, ++wordSequence_};
    item.start.id = sessionId_;
    pending_.push_back(std::move(item));
    flush();
}

void Recorder::endSession(std::string ended) {
    if (ended.empty()) ended = localTimestamp();
    Pending item{Pending::End, {}, {}, std::move(ended), 0};
    item.start.id = sessionId_;
    pending_.push_back(std::move(item));
    flush();
}

void Recorder::flush() {
    std::string why;
    while (!pending_.empty()) {
        if (!database_) {
            OpenResult opened = openDatabase(path_, OpenMode::Write);
            database_ = std::move(opened.database);
            if (!database_) {
                why = opened.error;
                break;
            }
        }
        if (!write(pending_.front())) {
            why = sqlite3_errmsg(database_->db);
            // A connection that failed may hold a stale view of a file that
            // changed under it: the next attempt starts with a fresh one.
            database_.reset();
            break;
        }
        pending_.pop_front();
    }
    if (pending_.empty()) {
        failing_ = false;
    } else if (!failing_) {
        failing_ = true;
        std::fprintf(stderr, "%s (%s)\n",
                     both("Registro: impossibile scrivere in " + path_ +
                              "; l'esercizio continua e il lavoro sar\xc3\xa0 registrato appena possibile",
                          "Records: cannot write to " + path_ +
                              "; the exercise goes on and the work is recorded as soon as possible")
                         .c_str(),
                     why.c_str());
    }
}

bool Recorder::write(const Pending& item) {
    sqlite3* db = database_->db;
    if (exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = false;
    switch (item.kind) {
        case Pending::Session: {
            Statement insert(db,
                             "INSERT INTO session (uid, pupil, started, build, word_list, word_list_hash, settings,"
                             " type_titles) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO NOTHING");
            const SessionStart& s = item.start;
            insert.bind(1, s.id)
                .bind(2, s.pupil)
                .bind(3, s.started)
                .bind(4, s.build)
                .bind(5, s.wordList)
                .bind(6, s.wordListHash)
                .bind(7, s.settings)
                .bind(8, s.typeTitles);
            ok = insert.step() == SQLITE_DONE;
            break;
        }
        case Pending::Word: {
            const WordPractised& w = item.word;
            // A word keeps its place in the session, so that trying again after
            // a commit that was reported as failed never writes it twice.
            Statement insert(db,
                             "INSERT INTO word (session_id, seq, text, type, practised, phases, right_keys,"
                             " wrong_keys, seconds, finished)"
                             " SELECT id, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM session WHERE uid = ?"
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
                .bind(10, item.start.id);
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
    if (ok && exec(db, "COMMIT") == SQLITE_OK) return true;
    exec(db, "ROLLBACK");
    return false;
}

RecordedTotals Recorder::sessionTotals() {
    RecordedTotals totals;
    if (!database_) database_ = openDatabase(path_, OpenMode::Write).database;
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
