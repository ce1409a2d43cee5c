// The melody grows with the words: the practised range is spread over the
// melody's counted steps, and each word plays from the start of the melody
// up to its share, at least five steps. The last words of a range play the
// whole melody.
#include "music/melody_player.h"

#include "core/state.h"
#include "music/melody_reader.h"
#include "music/melody_table.h"
#include "music/note_table.h"
#include "services/services.h"

bool playablePair(float note, float duration) {
    // Written so that NaN is refused too.
    return note >= 0 && note <= kHighestNote && duration >= 1;
}

void chooseMelody(Lesson& lesson) {
    if (lesson.run.restartMarker) return;
    const MelodyRow& row = melodyRow(lesson.settings.melodyIndex);
    seekMelody(row.storedMelody);
    lesson.melodyLength = row.length;
    playMelody(lesson);
}

namespace {

// The number of counted steps the current word plays.
float stretchLength(const Lesson& lesson) {
    // The word choice keeps firstWord <= lastWord, so the range holds at
    // least one word. Worked out in single precision, whose rounding sets
    // where each word's stretch ends.
    const ExerciseSettings& s = lesson.settings;
    const float rangeSize = static_cast<float>(s.lastWord) - static_cast<float>(s.firstWord) + 1;
    const float length = static_cast<float>(lesson.melodyLength);
    float steps = intPart(length / rangeSize) * static_cast<float>(lesson.run.wordIndex);
    if (steps > length - 5) steps = length;
    if (steps < 5) steps = 5;
    return steps;
}

// Plays counted steps until `steps` are done or a key is pressed. False
// when the restart marker was set meanwhile, so the caller leaves it alone.
bool playSteps(const Lesson& lesson, float steps) {
    float s = 1;
    while (s <= steps) {
        if (!readKey().empty()) return true;
        if (lesson.run.restartMarker) return false;
        const float note = readValue();
        const float duration = readValue();
        if (note == -1) {
            // A closing pair between two melodies: a tick of silence, not a step.
            playTone(kSilence, 1);
            continue;
        }
        if (!playablePair(note, duration)) return true;
        playTone(cint(noteFrequency[cintToInt(note)]), duration);
        if (note == 0 && duration == 1) {
            // The short rest: one more tick of silence, not a step.
            playTone(kSilence, 1);
            continue;
        }
        // Notes outside the middle range get a tick of silence after them,
        // so that they sound detached.
        if (note > 64 || note < 39) playTone(kSilence, 1);
        s = s + 1;
    }
    return true;
}

}  // namespace

void playMelody(Lesson& lesson) {
    if (lesson.run.restartMarker) return;
    if (!lesson.settings.soundOn) {
        // Two quiet seconds instead; a key ends them early and stays pending.
        waitSeconds(2);
    } else if (!playSteps(lesson, stretchLength(lesson))) {
        return;
    }
    lesson.run.restartMarker = true;
}
