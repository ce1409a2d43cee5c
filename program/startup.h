// Start-up: the state at its start values, the function keys, the title
// screens of the build.
#pragma once

void startUp();
void showTitleScreens();
