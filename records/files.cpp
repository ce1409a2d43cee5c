// The records files read back and changed: SQLite files and exports of
// the browser pages, merged into one set of records; a pupil forgotten.
#include "records/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <unordered_map>

#include "records/export.h"
#include "records/names.h"
#include "records/sql.h"
#include "records/store.h"
#include "services/messages.h"
#include "services/whole_file.h"

namespace records {

namespace {

constexpr mode_t kExportModes = 0600;

// The sessions of a records file, each with its words and their wrong keys.
bool readDatabase(const std::string& path, std::vector<SessionRow>& read, std::string& error) {
    {
        OpenResult opened = openDatabase(path, OpenMode::Read);
        if (!opened.database) {
            error = opened.error;
            return false;
        }
        sqlite3* db = opened.database->db;
        // Read in one transaction, so that a program writing meanwhile
        // cannot split a session between two views of the file.
        exec(db, "BEGIN");
        std::unordered_map<sqlite3_int64, SessionRow> sessions;
        std::vector<sqlite3_int64> order;
        {
            Statement query(db,
                            "SELECT id, uid, pupil, started, coalesce(ended, ''), build, word_list, word_list_hash,"
                            " settings, type_titles FROM session ORDER BY id");
            while (query.step() == SQLITE_ROW) {
                SessionRow row{query.text(1), query.text(2), query.text(3),
                               query.text(4), query.text(5), query.text(6),
                               query.text(7), query.text(8), {},
                               query.text(9)};
                sqlite3_int64 id = query.integer64(0);
                order.push_back(id);
                sessions.emplace(id, std::move(row));
            }
        }
        std::unordered_map<sqlite3_int64, std::pair<sqlite3_int64, std::size_t>> words;  // word: session, index
        {
            Statement query(db,
                            "SELECT id, session_id, text, type, phases, right_keys, wrong_keys, seconds,"
                            " finished, practised, review FROM word ORDER BY session_id, seq");
            while (query.step() == SQLITE_ROW) {
                auto session = sessions.find(query.integer64(1));
                if (session == sessions.end()) continue;
                WordRow w{query.text(2),         query.integer(3), query.text(4),
                          query.integer(5),      query.integer(6), query.real(7),
                          query.integer(8) != 0, query.text(9),    {}};
                w.review = query.integer(10) != 0;
                words[query.integer64(0)] = {session->first, session->second.words.size()};
                session->second.words.push_back(std::move(w));
            }
        }
        {
            Statement query(db, "SELECT word_id, asked, typed, phase, position FROM wrong_key ORDER BY word_id, n");
            while (query.step() == SQLITE_ROW) {
                auto word = words.find(query.integer64(0));
                if (word == words.end()) continue;
                sessions[word->second.first].words[word->second.second].wrong.push_back(
                    {query.text(1), query.text(2), query.integer(3), query.integer(4)});
            }
        }
        exec(db, "COMMIT");
        for (sqlite3_int64 id : order) read.push_back(std::move(sessions[id]));
    }
    return true;
}

bool startsWith(const std::string& path, const std::string& magic) {
    std::ifstream in(path, std::ios::binary);
    std::string start(magic.size(), '\0');
    return in.read(&start[0], static_cast<std::streamsize>(start.size())) && start == magic;
}

// An export of the browser pages, told from an SQLite file by its first line.
bool isExportFile(const std::string& path) { return startsWith(path, kExportMagic); }

bool readExportFile(const std::string& path, std::vector<SessionRow>& read, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = tr("Records: cannot read %s", {path});
        return false;
    }
    return readExport(text, path, read, error);
}

// Every SQLite file starts so; its journal and log do not.
const std::string kSqliteMagic("SQLite format 3\0", 16);

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The records files of a folder, in the order of their names.
bool recordsFilesIn(const std::string& folder, std::vector<std::string>& files, std::string& error) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        const int number = errno;
        error = tr("Records: cannot read the folder %s: %s", {folder, systemErrorText(number)});
        return false;
    }
    std::vector<std::string> found;
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(dir)) {
        // Hidden files are a copying tool's half-written ones, never ours.
        if (entry->d_name[0] == '.') continue;
        const std::string path = base + entry->d_name;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (recordsFileKind(path) != RecordsFileKind::None) found.push_back(path);
    }
    closedir(dir);
    if (found.empty()) {
        error = tr("Records: no records file in the folder %s", {folder});
        return false;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

// An export changed by `change`, which returns how many sessions it
// changed; written again whole or not at all, and only when one changed.
int changeExport(const std::string& path, const std::function<int(std::vector<SessionRow>&)>& change,
                 std::string& error) {
    std::vector<SessionRow> read;
    if (!readExportFile(path, read, error)) return -1;
    const int changed = change(read);
    if (changed == 0) return 0;
    Records kept;
    kept.sessions = std::move(read);
    const std::string text = exportRecords(kept);
    // Children's names and mistakes: the file is made its owner's alone,
    // as the SQLite records are, whatever modes the download had. Before
    // the write, which keeps the modes it finds, and after it, for a file
    // of another owner that the write replaced with one of ours.
    chmod(path.c_str(), kExportModes);
    std::string reason;
    if (!writeWholeFile(path, text.data(), text.size(), &reason)) {
        error = tr("Records: cannot change %s: %s", {path, reason});
        return -1;
    }
    chmod(path.c_str(), kExportModes);
    return changed;
}

// The sessions of an export that `drop` picks taken out of it.
int dropFromExport(const std::string& path, const std::function<bool(const SessionRow&)>& drop, std::string& error) {
    return changeExport(
        path,
        [&](std::vector<SessionRow>& sessions) {
            const auto kept =
                std::stable_partition(sessions.begin(), sessions.end(), [&](const SessionRow& s) { return !drop(s); });
            const int removed = static_cast<int>(sessions.end() - kept);
            sessions.erase(kept, sessions.end());
            return removed;
        },
        error);
}

std::string cannotChange(const std::string& path, sqlite3* db) {
    return tr("Records: cannot change %s: %s", {path, sqlite3_errmsg(db)});
}

// One statement and the values of its parameters.
struct Change {
    const char* sql;
    std::vector<std::string> values;
};

// Makes the changes, in order, in one transaction of an SQLite records
// file; returns the rows the last one changed, or -1 with the message.
// With `erase`, deleted rows are wiped and the file compacted afterwards.
int changeDatabase(const std::string& path, const std::vector<Change>& changes, bool erase, std::string& error) {
    OpenResult opened = openDatabase(path, OpenMode::Read);
    if (!opened.database) {
        error = opened.error;
        return -1;
    }
    sqlite3* db = opened.database->db;
    if (erase) exec(db, "PRAGMA secure_delete = ON");
    if (exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        error = cannotChange(path, db);
        return -1;
    }
    bool ok = true;
    int changed = 0;
    for (const Change& change : changes) {
        Statement statement(db, change.sql);
        for (std::size_t i = 0; i < change.values.size(); ++i)
            statement.bind(static_cast<int>(i) + 1, change.values[i]);
        ok = ok && statement.step() == SQLITE_DONE;
        changed = sqlite3_changes(db);
    }
    if (!ok || exec(db, "COMMIT") != SQLITE_OK) {
        error = cannotChange(path, db);
        exec(db, "ROLLBACK");
        return -1;
    }
    // The deleted rows may still sit in free pages and in the log: the file
    // is rebuilt and the log emptied.
    if (erase && changed > 0 &&
        (exec(db, "VACUUM") != SQLITE_OK || exec(db, "PRAGMA wal_checkpoint(TRUNCATE)") != SQLITE_OK)) {
        error = tr("Records: cannot compact %s: %s", {path, sqlite3_errmsg(db)});
        return -1;
    }
    return changed;
}

}  // namespace

