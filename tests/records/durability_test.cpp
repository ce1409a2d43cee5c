// The records file as a teacher handles it: copied alone (without the files
// SQLite may keep beside it) after a lesson ended by a signal, held by
// another program while a lesson writes, written by many lessons at once,
// and out of reach in the ways a classroom finds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "records/sql.h"
#include "records/store.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// One byte through a pipe, as the children and the test tell each other
// where they are.
bool sendByte(int fd) { return write(fd, "x", 1) == 1; }
bool takeByte(int fd) {
    char byte;
    return read(fd, &byte, 1) == 1;
}

// A lesson's words as seq:text, in the order of their places.
std::string wordsInOrder(const std::string& path) {
    return queryText(path, "SELECT group_concat(seq || ':' || text, ' ') FROM (SELECT * FROM word ORDER BY seq)");
}

// PAROLA1 to PAROLAcount, as wordsInOrder gives them.
std::string numberedWords(int count) {
    std::string words;
    for (int i = 1; i <= count; ++i)
        words += (words.empty() ? "" : " ") + std::to_string(i) + ":PAROLA" + std::to_string(i);
    return words;
}

// A lesson ended by a signal between two words: the file copied alone, as
// a teacher copies it to a USB stick, holds every word finished. (A signal
// the recorder itself does not catch: what the program does with one is
// the replay tool's test, tests/records_program.)
class EndedBySignal : public ::testing::TestWithParam<int> {};

