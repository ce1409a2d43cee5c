// The score line drawn at the start of every word pass, with the count of
// words done set from few to very many: the frames, the header, the
// counters and the word circles. A group of circles is drawn per word done
// up to the 230th, the last that can show; from there on the line costs
// the same.
#include <benchmark/benchmark.h>

#include "core/state.h"
#include "exercise/score_line.h"
#include "services/services.h"

namespace {

void ScoreLine(benchmark::State& state) {
    setMode(VideoMode::Exercise);
    clearScreen();
    Lesson lesson;
    lesson.totals.wordsDone = static_cast<int>(state.range(0));
    for (auto _ : state) showScoreLine(lesson);
    if (lesson.totals.wordsDone != state.range(0))
        state.SkipWithError("the score line changed the count of words done");
    state.counters["words_done"] = benchmark::Counter(static_cast<double>(state.range(0)));
}
BENCHMARK(ScoreLine)->ArgName("words_done")->Arg(10)->Arg(230)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
