#include "program/lesson_setup.h"

#include "core/state.h"
#include "services/services.h"
#include "program/word_choice_screen.h"
#include "words/word_file.h"
#include "words/word_list.h"

LessonSetup lessonSetup;

namespace {

// A whole number written with digits only, from `low` to `high`: no sign,
// no blank, nothing after it.
bool readNumber(const std::string& text, int low, int high, int& number) {
    if (text.empty() || text.size() > 4) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    number = n;
    return true;
}

}  // namespace

bool takePhases(const std::string& value) {
    // One phase alone, as a teacher writes "phase 3", is that phase to that
    // phase.
    const std::size_t dash = value.find('-');
    const std::string firstText = value.substr(0, dash);
    const std::string lastText = dash == std::string::npos ? firstText : value.substr(dash + 1);
    int first = 0, last = 0;
    if (!readNumber(firstText, 1, 5, first) || !readNumber(lastText, 1, 5, last) || first > last) return false;
    lessonSetup.firstPhase = first;
    lessonSetup.lastPhase = last;
    return true;
}

bool takeWordType(const std::string& value) {
    int type = 0;
    // The list in use may still change (a word file given after --type):
    // checkProgramOptions checks the type against it once every option is in.
    if (!readNumber(value, 0, kWordFileMaxTypes - 1, type)) return false;
    lessonSetup.wordType = type;
    return true;
}

bool takeSound(const std::string& value) {
    if (value != "on" && value != "off") return false;
    lessonSetup.soundOn = value == "on";
    return true;
}

bool takeMelody(const std::string& value) {
    int melody = 0;
    if (!readNumber(value, 0, 7, melody)) return false;
    lessonSetup.melodyIndex = melody;
    return true;
}

bool takeLock(const std::string& value) {
    if (value != "" && value != "on" && value != "off") return false;
    lessonSetup.locked = value != "off";
    return true;
}

void lockIfAsked() {
    if (lessonSetup.locked) lockFunctionKeys();
}

void applyLessonSetup(Lesson& lesson) {
    const LessonSetup& l = lessonSetup;
    ExerciseSettings& s = lesson.settings;
    if (l.firstPhase) s.firstPhase = phaseOfNumber(*l.firstPhase);
    if (l.lastPhase) s.lastPhase = phaseOfNumber(*l.lastPhase);
    if (l.wordType) {
        chooseWordType(lesson, *l.wordType);
        // The first word pass reads the next item: put the reader just
        // before the range's first word (position firstWord is item
        // firstWord - 1).
        rewindWordList();
        for (int item = 1; item < s.firstWord - 1; ++item) readItem();
    }
    if (l.soundOn) s.soundOn = *l.soundOn;
    if (l.melodyIndex) s.melodyIndex = *l.melodyIndex;
}
