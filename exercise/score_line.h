// The score line at the start of every word pass: new colours, the frames
// of the exercise screen, the header, the counters and the word circles.
#pragma once

struct Lesson;

void showScoreLine(Lesson& lesson);
