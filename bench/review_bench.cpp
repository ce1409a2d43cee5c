// Benchmarks of the review lesson: one pupil's review worked out over a
// year of a class (25 pupils, 100,000 words), from reading the records to
// the lesson's words, as a lesson about to begin would: from the SQLite
// file, only that pupil's sessions read; the same with the whole file
// loaded; and from an export of the same records, read whole, as the
// browser pages read theirs.
//
// Part of tirlo-records-bench, whose main is in records_bench.cpp.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "records/export.h"
#include "records/files.h"
#include "records/names.h"
#include "records/review.h"
#include "records/store.h"

namespace {

constexpr int kPupils = 25;
constexpr int kWordsPerSession = 40;
constexpr int kYearOfWords = 100000;
constexpr int kListWords = 500;
const char* const kPupil = "Marco";

// A list of 500 words of two to four syllables, the same every run.
std::vector<std::string> makeList() {
    const char* const consonants[] = {"B", "C", "D", "F", "G", "L", "M", "N", "P", "R", "S", "T", "V", "Z", "GL", "SC"};
    const char* const vowels[] = {"A", "E", "I", "O", "U"};
    std::mt19937 random(7);
    std::set<std::string> seen;
    std::vector<std::string> list;
    while (list.size() < static_cast<std::size_t>(kListWords)) {
        std::string word;
        for (int s = 0, syllables = 2 + static_cast<int>(random() % 3); s < syllables; ++s)
            word += std::string(consonants[random() % 16]) + vowels[random() % 5];
        if (seen.insert(word).second) list.push_back(word);
    }
    return list;
}

// The letters children mix up, and which of them each one is taken for.
const char* const kConfusable[][2] = {{"B", "D"}, {"D", "B"}, {"P", "B"}, {"M", "N"}, {"S", "Z"},
                                      {"T", "D"}, {"F", "V"}, {"C", "G"}, {"R", "L"}, {"E", "I"}};

// A year of a class: each pupil's sessions of 40 words, one a school day,
// going on through the list as the year goes on; a word in four with wrong
// keys (a letter of the word taken for another), one in thirty cut short,
// and every third session a review's.
std::vector<records::SessionRow> classYear(const std::vector<std::string>& list) {
    const char* names[kPupils] = {"Anna",    "Bruno",  "Carla",   "Dario", "Elena", "Fabio",   "Giulia",
                                  "Hamid",   "Irene",  "Jacopo",  "Kevin", "Laura", "Marco",   "Nicol\xc3\xb2",
                                  "Olga",    "Paolo",  "Quirino", "Rita",  "Sara",  "Tommaso", "Ugo",
                                  "Valeria", "Walter", "Xenia",   "Zoe"};
    std::mt19937 random(19);
    std::vector<records::SessionRow> sessions;
    for (int written = 0, session = 0; written < kYearOfWords; ++session) {
        const int day = session / kPupils, pupil = session % kPupils;
        char started[40];
        std::snprintf(started, sizeof started, "2026-%02d-%02dT09:%02d:00+01:00", 1 + day / 20 % 12, 1 + day % 20,
                      pupil);
        records::SessionRow s;
        s.id = "y" + std::to_string(session);
        s.pupil = names[pupil];
        s.started = started;
        s.ended = started;
        s.build = "VGA 1.0.0";
        s.wordList = "incorporato";
        s.settings = "fasi 3-4, parole 1-500";
        const int reach = std::min(kListWords, 40 + 5 * day);
        for (int i = 0; i < kWordsPerSession && written < kYearOfWords; ++i, ++written) {
            records::WordRow w;
            w.text = list[random() % static_cast<unsigned>(reach)];
            w.phases = "34";
            w.rightKeys = 2 * static_cast<int>(w.text.size());
            w.seconds = 4 + random() % 20;
            w.finished = random() % 30 != 0;
            w.review = day % 3 == 2;
            w.when = started;
            if (random() % 4 == 0) {
                for (int k = 0, wrongs = 1 + static_cast<int>(random() % 3); k < wrongs; ++k) {
                    const auto& pair = kConfusable[random() % 10];
                    w.wrong.push_back({pair[0], pair[1], 3 + k % 2, 1 + k});
                }
            }
            w.wrongKeys = static_cast<int>(w.wrong.size());
            s.words.push_back(std::move(w));
        }
        sessions.push_back(std::move(s));
    }
    return sessions;
}

std::string tempPath(const char* folder, const std::string& name) {
    return std::string(folder) + "/tirlo-review-bench-" + std::to_string(getpid()) + "-" + name;
}

void removeRecords(const std::string& path) {
    for (const char* end : {"", "-wal", "-shm", "-journal"}) std::remove((path + end).c_str());
}

// The year as the program records it, written on memory (no waiting on
// the disk for 100,000 transactions), then copied to the temporary folder;
// and the same as an export.
struct YearFiles {
    std::string sqlite;
    std::string exported;
    YearFiles() {
        const std::vector<std::string> list = makeList();
        const std::vector<records::SessionRow> year = classYear(list);
        const std::string made = tempPath("/dev/shm", "year.sqlite");
        removeRecords(made);
        {
            std::string error;
            auto recorder = records::Recorder::open(made, error);
            if (!recorder) {
                std::fprintf(stderr, "%s\n", error.c_str());
                std::exit(1);
            }
            for (const records::SessionRow& s : year) {
                recorder->beginSession(
                    {s.pupil, s.build, s.wordList, s.wordListHash, s.settings, s.started, s.id, s.typeTitles});
                for (const records::WordRow& w : s.words)
                    recorder->recordWord({w.text, w.type, w.phases, w.rightKeys, w.wrongKeys, w.seconds, w.finished,
                                          w.wrong, w.when, w.review});
                recorder->endSession(s.ended);
            }
        }
        sqlite = tempPath("/tmp", "year.sqlite");
        std::system(("cp '" + made + "' '" + sqlite + "'").c_str());
        removeRecords(made);
        records::Records all;
        all.sessions = year;
        exported = tempPath("/tmp", "year.txt");
        std::ofstream(exported, std::ios::binary) << records::exportRecords(all);
    }
    ~YearFiles() {
        removeRecords(sqlite);
        std::remove(exported.c_str());
    }
};

const YearFiles& yearFiles() {
    static const YearFiles files;
    return files;
}

long long fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// Argument 0: the SQLite file, the pupil's sessions alone read (a session
// at a time, as RecordsFiles hands them); 1: the SQLite file loaded whole;
// 2: the export, read whole.
void BM_ReviewOfOnePupil(benchmark::State& state) {
    static const char* const kWays[] = {"sqlite, the pupil's sessions", "sqlite, whole file", "export, whole file"};
    const int way = static_cast<int>(state.range(0));
    state.SetLabel(kWays[way]);
    const YearFiles& files = yearFiles();
    const std::string& path = way == 2 ? files.exported : files.sqlite;
    records::ReviewQuestion question;
    question.pupil = kPupil;
    question.listWords = makeList();
    records::Review review;
    for (auto _ : state) {
        std::string error;
        bool ok = false;
        if (way == 0) {
            records::RecordsFiles source;
            ok = source.open({path}, error);
            if (ok) {
                source.select(records::spellingIn(source.starts().sessions, kPupil), "", "");
                ok = records::workOutReview(source, question, review, error);
            }
        } else {
            records::Records all;
            ok = records::loadRecords({path}, all, error);
            if (ok) review = records::workOutReview(all.sessions, question);
        }
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(review.lesson.data());
    }
    int due = 0;
    for (const records::ReviewWord& w : review.lesson) due += w.reason == records::ReviewReason::Due;
    state.counters["sessions"] = review.sessions;
    state.counters["met"] = static_cast<double>(review.boxes.size());
    state.counters["lesson"] = static_cast<double>(review.lesson.size());
    state.counters["due"] = due;
    state.counters["file_MB"] = fileSize(path) / 1e6;
}
BENCHMARK(BM_ReviewOfOnePupil)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The review alone, of the pupil's sessions already in memory.
void BM_ReviewWorkedOut(benchmark::State& state) {
    const std::vector<std::string> list = makeList();
    const std::vector<records::SessionRow> year = classYear(list);
    std::vector<records::SessionRow> pupils;
    for (const records::SessionRow& s : year)
        if (s.pupil == kPupil) pupils.push_back(s);
    records::ReviewQuestion question;
    question.pupil = kPupil;
    question.listWords = list;
    for (auto _ : state) {
        records::Review review = records::workOutReview(pupils, question);
        benchmark::DoNotOptimize(review.lesson.data());
    }
    state.counters["words"] = static_cast<double>(pupils.size() * kWordsPerSession);
}
BENCHMARK(BM_ReviewWorkedOut)->Unit(benchmark::kMillisecond);

}  // namespace
