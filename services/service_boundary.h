// Internal to the services: the step boundary every service call starts
// with, and the picture file lookup.
#pragma once

#include <string>

// Takes in new presses and runs the handlers of pressed function keys.
void serviceBoundary();

// Where loadPicture finds a file: the replay tool's override, else the
// current directory, else the folder of the executable, else the data
// folder of an installed program (../share/tirlo/ from the executable).
std::string resolvePicturePath(const std::string& file);
