// Frequency in Hz of every note number 0 to 88.
#pragma once

constexpr int kHighestNote = 88;

extern float noteFrequency[kHighestNote + 1];

// Fills the table; the first step of start-up.
void buildNoteTable();
