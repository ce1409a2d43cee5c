// What the records tests share: a temporary folder, a file's bytes, a query
// on a records file through SQLite itself, words to record, and a run of
// tirlo-report.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "records/store.h"

namespace records_test {

class TempFolder {
  public:
    TempFolder() {
        char name[] = "/tmp/tirlo-records-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Today as DD/MM/YYYY, worked out here rather than by the records, so that
// a test compares the day the records write with one of its own.
inline std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%d/%m/%Y", &local);
    return day;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// In a child about to run a tool: its messages in English, as the tests
// read them, whatever the locale of whoever runs the tests (the tests of
// Italian messages are tests/i18n/messages.sh).
inline void englishMessages() {
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
}

#ifdef TIRLO_REPORT_TOOL
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tirlo-report as a teacher would, from a folder of its own; what it
// writes on its standard output and error is kept in that folder. Given an
// input, its standard input reads that text (an empty one: an input that
// ends at once); without, it reads the test's own.
inline ToolRun report(const TempFolder& folder, std::vector<std::string> args,
                      const std::optional<std::string>& input = std::nullopt) {
    const std::string in = folder / "tool.in", out = folder / "tool.out", err = folder / "tool.err";
    if (input) writeBytes(in, *input);
    pid_t child = fork();
    if (child == 0) {
        int o = ::open(out.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        int e = ::open(err.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        if (input) dup2(::open(in.c_str(), O_RDONLY), 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv{const_cast<char*>(TIRLO_REPORT_TOOL)};
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        englishMessages();
        execv(TIRLO_REPORT_TOOL, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileBytes(out), fileBytes(err)};
}

// The teacher's HTML report, as tirlo-report writes it, of the records that
// `write` puts in a records file of `folder`: made once for a suite of
// tests that read it.
inline std::string htmlReportOf(const TempFolder& folder, void (*write)(const std::string& path)) {
    write(folder / "registro.sqlite");
    const ToolRun run = report(folder, {"--records", folder / "registro.sqlite", "--html", folder / "r.html"});
    EXPECT_EQ(run.status, 0) << run.err;
    return fileBytes(folder / "r.html");
}
#endif

// The schema of the first records files (schema 1), as Tirlo wrote it
// before a pupil's name was folded and the sessions kept their word list's
// titles: a file of such a Tirlo, made here by hand.
inline const char* const kSchemaOne = R"sql(
PRAGMA application_id = 1416196716;
CREATE TABLE session (id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, pupil TEXT NOT NULL,
    started TEXT NOT NULL, ended TEXT, build TEXT NOT NULL, word_list TEXT NOT NULL,
    word_list_hash TEXT NOT NULL, settings TEXT NOT NULL);
CREATE INDEX session_pupil ON session (pupil);
CREATE TABLE word (id INTEGER PRIMARY KEY,
    session_id INTEGER NOT NULL REFERENCES session (id) ON DELETE CASCADE, seq INTEGER NOT NULL,
    text TEXT NOT NULL, type INTEGER NOT NULL, practised TEXT NOT NULL, phases TEXT NOT NULL,
    right_keys INTEGER NOT NULL, wrong_keys INTEGER NOT NULL, seconds REAL NOT NULL,
    finished INTEGER NOT NULL, UNIQUE (session_id, seq));
CREATE TABLE wrong_key (word_id INTEGER NOT NULL REFERENCES word (id) ON DELETE CASCADE,
    n INTEGER NOT NULL, asked TEXT NOT NULL, typed TEXT NOT NULL, phase INTEGER NOT NULL,
    position INTEGER NOT NULL, PRIMARY KEY (word_id, n)) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

inline bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The first column of the first row of a query, as text ("" when none).
// Opened for writing as the program and the report open it, so that a
// journal left by a writer killed mid-word is rolled back, which a
// read-only connection cannot do.
inline std::string queryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

inline int queryNumber(const std::string& path, const std::string& sql) {
    return std::atoi(queryText(path, sql).c_str());
}

inline records::SessionStart session(const std::string& pupil, const std::string& id = "",
                                     const std::string& started = "") {
    records::SessionStart start;
    start.pupil = pupil;
    start.build = "VGA 1.0.0";
    start.wordList = "incorporato";
    start.settings = "fasi 3-4";
    start.id = id;
    start.started = started;
    return start;
}

// A word of the given type with one wrong key per count in wrongs, each in
// phase 3 at the word's first letter, typed as "X".
inline records::WordPractised word(const std::string& text, int type, int right, int wrongs, double seconds = 4.5,
                                   const std::string& when = "") {
    records::WordPractised w;
    w.text = text;
    w.type = type;
    w.phases = "34";
    w.rightKeys = right;
    w.wrongKeys = wrongs;
    w.seconds = seconds;
    w.when = when;
    for (int i = 0; i < wrongs; ++i) w.wrong.push_back({text.substr(0, 1), "X", 3, 1});
    return w;
}

}  // namespace records_test
