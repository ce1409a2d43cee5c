// Internal to the services: the step boundary every service call starts
// with, and the picture file lookup.
#pragma once

#include <string>
#include <vector>

// Takes in new presses and runs the handlers of pressed function keys.
void serviceBoundary();

// The places loadPicture tries for a file, in order: the replay tool's
// override alone, or an absolute path alone; else beside the executable,
// the data folder of an installed program (../share/tirlo/ from the
// executable) and the current folder, each once. `where` says which place
// it is, for the message when none holds a good picture (empty for a file
// named outright): English marked with trLater(), translated in the
// message.
struct PicturePlace {
    std::string path;
    const char* where;
};
std::vector<PicturePlace> picturePlaces(const std::string& file);
