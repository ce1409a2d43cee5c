// The menu screens of F1 to F6 (the word choice of F5 lives with the word
// list) and the yes/no prompt they share.
#pragma once

void mainMenu();             // F2
void informationPages();     // F1, after its handler has cleared the screen
void phaseSettingsScreen();  // F3
void diskListScreen();       // F4
void scoresScreen();         // F6, and the end of a confirmed word choice

enum class YesNoAnswer { RestartMarker = 0, Yes = 1, No = 2 };

// Waits for S or N (either case): Yes or No, or RestartMarker when the
// restart marker was set meanwhile. The caller writes the question.
YesNoAnswer yesNoPrompt();
