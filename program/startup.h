// Start-up: the state at its start values, the function keys, the title
// screens of the build.
#pragma once

struct Lesson;

void startUp(Lesson& lesson);
void showTitleScreens(Lesson& lesson);
