// The cursor frames that mark the slot of the character asked for: up to
// three outlines and a filled bar, around the slot at slotColumn.
#pragma once

struct Lesson;

void drawCopyFrame(const Lesson& lesson);         // copy phase: slotColumn is where the slot begins
void drawReverseCopyFrame(const Lesson& lesson);  // reverse copy: slotColumn is where the slot ends
void drawSelfDictationFrame(const Lesson& lesson);
