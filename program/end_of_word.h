// The end-of-word step: the word magnified in a set of frames, and the
// opening stretch of the current melody.
#pragma once

struct Lesson;

void endOfWordStep(Lesson& lesson);