TEST_P(EndedBySignal, TheFileCopiedAloneHoldsEveryFinishedWord) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    const std::string copy = folder / "copia.sqlite";
    const int kWords = 7;
    int done[2], go[2];
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    if (child == 0) {
        close(done[0]);
        close(go[1]);
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        if (!recorder) _exit(1);
        recorder->beginSession(session("Bruno", "sessione-interrotta"));
        for (int i = 1;; ++i) {
            recorder->recordWord(word("PAROLA" + std::to_string(i), 1, 6, 1));
            // Between two words: the child is at its next word, not writing.
            if (recorder->pendingCount() != 0 || !sendByte(done[1]) || !takeByte(go[0])) _exit(2);
        }
    }
    close(done[1]);
    close(go[0]);
    for (int i = 1; i <= kWords; ++i) {
        ASSERT_TRUE(takeByte(done[0])) << "word " << i;
        if (i < kWords) {
            ASSERT_TRUE(sendByte(go[1]));
        }
    }
    kill(child, GetParam());
    int status = 0;
    waitpid(child, &status, 0);
    close(done[0]);
    close(go[1]);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    writeBytes(copy, fileBytes(path));
    EXPECT_EQ(wordsInOrder(copy), numberedWords(kWords));
    EXPECT_EQ(queryNumber(copy, "SELECT count(*) FROM wrong_key"), kWords);
    EXPECT_EQ(queryText(copy, "SELECT pupil FROM session"), "Bruno");
    EXPECT_EQ(queryText(copy, "PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGKILL, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGKILL ? "kill" : "term"); });

// Another program holding the file while the lesson records: the words
// wait in memory, the lesson is not held up (the time each call takes is
// in the records benchmark), and once the file is free they are written in
// order, each once. A hold as brief as these is no trouble to report.
struct Holder {
    const char* name;
    const char* sql;  // what the other program runs and keeps open
    bool fromStart;   // holding the file before the lesson opens it
};

class HeldFile : public ::testing::TestWithParam<Holder> {};

// Runs sql on its own connection in a child process and keeps its
// transaction open until told; returns the child, or -1.
pid_t holdFile(const std::string& path, const char* sql, int& release) {
    int held[2], let[2];
    if (pipe(held) != 0 || pipe(let) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(held[0]);
        close(let[1]);
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(1);
        sqlite3_busy_timeout(db, 5000);
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(2);
        if (!sendByte(held[1]) || !takeByte(let[0])) _exit(3);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(held[1]);
    close(let[0]);
    const bool holding = takeByte(held[0]);
    close(held[0]);
    release = let[1];
    return holding ? child : -1;
}

bool letGo(pid_t holder, int release) {
    sendByte(release);
    close(release);
    int status = 0;
    waitpid(holder, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_P(HeldFile, WordsWaitInMemoryAndAreWrittenInOrderOnce) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    const Holder& holder = GetParam();
    const int kWords = 12;
    {
        // The file as an earlier lesson left it.
        std::string error;
        auto earlier = records::Recorder::open(path, error);
        ASSERT_TRUE(earlier) << error;
        earlier->beginSession(session("Anna", "lezione-di-ieri"));
        earlier->recordWord(word("IERI", 0, 4, 0));
        earlier->endSession();
    }
    int release = -1;
    pid_t other = -1;
    std::unique_ptr<records::Recorder> recorder;
    std::string error;
    if (holder.fromStart) {
        other = holdFile(path, holder.sql, release);
        ASSERT_GT(other, 0);
    }
    recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    recorder->beginSession(session("Carla", "lezione-di-oggi"));
    if (!holder.fromStart) {
        ASSERT_EQ(recorder->pendingCount(), 0u);
        other = holdFile(path, holder.sql, release);
        ASSERT_GT(other, 0);
    }
    for (int i = 1; i <= kWords; ++i) recorder->recordWord(word("PAROLA" + std::to_string(i), 1, 6, 1));
    EXPECT_EQ(recorder->pendingCount(), static_cast<std::size_t>(kWords + (holder.fromStart ? 1 : 0)));
    EXPECT_EQ(recorder->trouble().kind, records::Trouble::None);

    ASSERT_TRUE(letGo(other, release));
    recorder->endSession();
    EXPECT_EQ(recorder->pendingCount(), 0u);
    recorder.reset();
    const std::string today = "(SELECT id FROM session WHERE uid = 'lezione-di-oggi')";
    EXPECT_EQ(queryText(path,
                        "SELECT group_concat(seq || ':' || text, ' ') FROM (SELECT * FROM word"
                        " WHERE session_id = " +
                            today + " ORDER BY seq)"),
              numberedWords(kWords));
    EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM word"), kWords + 1);
    EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM session WHERE ended IS NOT NULL"), 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Holders, HeldFile, ::testing::Values(
    Holder{"backup", "BEGIN EXCLUSIVE; SELECT count(*) FROM word;", false},
    Holder{"backupFromStart", "BEGIN EXCLUSIVE; SELECT count(*) FROM word;", true},
    Holder{"report", "BEGIN; SELECT count(*) FROM word;", false},
    Holder{"secondLesson", "BEGIN IMMEDIATE; INSERT INTO session (uid, pupil, started, build, word_list,"
                           " word_list_hash, settings) VALUES ('altra', 'Dario', '', '', '', '', '');", false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Twenty lessons on one file at once, with a report reading it over and
// over meanwhile: every word of every lesson is written, each once, and
// every lesson ends with nothing left in memory.
TEST(RecordsDurability, TwentyLessonsAtOnceWithAReportReading) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    const int kLessons = 20, kWords = 25;
    {
        std::string error;
        ASSERT_TRUE(records::Recorder::open(path, error)) << error;
    }
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    pid_t reader = fork();
    if (reader == 0) {
        close(stop[1]);
        int reads = 0;
        for (;;) {
            records::OpenResult opened = records::openDatabase(path, records::OpenMode::Read);
            if (!opened.database) _exit(1);
            records::Statement count(opened.database->db, "SELECT count(*) FROM word");
            if (count.step() != SQLITE_ROW) _exit(2);
            ++reads;
            struct timeval none {};
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(stop[0], &ready);
            if (select(stop[0] + 1, &ready, nullptr, nullptr, &none) > 0) break;
        }
        _exit(reads > 0 ? 0 : 3);
    }
    close(stop[0]);
    std::vector<pid_t> lessons;
    for (int l = 0; l < kLessons; ++l) {
        pid_t child = fork();
        if (child == 0) {
            std::string error;
            auto recorder = records::Recorder::open(path, error);
            if (!recorder) _exit(1);
            recorder->beginSession(session("Alunno " + std::string(1, char('A' + l)), "lezione-" + std::to_string(l)));
            for (int i = 1; i <= kWords; ++i) recorder->recordWord(word("PAROLA" + std::to_string(i), 1, 6, 1));
            recorder->endSession();
            _exit(recorder->pendingCount() == 0 ? 0 : 4);
        }
        lessons.push_back(child);
    }
    for (pid_t lesson : lessons) {
        int status = 0;
        waitpid(lesson, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    close(stop[1]);
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM session WHERE ended IS NOT NULL"), kLessons);
    EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM word"), kLessons * kWords);
    EXPECT_EQ(queryNumber(path,
                          "SELECT count(*) FROM (SELECT session_id FROM word GROUP BY session_id"
                          " HAVING count(*) = max(seq) AND max(seq) = " +
                              std::to_string(kWords) + ")"),
              kLessons);
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
}

}  // namespace
