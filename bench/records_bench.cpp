// Benchmarks of the pupils' records: recording one word as the program does
// (one transaction, synchronous writes), the teacher's report over a year of
// a class (100,000 words practised), the size of those records, and
// tirlo-report itself run as a teacher runs it, its time and peak memory
// from 10,000 to 400,000 words.
//
// tirlo-records-bench [benchmark options]; tirlo-records-bench --sample FILE
// writes the year of a class to FILE instead, to look at its report;
// tirlo-records-bench --peak-of PROGRAM ARGS... runs a program and prints
// its peak memory, for the benchmark of tirlo-report.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <sqlite3.h>

#include "records/files.h"
#include "records/report.h"
#include "records/store.h"

namespace {

constexpr int kPupils = 25;
constexpr int kWordsPerSession = 40;
constexpr int kYearOfWords = 100000;

struct SampleWord {
    const char* text;
    int type;
};

// clang-format off
const SampleWord kWords[] = {
    {"CASA", 0}, {"SOLE", 0}, {"LUNA", 0}, {"MELA", 0}, {"IL GATTO", 1}, {"LA FINESTRA", 1},
    {"STRADA", 2}, {"BAMBINO", 2}, {"SCIARPA", 3}, {"CUOCO", 3}, {"FIGLIO", 4}, {"ACQUA", 4},
    {"QUADRO", 5}, {"BAGNO", 5}, {"CIELO", 6}, {"GHIRO", 6}, {"PALLA", 7}, {"CAROZZA", 7},
    {"L'ALBERO", 8}, {"UN PO'", 8}, {"PERCHE'", 9}, {"CITTA'", 9},
};
// clang-format on

std::string tempPath(const char* folder, const char* name) {
    std::string path = std::string(folder) + "/tirlo-bench-" + std::to_string(getpid()) + "-" + name;
    for (const char* end : {"", "-wal", "-shm"}) std::remove((path + end).c_str());
    return path;
}

void removeRecords(const std::string& path) {
    for (const char* end : {"", "-wal", "-shm"}) std::remove((path + end).c_str());
}

records::WordPractised sampleWord(std::mt19937& random, int minute) {
    const SampleWord& pick = kWords[random() % (sizeof kWords / sizeof kWords[0])];
    records::WordPractised w;
    w.text = pick.text;
    w.type = pick.type;
    w.phases = "34";
    w.rightKeys = 2 * static_cast<int>(std::string(pick.text).size());
    w.seconds = 5 + random() % 20;
    int wrongs = static_cast<int>(random() % 4);
    for (int k = 0; k < wrongs; ++k)
        w.wrong.push_back(
            {std::string(1, pick.text[k % 3]), std::string(1, char('A' + random() % 26)), 3 + k % 2, 1 + k % 3});
    w.wrongKeys = wrongs;
    char when[40];
    std::snprintf(when, sizeof when, "2026-%02d-%02dT%02d:%02d:00+01:00", 1 + minute / 40000 % 12,
                  1 + minute / 1440 % 28, 8 + minute / 60 % 5, minute % 60);
    w.when = when;
    return w;
}

// A class of 25 pupils, sessions of 40 words, until the words are written.
void writeYear(const std::string& path, int words) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    if (!recorder) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    std::mt19937 random(19);
    const char* names[kPupils] = {"Anna",    "Bruno",  "Carla",   "Dario", "Elena", "Fabio",   "Giulia",
                                  "Hamid",   "Irene",  "Jacopo",  "Kevin", "Laura", "Marco",   "Nicol\xc3\xb2",
                                  "Olga",    "Paolo",  "Quirino", "Rita",  "Sara",  "Tommaso", "Ugo",
                                  "Valeria", "Walter", "Xenia",   "Zoe"};
    for (int written = 0, session = 0; written < words; ++session) {
        int day = session / kPupils;
        char started[40];
        std::snprintf(started, sizeof started, "2026-%02d-%02dT09:%02d:00+01:00", 1 + day / 28 % 12, 1 + day % 28,
                      session % kPupils);
        records::SessionStart start;
        start.pupil = names[session % kPupils];
        start.build = "VGA 1.0.0";
        start.wordList = "incorporato";
        start.settings = "fasi 3-4, parole 1-500";
        start.started = started;
        recorder->beginSession(start);
        for (int i = 0; i < kWordsPerSession && written < words; ++i, ++written)
            recorder->recordWord(sampleWord(random, day * 1440 + i));
        recorder->endSession(started);
    }
}

