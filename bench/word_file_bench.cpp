// The teacher's word file at its fullest: ten titled types of fifty words,
// with comments, accents, typographic apostrophes and Windows line ends,
// read from a file and checked, and checked alone from memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "words/word_file.h"

namespace {

// Ten words, five times in each type: written in lower case with accents
// and apostrophes, the longest ones 24 characters once stored.
const char* const kWords[] = {
    "perché",  "città",      "l’oca",          "un po’ di caffè",          "la mucca ci dà il latte",
    "cavallo", "scoiattolo", "il cavalluccio", "scialacqua il patrimonio", "qui non c’è",
};

std::string fullList() {
    std::string text = "\xEF\xBB\xBF# Un elenco pieno: dieci tipi di cinquanta parole\r\n";
    for (int t = 1; t <= 10; ++t) {
        text += "= Tipo " + std::to_string(t) + ": parole con l’accento e con l’apostrofo\r\n";
        text += "# le parole del tipo " + std::to_string(t) + "\r\n";
        for (int w = 0; w < 50; ++w) text += std::string("  ") + kWords[w % 10] + "\r\n";
    }
    return text;
}

const std::string& listPath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "tirlo-bench-parole.txt").string();
        std::ofstream(p, std::ios::binary) << fullList();
        return p;
    }();
    return path;
}

void checkFull(benchmark::State& state, const WordFile& f) {
    if (!f.errors.empty() || f.types.size() != 10 || f.types[9].words.size() != 50)
        state.SkipWithError("the full list did not read as ten types of fifty words");
}

void BM_ReadFullWordFile(benchmark::State& state) {
    const std::string& path = listPath();
    for (auto _ : state) {
        WordFile f = readWordFile(path);
        benchmark::DoNotOptimize(f);
        checkFull(state, f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fullList().size()));
}
BENCHMARK(BM_ReadFullWordFile)->Unit(benchmark::kMicrosecond);

void BM_CheckFullWordFileInMemory(benchmark::State& state) {
    const std::string text = fullList();
    for (auto _ : state) {
        WordFile f = checkWordFile("parole.txt", text);
        benchmark::DoNotOptimize(f);
        checkFull(state, f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CheckFullWordFileInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
