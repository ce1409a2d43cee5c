// Word passes on the headless backend: every item of the list practised
// through all five phases with every key typed right, and the step that
// reaches an item of the list before each word.
#include <benchmark/benchmark.h>

#include "bench/bench_backend.h"
#include "bench/typing_right.h"
#include "core/state.h"
#include "program/main_loop.h"
#include "words/word_list.h"

namespace {

// One iteration practises the whole list once, item 1 to item 500, each
// word pass followed by its restart pass, starting from fresh scores.
void WordPassAllPhasesTypedRight(benchmark::State& state) {
    if (!startWholeListTypedRight()) {
        state.SkipWithError("the sound must be off, as at start-up");
        return;
    }

    long long keysOfList = 0;
    for (int i = 0; i < kWordCount; ++i) keysOfList += keysOfWord(storedItems()[i]);
    const int stepsOfList = 2 * kWordCount;  // a word pass and a restart pass per item

    for (auto _ : state) {
        typingLesson().totals = ScoreTotals{};
        for (int step = 0; step < stepsOfList; ++step) mainLoopStep();
        if (typingLesson().totals.wrongKeys != 0) {
            state.SkipWithError("a wrong key was counted");
            break;
        }
        if (typingLesson().totals.rightKeys != keysOfList || typingLesson().totals.wordsDone != kWordCount ||
            typingLesson().run.wordIndex != kFirstPosition) {
            state.SkipWithError("the list was not practised once, every key right");
            break;
        }
    }
    setInputPoint([] {});

    using benchmark::Counter;
    state.counters["words"] = Counter(kWordCount);
    state.counters["keys"] = Counter(static_cast<double>(keysOfList));
    state.counters["per_word"] = Counter(kWordCount, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["per_key"] =
        Counter(static_cast<double>(keysOfList), Counter::kIsIterationInvariantRate | Counter::kInvert);
}
// An iteration takes seconds: a few of them are enough.
BENCHMARK(WordPassAllPhasesTypedRight)->Unit(benchmark::kMillisecond)->Iterations(3);

// There is no index into the list: reaching item 500 costs 499 reads.
void RepositionToLastItem(benchmark::State& state) {
    typingLesson().run.wordIndex = kLastPosition - 1;
    for (auto _ : state) {
        repositionWordList(typingLesson());
        benchmark::DoNotOptimize(typingLesson().run.currentWord);
    }
}
BENCHMARK(RepositionToLastItem);

}  // namespace