RecordsFileKind recordsFileKind(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return RecordsFileKind::None;
    if (startsWith(path, kSqliteMagic)) return RecordsFileKind::Sqlite;
    return isExportFile(path) ? RecordsFileKind::Export : RecordsFileKind::None;
}

struct RecordsFiles::File {
    std::unique_ptr<Database> database;  // an SQLite file, read in one transaction
    std::vector<SessionRow> exported;    // or an export's sessions
    std::string path;
    ~File() {
        if (database) exec(database->db, "COMMIT");
    }
};

RecordsFiles::RecordsFiles() = default;
RecordsFiles::~RecordsFiles() = default;

bool RecordsFiles::open(const std::vector<std::string>& paths, std::string& error) {
    std::unordered_map<std::string, std::size_t> byId;
    // A session found again counts once: the copy with the most words.
    auto add = [&](Entry entry) {
        auto known = byId.find(entry.start.id);
        if (known == byId.end()) {
            byId.emplace(entry.start.id, sessions_.size());
            sessions_.push_back(std::move(entry));
        } else if (entry.words > sessions_[known->second].words) {
            sessions_[known->second] = std::move(entry);
        }
    };
    for (const std::string& path : paths) {
        auto file = std::make_unique<File>();
        file->path = path;
        const std::size_t index = files_.size();
        if (isExportFile(path)) {
            if (!readExportFile(path, file->exported, error)) return false;
            for (std::size_t i = 0; i < file->exported.size(); ++i) {
                SessionRow& session = file->exported[i];
                Entry entry{session, index, static_cast<long long>(i), session.words.size()};
                entry.start.words.clear();
                add(std::move(entry));
            }
        } else {
            OpenResult opened = openDatabase(path, OpenMode::Read);
            if (!opened.database) {
                error = opened.error;
                return false;
            }
            file->database = std::move(opened.database);
            sqlite3* db = file->database->db;
            exec(db, "BEGIN");
            Statement query(db,
                            "SELECT id, uid, pupil, started, coalesce(ended, ''), build, word_list, word_list_hash,"
                            " settings, type_titles, (SELECT count(*) FROM word WHERE word.session_id = session.id)"
                            " FROM session ORDER BY id");
            int rc;
            while ((rc = query.step()) == SQLITE_ROW) {
                Entry entry{{query.text(1),
                             query.text(2),
                             query.text(3),
                             query.text(4),
                             query.text(5),
                             query.text(6),
                             query.text(7),
                             query.text(8),
                             {},
                             query.text(9)},
                            index,
                            query.integer64(0),
                            static_cast<std::size_t>(query.integer64(10))};
                add(std::move(entry));
            }
            if (rc != SQLITE_DONE) {
                error = tr("Records: cannot read %s: %s", {path, sqlite3_errmsg(db)});
                return false;
            }
        }
        files_.push_back(std::move(file));
    }
    // Every spelling of one pupil as the first of them, as loadRecords
    // does, before the sessions are put in order of pupil.
    std::vector<SessionRow> starts;
    starts.reserve(sessions_.size());
    for (const Entry& entry : sessions_) starts.push_back(entry.start);
    giveFirstSpellings(starts);
    for (std::size_t i = 0; i < sessions_.size(); ++i) sessions_[i].start.pupil = std::move(starts[i].pupil);
    std::stable_sort(sessions_.begin(), sessions_.end(),
                     [](const Entry& a, const Entry& b) { return comesBefore(a.start, b.start); });
    return true;
}

