// The replay tool's script language: a script read line by line from a
// file, a FIFO or standard input, carried out at every input point of the
// program (docs/replay.md, and the README for the commands).
#pragma once

#include <string>

#include "core/state.h"

// The longest wait a script may ask for, and the clock's range: one day.
constexpr double kLongestWait = 86400;

// A decimal number's value; false when it is none or is not finite.
bool readDecimal(const std::string& text, double& value);

// Takes the script at path, or standard input when path is empty or "-". A
// path that names no readable regular file or FIFO is refused, with exit
// status 2, before the program starts.
void readScript(const std::string& path);

// Installs the headless backend, its clock starting at startClock seconds
// since midnight, which carries out the script's lines at every input point.
void startReplay(double startClock, Lesson& lesson);
