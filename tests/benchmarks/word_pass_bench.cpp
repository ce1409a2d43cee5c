// How long the steps of a word pass that run before every word take:
// reaching an item of the list (there is no index; item 500 costs 499
// reads), magnifying a word and drawing the banner.
#include <benchmark/benchmark.h>

#include "core/main_loop.h"
#include "core/state.h"
#include "exercise/word_display.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

void RepositionToLastItem(benchmark::State& state) {
    runState.wordIndex = 501;
    for (auto _ : state) {
        repositionWordList();
        benchmark::DoNotOptimize(runState.currentWord);
    }
}
BENCHMARK(RepositionToLastItem);

void DrawWord(benchmark::State& state, const char* word) {
    setMode(VideoMode::Exercise);
    exerciseSettings.drawColour = 1;
    for (auto _ : state) {
        runState.currentWord = word;
        drawWord();
    }
}
BENCHMARK_CAPTURE(DrawWord, short_word, "UVA");
BENCHMARK_CAPTURE(DrawWord, longest_phrase, "SCIALACQUA IL PATRIMONIO");

void DrawBannerTitle(benchmark::State& state) {
    setMode(VideoMode::Exercise);
    for (auto _ : state) {
        runState.bannerText = "Tirlo";
        drawBanner();
    }
}
BENCHMARK(DrawBannerTitle);

}  // namespace

BENCHMARK_MAIN();
