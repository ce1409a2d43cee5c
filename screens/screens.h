// The menu screens of F1 to F6 (the word choice of F5 lives with the word
// list) and the yes/no prompt they share.
#pragma once

#include <string>
#include <vector>

struct Lesson;

void mainMenu(Lesson& lesson);             // F2
void informationPages(Lesson& lesson);     // F1, after its handler has cleared the screen
void phaseSettingsScreen(Lesson& lesson);  // F3
void diskListScreen(Lesson& lesson);       // F4
void scoresScreen(Lesson& lesson);         // F6, and the end of a confirmed word choice

// After the title screens, when a class is named: the class's names (code
// page 437, at most 36), each with the key that picks it, 1 to 9, then A to
// Z, then 0. Returns the place of the name picked, or -1 for Esc (the child
// practises without a name). The function keys must be released: the
// screen reads plain keys. It ends on the exercise screen, empty.
int classScreen(Lesson& lesson, const std::vector<std::string>& names);
// The key that picks the name at `place` on the class screen.
char classScreenKey(int place);

// Before the first word of a named pupil whose records cannot be written:
// the records file and the reason (code page 437), and that the day's work
// is not being kept. Waits for Enter; the function keys must be released.
// It ends on the exercise screen, empty.
void recordsNoticeScreen(const Lesson& lesson, const std::string& file, const std::string& reason);

enum class YesNoAnswer { RestartMarker = 0, Yes = 1, No = 2 };

// Waits for S or N (either case): Yes or No, or RestartMarker when the
// restart marker was set meanwhile. The caller writes the question.
YesNoAnswer yesNoPrompt(const Lesson& lesson);
