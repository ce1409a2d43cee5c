// The records file as the program writes it: the rows of a session, a writer
// killed half way, two writers at once, files that are not ours, and faults
// of the disk during a lesson.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "records/store.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

std::unique_ptr<records::Recorder> openRecorder(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    EXPECT_TRUE(recorder) << error;
    return recorder;
}

TEST(RecordsStore, ASessionOfThreeWordsWritesItsRowsAndTotals) {
    TempFolder folder;
    std::string path = folder / "registro.sqlite";
    auto recorder = openRecorder(path);
    ASSERT_TRUE(recorder);
    std::string id = recorder->beginSession(session("Anna", "", "2026-12-01T09:00:00+01:00"));
    EXPECT_EQ(id.size(), 32u);

    records::WordPractised casa = word("CASA", 0, 8, 0, 6.0);
    records::WordPractised gatto = word("GATTO", 7, 10, 0, 9.5);
    gatto.wrongKeys = 2;
    gatto.wrong = {{"T", "D", 4, 3}, {"O", "\xc3\xb2", 4, 5}};
    records::WordPractised sole = word("SOLE", 0, 3, 1, 2.0);
    sole.finished = false;  // cut short by a menu screen
    for (auto* w : {&casa, &gatto, &sole}) recorder->recordWord(*w);
    recorder->endSession("2026-12-01T09:05:00+01:00");
    EXPECT_EQ(recorder->pendingCount(), 0u);

    // The totals agree with what the score line counted: cut-short words
    // count their keys and time, but not as words written.
    records::RecordedTotals totals = recorder->sessionTotals();
    EXPECT_EQ(totals.words, 2);
    EXPECT_EQ(totals.rightKeys, 21);
    EXPECT_EQ(totals.wrongKeys, 3);
    EXPECT_DOUBLE_EQ(totals.seconds, 17.5);
    recorder.reset();

    EXPECT_EQ(queryText(path,
                        "SELECT pupil || '|' || started || '|' || ended || '|' || build || '|' || word_list"
                        " FROM session WHERE uid = '" +
                            id + "'"),
              "Anna|2026-12-01T09:00:00+01:00|2026-12-01T09:05:00+01:00|VGA 1.0.0|incorporato");
    EXPECT_EQ(queryText(path,
                        "SELECT group_concat(text || ':' || type || ':' || right_keys || ':' || wrong_keys"
                        " || ':' || finished, ' ') FROM (SELECT * FROM word ORDER BY seq)"),
              "CASA:0:8:0:1 GATTO:7:10:2:1 SOLE:0:3:1:0");
    EXPECT_EQ(queryText(path,
                        "SELECT group_concat(asked || typed || phase || position, ' ') FROM"
                        " (SELECT k.* FROM wrong_key k JOIN word w ON w.id = k.word_id ORDER BY w.seq, k.n)"),
              "TD43 O\xc3\xb2"
              "45 SX31");
    // A rollback journal, not WAL: a new connection finds the file in
    // rollback mode, and nothing of the session is left beside it.
    EXPECT_EQ(queryText(path, "PRAGMA journal_mode"), "delete");
    EXPECT_FALSE(exists(path + "-wal"));
    EXPECT_EQ(queryNumber(path, "PRAGMA user_version"), records::kSchemaVersion);
}

