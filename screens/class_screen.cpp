// The class's names, two columns of eighteen, each with its key.
#include <string>
#include <vector>

#include "core/key_codes.h"
#include "core/key_wait.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"

namespace {

const std::string kClassKeys = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
constexpr int kRowsPerColumn = 18;
constexpr int kFirstRow = 6;
constexpr int kColumnWidth = 40;
// " >1.. " before each name; in two columns the name fills the rest of its
// column, in one it has the whole row (a name has at most 40 characters).
constexpr std::size_t kNameWidth = kColumnWidth - 7;
constexpr std::size_t kWholeRowNameWidth = 80 - 2 - 7;

void writeClassScreen(const Lesson& lesson, const std::vector<std::string>& names) {
    openMenuScreen();
    writeTexts({
        {1, 1, kShortHeader},
        {3, 30, " CHI SEI? "},
        {4, 14, "(Premi il tasto che sta accanto al tuo nome)"},
    });
    const std::size_t width = names.size() > kRowsPerColumn ? kNameWidth : kWholeRowNameWidth;
    for (std::size_t i = 0; i < names.size() && i < kClassKeys.size(); ++i) {
        const int row = kFirstRow + static_cast<int>(i) % kRowsPerColumn;
        const int column = 1 + kColumnWidth * (static_cast<int>(i) / kRowsPerColumn);
        writeAt(row, column, std::string(" >") + kClassKeys[i] + ".. " + names[i].substr(0, width));
    }
    // Round the names, between the empty rows 5 and 24; the last row is
    // printed without a line end, which would scroll the screen.
    drawFrame(lesson, 2, 36, 629, 188);
    locate(25, 1);
    printText(" >ESC...Per esercitarti senza nome");
}

}  // namespace

char classScreenKey(int place) {
    return place >= 0 && place < static_cast<int>(kClassKeys.size()) ? kClassKeys[place] : '\0';
}

int classScreen(Lesson& lesson, const std::vector<std::string>& names) {
    writeClassScreen(lesson, names);
    int picked = -1;
    for (;;) {
        std::string key;
        while ((key = readKey()).empty()) {}
        lesson.run.keyText = key;
        upperCaseKeyText(lesson);
        if (keyCode(lesson) == kEscCode) break;
        const std::size_t place = kClassKeys.find(lesson.run.keyText);
        if (lesson.run.keyText.size() == 1 && place != std::string::npos && place < names.size()) {
            picked = static_cast<int>(place);
            break;
        }
    }
    lesson.run.keyText.clear();
    setMode(VideoMode::Exercise);
    clearScreen();
    return picked;
}