long long fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// One word with its wrong keys, on the disk of the temporary folder.
void BM_RecordWord(benchmark::State& state) {
    std::string path = tempPath("/tmp", "record.sqlite");
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    recorder->beginSession(records::SessionStart{"Anna", "VGA", "incorporato", "", "", "", "", ""});
    std::mt19937 random(1);
    int minute = 0;
    for (auto _ : state) {
        state.PauseTiming();
        records::WordPractised w = sampleWord(random, ++minute);
        state.ResumeTiming();
        recorder->recordWord(std::move(w));
    }
    if (recorder->pendingCount() != 0) state.SkipWithError("words left unwritten");
    recorder.reset();
    removeRecords(path);
}
BENCHMARK(BM_RecordWord)->Unit(benchmark::kMicrosecond);

// The same word as the recorder writes it (one synchronous transaction, its
// wrong keys with it), on a raw connection in each journal mode: WAL alone
// (the earlier choice, which leaves every word in the log beside the file),
// WAL with a checkpoint after each word, and the rollback journal in its
// DELETE and TRUNCATE forms (the file alone holds every word).
void BM_CommitWordJournal(benchmark::State& state) {
    static const char* const kModes[] = {"wal", "wal+checkpoint", "delete", "truncate"};
    const std::string mode = kModes[state.range(0)];
    state.SetLabel(mode);
    std::string path = tempPath("/tmp", "journal.sqlite");
    {
        std::string error;
        records::Recorder::open(path, error);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string journal = mode.substr(0, mode.find('+'));
    sqlite3_exec(db, ("PRAGMA journal_mode = " + journal + "; PRAGMA synchronous = FULL;").c_str(), nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db,
                 "INSERT INTO session (uid, pupil, started, build, word_list, word_list_hash, settings)"
                 " VALUES ('s', 'Anna', '', '', '', '', '')",
                 nullptr, nullptr, nullptr);
    std::mt19937 random(1);
    int seq = 0;
    for (auto _ : state) {
        state.PauseTiming();
        records::WordPractised w = sampleWord(random, ++seq);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO word (session_id, seq, text, type, practised, phases, right_keys,"
                           " wrong_keys, seconds, finished) VALUES (1, ?, ?, ?, ?, '34', ?, ?, ?, 1)",
                           -1, &insert, nullptr);
        sqlite3_bind_int(insert, 1, seq);
        sqlite3_bind_text(insert, 2, w.text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, w.type);
        sqlite3_bind_text(insert, 4, w.when.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, w.rightKeys);
        sqlite3_bind_int(insert, 6, w.wrongKeys);
        sqlite3_bind_double(insert, 7, w.seconds);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        int n = 0;
        for (const records::WrongKey& k : w.wrong) {
            sqlite3_stmt* wrong = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO wrong_key VALUES (?, ?, ?, ?, ?, ?)", -1, &wrong, nullptr);
            sqlite3_bind_int64(wrong, 1, id);
            sqlite3_bind_int(wrong, 2, ++n);
            sqlite3_bind_text(wrong, 3, k.asked.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(wrong, 4, k.typed.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(wrong, 5, k.phase);
            sqlite3_bind_int(wrong, 6, k.position);
            sqlite3_step(wrong);
            sqlite3_finalize(wrong);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
        if (mode == "wal+checkpoint")
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_close(db);
    removeRecords(path);
    std::remove((path + "-journal").c_str());
}
BENCHMARK(BM_CommitWordJournal)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A word recorded while another program holds the file (a backup's BEGIN
// EXCLUSIVE): the call returns at once, the word kept in memory.
void BM_RecordWordFileHeld(benchmark::State& state) {
    std::string path = tempPath("/tmp", "held.sqlite");
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    recorder->beginSession(records::SessionStart{"Anna", "VGA", "incorporato", "", "", "", ""});
    sqlite3* holder = nullptr;
    sqlite3_open(path.c_str(), &holder);
    sqlite3_exec(holder, "BEGIN EXCLUSIVE; SELECT count(*) FROM word;", nullptr, nullptr, nullptr);
    std::mt19937 random(1);
    int minute = 0;
    for (auto _ : state) {
        state.PauseTiming();
        records::WordPractised w = sampleWord(random, ++minute);
        state.ResumeTiming();
        recorder->recordWord(std::move(w));
    }
    state.counters["pending"] = static_cast<double>(recorder->pendingCount());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    recorder->endSession();
    if (recorder->pendingCount() != 0) state.SkipWithError("words left unwritten");
    recorder.reset();
    removeRecords(path);
    std::remove((path + "-journal").c_str());
}
BENCHMARK(BM_RecordWordFileHeld)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The HTML page and the CSV table over a year of a class, from the file.
void BM_ReportYearOfClass(benchmark::State& state) {
    // Written on memory (no waiting on the disk for 100,000 transactions),
    // then read from the temporary folder.
    std::string made = tempPath("/dev/shm", "year.sqlite");
    writeYear(made, kYearOfWords);
    std::string path = tempPath("/tmp", "year.sqlite");
    std::system(("cp '" + made + "' '" + path + "'").c_str());
    removeRecords(made);
    std::size_t bytes = 0;
    for (auto _ : state) {
        records::Records all;
        std::string error;
        if (!records::loadRecords({path}, all, error)) state.SkipWithError(error.c_str());
        std::string html = records::htmlReport(all, "oggi");
        std::string csv = records::csvReport(all, records::CsvFormat::Italian);
        bytes = html.size() + csv.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_MB"] = fileSize(path) / 1e6;
    state.counters["report_MB"] = bytes / 1e6;
    removeRecords(path);
}
BENCHMARK(BM_ReportYearOfClass)->Unit(benchmark::kMillisecond)->Iterations(3);

// A year of a class of `words` words, written once for each size asked.
const std::string& yearFile(int words) {
    static std::map<int, std::string> made;
    auto known = made.find(words);
    if (known != made.end()) return known->second;
    std::string onMemory = tempPath("/dev/shm", ("year-" + std::to_string(words) + ".sqlite").c_str());
    writeYear(onMemory, words);
    std::string path = tempPath("/tmp", ("year-" + std::to_string(words) + ".sqlite").c_str());
    std::system(("cp '" + onMemory + "' '" + path + "'").c_str());
    removeRecords(onMemory);
    std::atexit([] {
        for (const auto& file : made) removeRecords(file.second);
    });
    return made.emplace(words, path).first->second;
}

// Runs a program and prints its peak resident set in KiB, as wait4 gives
// it. This runs in a process of its own, started afresh, so that the peak
// is the program's: a child forked from the benchmark process would count
// the benchmark's own pages, which the child holds until it runs the
// program.
int printPeakOf(char** argv) {
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// tirlo-report run as a teacher runs it: its wall time (the start of the
// process that measures it included, a few milliseconds) and its peak
// resident set. Argument 0: the words of the records; 1: the page (0) or
// the table (1).
void BM_ReportToolPeakMemory(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    const bool table = state.range(1) == 1;
    const std::string& records = yearFile(words);
    const std::string out = tempPath("/tmp", table ? "report.csv" : "report.html");
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        state.SkipWithError("no path to this program");
        return;
    }
    long peakKiB = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string command = "'" + std::string(self) + "' --peak-of '" TIRLO_REPORT_TOOL "' --records '" +
                                    records + "' " + (table ? "--csv '" : "--html '") + out + "'";
        FILE* pipe = popen(command.c_str(), "r");
        long kib = 0;
        const bool read = pipe && std::fscanf(pipe, "%ld", &kib) == 1;
        const int status = pipe ? pclose(pipe) : -1;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!read || status != 0) {
            state.SkipWithError("tirlo-report failed");
            break;
        }
        peakKiB = std::max(peakKiB, kib);
    }
    using benchmark::Counter;
    state.counters["words"] = Counter(words);
    state.counters["peak"] = Counter(1024.0 * peakKiB, Counter::kDefaults, Counter::kIs1024);
    state.counters["report_MB"] = fileSize(out) / 1e6;
    std::remove(out.c_str());
}
BENCHMARK(BM_ReportToolPeakMemory)
    ->ArgNames({"words", "csv"})
    ->ArgsProduct({{10000, 100000, 200000, 400000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--peak-of") return printPeakOf(argv + 2);
    if (argc == 3 && std::string(argv[1]) == "--sample") {
        writeYear(argv[2], kYearOfWords);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
