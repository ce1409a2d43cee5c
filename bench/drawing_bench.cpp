// The screen work of the exercise: the magnifier and the drawings per
// character, text placement with its scrolling, and reading a whole screen
// back as text the way the replay tool's `screen` command does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/state.h"
#include "exercise/word_display.h"
#include "services/font.h"
#include "services/services.h"
#include "services/video.h"

namespace {

using benchmark::Counter;

// A rate counter turned into the time of one unit: CPU time per character,
// per line, per screen.
Counter perUnit(double unitsPerIteration) {
    return Counter(unitsPerIteration, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

const char* const kShortWord = "UVA";
const char* const kLongestPhrase = "SCIALACQUA IL PATRIMONIO";

void startExerciseScreen() {
    setMode(VideoMode::Exercise);
    clearScreen();
}

int lettersOf(const std::string& text) {
    int letters = 0;
    for (char c : text) letters += c != ' ';
    return letters;
}

// The whole word magnified in the word colour.
void DrawWord(benchmark::State& state, const char* word) {
    startExerciseScreen();
    Lesson lesson;
    const std::string text = word;
    for (auto _ : state) drawWord(lesson, text);
    state.counters["per_char"] = perUnit(static_cast<double>(std::string(word).size()));
    state.counters["per_letter"] = perUnit(lettersOf(word));
}
BENCHMARK_CAPTURE(DrawWord, short_word, kShortWord);
BENCHMARK_CAPTURE(DrawWord, longest_phrase, kLongestPhrase);

// One right key painted into its slot; the slots of the word in turn.
void DrawTypedLetter(benchmark::State& state, const char* word) {
    startExerciseScreen();
    Lesson lesson;
    const std::string text = word;
    drawWord(lesson, text);
    std::size_t i = 0;
    for (auto _ : state) {
        lesson.run.keyText = std::string(1, text[i]);
        drawTypedLetter(lesson);
        if (++i == text.size()) {
            i = 0;
            lesson.layout.slotColumn = 0;
        }
    }
    state.counters["per_char"] = perUnit(1);
}
BENCHMARK_CAPTURE(DrawTypedLetter, short_word, kShortWord);
BENCHMARK_CAPTURE(DrawTypedLetter, longest_phrase, kLongestPhrase);

// The letter of a gap back in its slot; the letters of the word in turn.
void DrawMissingLetter(benchmark::State& state, const char* word) {
    startExerciseScreen();
    Lesson lesson;
    const std::string text = word;
    int position = 0;
    for (auto _ : state) {
        do {
            position = position % static_cast<int>(text.size()) + 1;
        } while (text[position - 1] == ' ');
        lesson.missing.position = position;
        drawMissingLetter(lesson, text);
    }
    state.counters["per_char"] = perUnit(1);
}
BENCHMARK_CAPTURE(DrawMissingLetter, short_word, kShortWord);
BENCHMARK_CAPTURE(DrawMissingLetter, longest_phrase, kLongestPhrase);

// The banner across the screen: the title, and a word at the end of a word.
void DrawBanner(benchmark::State& state, const char* text) {
    startExerciseScreen();
    Lesson lesson;
    for (auto _ : state) {
        lesson.run.bannerText = text;
        drawBanner(lesson);
    }
    state.counters["per_char"] = perUnit(static_cast<double>(std::string(text).size()));
}
BENCHMARK_CAPTURE(DrawBanner, title, "Tirlo");
BENCHMARK_CAPTURE(DrawBanner, short_word, kShortWord);
BENCHMARK_CAPTURE(DrawBanner, longest_phrase, kLongestPhrase);

// A full line written on row 24: the line end scrolls rows 1 to 24 up.
void PrintLineScrolling(benchmark::State& state, VideoMode mode) {
    setMode(mode);
    clearScreen();
    const int columns = frameBuffer().columns;
    // One character short of the row, so that the line end, not a full row,
    // moves the cursor on.
    std::string line;
    for (int i = 0; i < columns - 1; ++i) line += static_cast<char>('A' + i % 26);
    for (auto _ : state) {
        locate(24, 1);
        printLine(line);
    }
    state.counters["per_line"] = perUnit(1);
    state.counters["per_char"] = perUnit(static_cast<double>(line.size()));
    setMode(VideoMode::Exercise);
}
BENCHMARK_CAPTURE(PrintLineScrolling, exercise_screen, VideoMode::Exercise);
BENCHMARK_CAPTURE(PrintLineScrolling, menu_screen, VideoMode::Menu);

// The screen read back as text: the 8 x 8 dots of every cell, each pattern
// looked up among the font's glyphs, the cells of a row joined and its
// trailing blanks cut, as the replay tool prints it. The dots are read
// through the readPixel service, or straight from the frame buffer as the
// replay tool reads them.
enum class Dots { ReadPixel, FrameBuffer };
template <Dots source>
bool dotLit(const FrameBuffer& fb, int x, int y) {
    if constexpr (source == Dots::ReadPixel)
        return readPixel(x, y) != 0;
    else
        return fb.at(x, y) != 0;
}

template <Dots source>
std::string screenText() {
    const FrameBuffer& fb = frameBuffer();
    const int columns = fb.columns;
    std::string text;
    for (int row = 1; row <= kTextRows; ++row) {
        std::string cells;
        for (int column = 1; column <= columns; ++column) {
            std::uint64_t bits = 0;
            for (int y = 0; y < 8; ++y) {
                std::uint8_t line = 0;
                for (int x = 0; x < 8; ++x)
                    if (dotLit<source>(fb, (column - 1) * 8 + x, (row - 1) * 8 + y)) line |= 0x80 >> x;
                bits = (bits << 8) | line;
            }
            if (bits == 0) {
                cells += ' ';
            } else {
                const int character = characterOfDots(bits);
                cells += character < 0 ? '?' : static_cast<char>(character);
            }
        }
        cells.erase(cells.find_last_not_of(' ') + 1);
        text += cells;
        text += '\n';
    }
    return text;
}

// Every cell but the last of each row holds a character.
template <Dots source>
void ScreenReadback(benchmark::State& state, VideoMode mode) {
    setMode(mode);
    clearScreen();
    const int columns = frameBuffer().columns;
    for (int row = 1; row <= kTextRows; ++row) {
        std::string line;
        for (int i = 0; i < columns - 1; ++i) line += static_cast<char>('!' + (row * 7 + i) % 90);
        locate(row, 1);
        printText(line);
    }
    for (auto _ : state) {
        std::string text = screenText<source>();
        benchmark::DoNotOptimize(text);
    }
    state.counters["per_screen"] = perUnit(1);
    state.counters["per_cell"] = perUnit(static_cast<double>(columns) * kTextRows);
    setMode(VideoMode::Exercise);
}
void ScreenReadbackReadPixel(benchmark::State& state, VideoMode mode) { ScreenReadback<Dots::ReadPixel>(state, mode); }
void ScreenReadbackFrameBuffer(benchmark::State& state, VideoMode mode) {
    ScreenReadback<Dots::FrameBuffer>(state, mode);
}
BENCHMARK_CAPTURE(ScreenReadbackReadPixel, exercise_screen, VideoMode::Exercise);
BENCHMARK_CAPTURE(ScreenReadbackReadPixel, menu_screen, VideoMode::Menu);
BENCHMARK_CAPTURE(ScreenReadbackFrameBuffer, exercise_screen, VideoMode::Exercise);
BENCHMARK_CAPTURE(ScreenReadbackFrameBuffer, menu_screen, VideoMode::Menu);

}  // namespace
