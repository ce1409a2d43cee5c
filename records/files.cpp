// The records files read back and changed: SQLite files and exports of
// the browser pages, merged into one set of records; a pupil forgotten.
#include "records/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "records/export.h"
#include "records/sql.h"
#include "records/store.h"
#include "services/whole_file.h"

namespace records {

namespace {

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
                            " settings FROM session ORDER BY id");
            while (query.step() == SQLITE_ROW) {
                SessionRow row{query.text(1), query.text(2), query.text(3),
                               query.text(4), query.text(5), query.text(6),
                               query.text(7), query.text(8), {}};
                sqlite3_int64 id = query.integer64(0);
                order.push_back(id);
                sessions.emplace(id, std::move(row));
            }
        }
        std::unordered_map<sqlite3_int64, std::pair<sqlite3_int64, std::size_t>> words;  // word: session, index
        {
            Statement query(db,
                            "SELECT id, session_id, text, type, phases, right_keys, wrong_keys, seconds,"
                            " finished, practised FROM word ORDER BY session_id, seq");
            while (query.step() == SQLITE_ROW) {
                auto session = sessions.find(query.integer64(1));
                if (session == sessions.end()) continue;
                WordRow w{query.text(2),         query.integer(3), query.text(4),
                          query.integer(5),      query.integer(6), query.real(7),
                          query.integer(8) != 0, query.text(9),    {}};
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
        error = "Registro: impossibile leggere " + path + " / Records: cannot read " + path;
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
        error = "Registro: impossibile leggere la cartella " + folder + " / Records: cannot read the folder " + folder +
                ": " + std::strerror(errno);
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
        if (startsWith(path, kSqliteMagic) || isExportFile(path)) found.push_back(path);
    }
    closedir(dir);
    if (found.empty()) {
        error = "Registro: nessun file di registro nella cartella " + folder +
                " / Records: no records file in the folder " + folder;
        return false;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

// An export is written again without the pupil, whole or not at all.
int forgetInExport(const std::string& path, const std::string& pupil, std::string& error) {
    std::vector<SessionRow> read;
    if (!readExportFile(path, read, error)) return -1;
    Records kept;
    int removed = 0;
    for (SessionRow& s : read) {
        if (s.pupil == pupil)
            ++removed;
        else
            kept.sessions.push_back(std::move(s));
    }
    if (removed == 0) return 0;
    const std::string text = exportRecords(kept);
    std::string reason;
    if (!writeWholeFile(path, text.data(), text.size(), &reason)) {
        error = "Registro: impossibile modificare " + path + " / Records: cannot change " + path + ": " + reason;
        return -1;
    }
    return removed;
}

}  // namespace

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
    sortSessions(records);
    return true;
}

int forgetPupil(const std::string& path, const std::string& pupil, std::string& error) {
    if (isExportFile(path)) return forgetInExport(path, pupil, error);
    OpenResult opened = openDatabase(path, OpenMode::Read);
    if (!opened.database) {
        error = opened.error;
        return -1;
    }
    sqlite3* db = opened.database->db;
    exec(db, "PRAGMA secure_delete = ON");
    if (exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        error = "Registro: impossibile modificare " + path + " / Records: cannot change " + path + ": " +
                sqlite3_errmsg(db);
        return -1;
    }
    Statement remove(db, "DELETE FROM session WHERE pupil = ?");
    remove.bind(1, pupil);
    bool ok = remove.step() == SQLITE_DONE;
    int sessions = sqlite3_changes(db);
    if (!ok || exec(db, "COMMIT") != SQLITE_OK) {
        error = "Registro: impossibile modificare " + path + " / Records: cannot change " + path + ": " +
                sqlite3_errmsg(db);
        exec(db, "ROLLBACK");
        return -1;
    }
    // The deleted rows may still sit in free pages and in the log: the file
    // is rebuilt and the log emptied.
    if (sessions > 0 && (exec(db, "VACUUM") != SQLITE_OK || exec(db, "PRAGMA wal_checkpoint(TRUNCATE)") != SQLITE_OK)) {
        error = "Registro: impossibile compattare " + path + " / Records: cannot compact " + path + ": " +
                sqlite3_errmsg(db);
        return -1;
    }
    return sessions;
}

}  // namespace records
