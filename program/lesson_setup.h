// The lesson a teacher prepares before the start: the settings that the
// command line or the configuration file give, each put in place just
// before the first word as if chosen on its screen then, and the lock.
// A setting not given keeps what start-up and the title screens left.
#pragma once

#include <optional>
#include <string>

struct Lesson;

struct LessonSetup {
    std::optional<int> firstPhase;  // 1 to 5, not above lastPhase
    std::optional<int> lastPhase;
    std::optional<int> wordType;  // numbered from 0, as the F5 type menu shows them
    std::optional<bool> soundOn;
    std::optional<int> melodyIndex;  // 0 to 7, as F8 steps through them
    bool locked = false;             // function keys ignored from start to end
};

extern LessonSetup lessonSetup;

// The readers of the options' values. Each stores a good value in
// lessonSetup and returns true, or returns false and stores nothing.
bool takePhases(const std::string& value);    // "A-B", 1 <= A <= B <= 5, or "N" for N-N
bool takeWordType(const std::string& value);  // 0 to 9; checkProgramOptions checks it
                                              // against the list in use
bool takeSound(const std::string& value);     // "on" or "off"
bool takeMelody(const std::string& value);    // 0 to 7
// "" (the bare flag of the command line) or "on" locks; "off" does not.
bool takeLock(const std::string& value);

// Start-up, before the title screens: the lock, when asked for.
void lockIfAsked();
// Start-up, after the title screens and the start phases, before the word
// index is put at the start of the range: the settings given.
void applyLessonSetup(Lesson& lesson);