void RecordsFiles::select(const std::string& pupil, const std::string& from, const std::string& to) {
    sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(),
                                   [&](const Entry& e) { return !isSelected(e.start, pupil, from, to); }),
                    sessions_.end());
}

Records RecordsFiles::starts() const {
    Records records;
    for (const Entry& entry : sessions_) records.sessions.push_back(entry.start);
    return records;
}

bool RecordsFiles::forEach(const std::function<void(const SessionRow&)>& visit, std::string& error) {
    // One statement a file, for all its sessions: each word with its wrong
    // keys beside it, in order.
    std::vector<std::unique_ptr<Statement>> queries(files_.size());
    SessionRow session;
    for (const Entry& entry : sessions_) {
        File& file = *files_[entry.file];
        if (!file.database) {
            session = file.exported[static_cast<std::size_t>(entry.key)];
            session.pupil = entry.start.pupil;
            visit(session);
            session.words.clear();
            continue;
        }
        std::unique_ptr<Statement>& query = queries[entry.file];
        if (!query)
            query = std::make_unique<Statement>(
                file.database->db,
                "SELECT word.id, text, type, phases, right_keys, wrong_keys, seconds, finished, practised,"
                " coalesce(n, 0), asked, typed, phase, position, review"
                " FROM word LEFT JOIN wrong_key ON wrong_key.word_id = word.id"
                " WHERE session_id = ? ORDER BY seq, n");
        query->reset();
        query->bind(1, static_cast<sqlite3_int64>(entry.key));
        session = entry.start;
        sqlite3_int64 last = -1;
        int rc;
        while ((rc = query->step()) == SQLITE_ROW) {
            const sqlite3_int64 id = query->integer64(0);
            if (id != last) {
                last = id;
                session.words.push_back({query->text(1),
                                         query->integer(2),
                                         query->text(3),
                                         query->integer(4),
                                         query->integer(5),
                                         query->real(6),
                                         query->integer(7) != 0,
                                         query->text(8),
                                         {}});
                session.words.back().review = query->integer(14) != 0;
            }
            if (query->integer(9) > 0)
                session.words.back().wrong.push_back(
                    {query->text(10), query->text(11), query->integer(12), query->integer(13)});
        }
        if (rc != SQLITE_DONE) {
            error = tr("Records: cannot read %s: %s", {file.path, sqlite3_errmsg(file.database->db)});
            return false;
        }
        visit(session);
    }
    return true;
}