TEST(RecordsStore, TheDefaultFileIsMadeInAPrivateFolder) {
    TempFolder folder;
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    setenv("XDG_DATA_HOME", (folder / "dati").c_str(), 1);
    std::string path = records::defaultRecordsPath();
    EXPECT_EQ(path, folder / "dati/tirlo/registro.sqlite");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", folder.path().c_str(), 1);
    EXPECT_EQ(records::defaultRecordsPath(), folder / ".local/share/tirlo/registro.sqlite");
    setenv("HOME", savedHome.c_str(), 1);

    std::string error;
    ASSERT_TRUE(records::Recorder::open(path, error, records::Folder::Make)) << error;
    struct stat info;
    ASSERT_EQ(stat((folder / "dati/tirlo").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Times are kept as the pupil's clock showed them, with its offset from UTC.
TEST(RecordsStore, TimesCarryTheirOffsetFromUtc) {
    const char* zone = std::getenv("TZ");
    std::string saved = zone ? zone : "";
    const std::pair<const char*, const char*> zones[] = {
        {"XYZ-5:30", "+05:30"}, {"XYZ3", "-03:00"}, {"UTC0", "+00:00"}, {"XYZ-14", "+14:00"}};
    for (const auto& z : zones) {
        setenv("TZ", z.first, 1);
        tzset();
        std::string stamp = records::localTimestamp();
        EXPECT_EQ(stamp.size(), 25u) << stamp;
        EXPECT_EQ(stamp.substr(19), z.second) << z.first;
        EXPECT_EQ(stamp[10], 'T') << stamp;
    }
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A writer killed while it records keeps every word it had finished, each
// with all of its wrong keys.
TEST(RecordsStore, AKilledWriterKeepsEveryFinishedWord) {
    TempFolder folder;
    std::string path = folder / "registro.sqlite";
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    if (child == 0) {
        close(done[0]);
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        if (!recorder) _exit(1);
        recorder->beginSession(session("Bruno", "sessione-uccisa"));
        for (int i = 0;; ++i) {
            recorder->recordWord(word("PAROLA", 1, 6, 1 + i % 3));
            if (write(done[1], "w", 1) != 1) _exit(2);
        }
    }
    close(done[1]);
    const int kAcknowledged = 25;
    char byte;
    for (int i = 0; i < kAcknowledged; ++i) ASSERT_EQ(read(done[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(done[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    int words = queryNumber(path, "SELECT count(*) FROM word");
    EXPECT_GE(words, kAcknowledged);
    EXPECT_EQ(queryNumber(path,
                          "SELECT count(*) FROM word w WHERE wrong_keys !="
                          " (SELECT count(*) FROM wrong_key k WHERE k.word_id = w.id)"),
              0);
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
}

TEST(RecordsStore, TwoWritersOnOneFileBothRecord) {
    TempFolder folder;
    std::string path = folder / "registro.sqlite";
    const int kWords = 60;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            std::string error;
            auto recorder = records::Recorder::open(path, error);
            if (!recorder) _exit(1);
            recorder->beginSession(session(w == 0 ? "Carla" : "Dario"));
            for (int i = 0; i < kWords; ++i) recorder->recordWord(word("CANE", 0, 4, i % 2));
            recorder->endSession();
            _exit(recorder->pendingCount() == 0 ? 0 : 3);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (const char* pupil : {"Carla", "Dario"})
        EXPECT_EQ(queryNumber(path, std::string("SELECT count(*) FROM word JOIN session s ON s.id = session_id"
                                                " WHERE pupil = '") +
                                        pupil + "'"),
                  kWords)
            << pupil;
}

// Files that are not records of this program, or of a newer one: refused
// with a message that names them, and left byte for byte as they were.
struct Refused {
    const char* name;
    std::function<void(const std::string&)> make;
};

void sqliteFile(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class RefusedFile : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedFile, IsNamedAndNeverChanged) {
    TempFolder folder;
    std::string path = folder / "altro.sqlite";
    GetParam().make(path);
    std::string before = fileBytes(path);
    ASSERT_FALSE(before.empty());

    std::string error;
    EXPECT_FALSE(records::Recorder::open(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(records::openDatabase(path, records::OpenMode::Read).database);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(exists(path + "-wal"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, RefusedFile, ::testing::Values(
    Refused{"text", [](const std::string& p) { writeBytes(p, "alunno,parola\nAnna,CASA\n"); }},
    Refused{"otherDatabase", [](const std::string& p) {
        sqliteFile(p, "CREATE TABLE conti (voce TEXT, importo REAL); INSERT INTO conti VALUES ('pane', 2);");
    }},
    Refused{"otherApplication", [](const std::string& p) { sqliteFile(p, "PRAGMA application_id = 42;"); }},
    Refused{"newerSchema", [](const std::string& p) {
        std::string error;
        records::Recorder::open(p, error);
        sqliteFile(p, ("PRAGMA journal_mode = DELETE; PRAGMA user_version = " +
                       std::to_string(records::kSchemaVersion + 1)).c_str());
    }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Faults of the disk in the middle of a lesson, on a small file system of
// the test's own (a private mount: root's own, or, for any other user, one
// in a user namespace of the test's): one message on standard error, no word
// lost, and the words kept meanwhile written as soon as the disk takes them
// again.
using RecorderPointer = std::unique_ptr<records::Recorder>;

struct DiskFault {
    const char* name;
    std::function<bool(const std::string& mount, RecorderPointer& recorder)> start;
    std::function<bool(const std::string& mount)> end;
};

bool remount(const std::string& mount, unsigned long flags) {
    return ::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | flags, "size=1m") == 0;
}

// A disk cannot be made read-only under a program that has a file open for
// writing on it, so this lesson is the next one: it starts on the read-only
// disk and goes on there.
bool nextLessonReadOnly(const std::string& mount, RecorderPointer& recorder) {
    recorder->endSession();
    recorder.reset();
    if (!remount(mount, MS_RDONLY)) return false;
    std::string error;
    recorder = records::Recorder::open(mount + "/registro.sqlite", error);
    if (!recorder) return false;
    recorder->beginSession(session("Elena"));
    return true;
}

bool fillDisk(const std::string& mount, RecorderPointer&) {
    int fd = ::open((mount + "/riempitivo").c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return false;
    char block[4096] = {};
    while (write(fd, block, sizeof block) > 0) {}
    close(fd);
    return true;
}

bool writeText(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

// A mount namespace of this process's own, with a 1 MB tmpfs on `mountPoint`.
// Root makes one directly; any other user first enters a user namespace
// where it keeps its own ids, which is what lets it mount. Empty, or why not.
std::string privateDisk(const std::string& mountPoint) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
        const std::string why =
            geteuid() == 0 ? std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno) + "; " : "";
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return why + "unshare(CLONE_NEWUSER | CLONE_NEWNS): " + std::strerror(errno);
        // The groups are given up before a group map may be written.
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return "the user namespace's id maps: " + std::string(std::strerror(errno));
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("making the mounts private: ") + std::strerror(errno);
    if (::mount("tirlo", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
        return std::string("mounting a tmpfs: ") + std::strerror(errno);
    return "";
}

void PrintTo(const DiskFault& fault, std::ostream* out) { *out << fault.name; }

class DiskFaultDuringLesson : public ::testing::TestWithParam<DiskFault> {};

TEST_P(DiskFaultDuringLesson, OneMessageNoLossAndRecordingResumes) {
    TempFolder folder;
    std::string mountPoint = folder / "disco";
    mkdir(mountPoint.c_str(), 0700);
    std::string messages = folder / "stderr.txt";
    std::string copy = folder / "copia.sqlite";
    std::string noDisk = folder / "nodisk.txt";
    pid_t child = fork();
    if (child == 0) {
        const std::string why = privateDisk(mountPoint);
        if (!why.empty()) {
            writeBytes(noDisk, why);
            _exit(6);
        }
        int err = ::open(messages.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        dup2(err, 2);
        std::string path = mountPoint + "/registro.sqlite";
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        if (!recorder) _exit(1);
        recorder->beginSession(session("Elena"));
        for (int i = 0; i < 3; ++i) recorder->recordWord(word("PALLA", 7, 5, 1));
        if (recorder->pendingCount() != 0 || !GetParam().start(mountPoint, recorder)) _exit(2);
        for (int i = 0; i < 4; ++i) recorder->recordWord(word("PALLA", 7, 5, 1));
        if (recorder->pendingCount() == 0) _exit(3);  // the fault did not stop the writing
        if (!GetParam().end(mountPoint)) _exit(4);
        recorder->recordWord(word("PALLA", 7, 5, 1));
        recorder->endSession();
        if (recorder->pendingCount() != 0) _exit(5);
        recorder.reset();
        std::string bytes = fileBytes(path);
        writeBytes(copy, bytes);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    ASSERT_NE(code, 6) << "no disk of the test's own to put the fault on (" << fileBytes(noDisk)
                       << "); as another user than root, this needs user namespaces";
    ASSERT_EQ(code, 0) << fileBytes(messages);

    std::string err = fileBytes(messages);
    int lines = 0;
    for (char c : err) lines += c == '\n';
    EXPECT_EQ(lines, 1) << err;
    EXPECT_NE(err.find("Records: cannot write to"), std::string::npos) << err;
    EXPECT_EQ(queryNumber(copy, "SELECT count(*) FROM word"), 8);
    EXPECT_EQ(queryNumber(copy, "SELECT count(*) FROM wrong_key"), 8);
    EXPECT_EQ(queryNumber(copy, "SELECT count(*) FROM session WHERE ended IS NULL"), 0);
    EXPECT_EQ(queryNumber(copy,
                          "SELECT count(*) FROM session s WHERE (SELECT count(*) FROM word"
                          " WHERE session_id = s.id) != (SELECT max(seq) FROM word WHERE session_id = s.id)"),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFaultDuringLesson,
    ::testing::Values(DiskFault{"readOnly", nextLessonReadOnly, [](const std::string& m) { return remount(m, 0); }},
                      DiskFault{"diskFull", fillDisk,
                                [](const std::string& m) { return std::remove((m + "/riempitivo").c_str()) == 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
