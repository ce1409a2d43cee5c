#include "core/state.h"

std::string wordAsShown(const Lesson& lesson) {
    std::string word = lesson.run.currentWord;
    const int gap = lesson.missing.gapPosition;
    if (gap >= 1 && gap <= static_cast<int>(word.size())) word[static_cast<std::size_t>(gap - 1)] = ' ';
    return word;
}

const std::string kShortHeader = " Zanfrone: TIRLO... (v.1.0/C - V parte)";
