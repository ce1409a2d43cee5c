// The melodies have a reader of their own, apart from the word list's. With
// one shared reader, a function key that opens the word listing between two
// tones would rewind it, and the player would go on reading words as note
// numbers.
#include "music/melody_reader.h"

#include <cstddef>

#include "music/melody_data.h"

namespace {

// Stored melody (0 to 7) and value within its pairs (even: note, odd: duration).
std::size_t readMelody = 0;
std::size_t readIndex = 0;

}  // namespace

void seekMelody(int s) {
    const std::size_t count = storedMelodies().size();
    readMelody = (s >= 1 && static_cast<std::size_t>(s) <= count) ? static_cast<std::size_t>(s - 1) : count;
    readIndex = 0;
}

float readValue() {
    const auto& melodies = storedMelodies();
    while (readMelody < melodies.size() && readIndex >= 2 * melodies[readMelody].pairs.size()) {
        ++readMelody;
        readIndex = 0;
    }
    if (readMelody >= melodies.size()) return -1;
    const NotePair& pair = melodies[readMelody].pairs[readIndex / 2];
    const int value = readIndex % 2 == 0 ? pair.note : pair.duration;
    ++readIndex;
    return static_cast<float>(value);
}