bool recordsFiles(const std::vector<std::string>& given, std::vector<std::string>& files, std::string& error) {
    for (const std::string& path : given) {
        if (!isFolder(path))
            files.push_back(path);
        else if (!recordsFilesIn(path, files, error))
            return false;
    }
    return true;
}

bool loadRecords(const std::vector<std::string>& paths, Records& records, std::string& error) {
    for (const std::string& path : paths) {
        std::vector<SessionRow> read;
        const bool ok = isExportFile(path) ? readExportFile(path, read, error) : readDatabase(path, read, error);
        if (!ok) return false;
        mergeSessions(records, std::move(read));
    }
    giveFirstSpellings(records.sessions);
    sortSessions(records);
    return true;
}

int forgetPupil(const std::string& path, const std::string& pupil, std::string& error) {
    return forgetPupils(path, {pupil}, error);
}

int forgetPupils(const std::string& path, const std::vector<std::string>& pupils, std::string& error) {
    std::set<std::string> keys;
    for (const std::string& pupil : pupils) keys.insert(foldedName(pupil));
    if (keys.empty()) return 0;
    if (isExportFile(path))
        return dropFromExport(
            path, [&](const SessionRow& s) { return keys.count(foldedName(s.pupil)) > 0; }, error);
    std::string sql = "DELETE FROM session WHERE pupil_key IN (?";
    for (std::size_t i = 1; i < keys.size(); ++i) sql += ", ?";
    sql += ")";
    return changeDatabase(path, {{sql.c_str(), {keys.begin(), keys.end()}}}, true, error);
}

int forgetSession(const std::string& path, const std::string& id, std::string& error) {
    if (isExportFile(path))
        return dropFromExport(
            path, [&](const SessionRow& s) { return s.id == id; }, error);
    return changeDatabase(path, {{"DELETE FROM session WHERE uid = ?", {id}}}, true, error);
}

int renamePupil(const std::string& path, const std::string& pupil, const std::string& spelling, std::string& error) {
    const std::string from = foldedName(pupil), to = foldedName(spelling);
    if (isExportFile(path))
        return changeExport(
            path,
            [&](std::vector<SessionRow>& sessions) {
                const int renamed =
                    static_cast<int>(std::count_if(sessions.begin(), sessions.end(),
                                                   [&](const SessionRow& s) { return foldedName(s.pupil) == from; }));
                if (renamed > 0)
                    for (SessionRow& s : sessions)
                        if (foldedName(s.pupil) == from || foldedName(s.pupil) == to) s.pupil = spelling;
                return renamed;
            },
            error);
    // The sessions of the pupil whose name they take, in a file that holds
    // some of the renamed pupil's, get the same spelling: a file keeps one
    // spelling for each pupil.
    return changeDatabase(path,
                          {{"UPDATE session SET pupil = ?1 WHERE pupil_key = ?2 AND"
                            " EXISTS (SELECT 1 FROM session WHERE pupil_key = ?3)",
                            {spelling, to, from}},
                           {"UPDATE session SET pupil = ?, pupil_key = ? WHERE pupil_key = ?", {spelling, to, from}}},
                          false, error);
}

}  // namespace records
