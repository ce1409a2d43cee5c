// Where the pupils' records join the lesson. Each hook is called when set;
// none is set unless a pupil is recorded, and then the lesson runs exactly
// as it does without them, but for the review lesson (--review), whose
// words come before the lesson's own range.
#pragma once

#include "core/state.h"

struct LessonHooks {
    // Start-up is over: the title screens are gone, the settings are the
    // lesson's own.
    void (*startUpOver)(Lesson& lesson) = nullptr;
    // A word's screen is drawn (its score line), before its first phase.
    void (*wordShown)(Lesson& lesson) = nullptr;
    // A word has ended, its figures in the lesson's word log: its phases ran
    // to the end (finished), or a screen cut it short.
    void (*wordOver)(const Lesson& lesson, bool finished) = nullptr;
    // The range has been practised to its last word. True when the hook
    // has put the next range in place, the word index and the reader with
    // it (the review lesson's words are followed by the lesson's own
    // range); false, and the range starts again from its first word.
    bool (*rangeOver)(Lesson& lesson) = nullptr;
};

extern LessonHooks lessonHooks;
