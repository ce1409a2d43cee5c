// The records out of reach, said to the teacher on the program's own screen
// before the first word: which file, why, and that today's work is not
// being kept; Enter goes on to the lesson.
#include <string>

#include "core/key_codes.h"
#include "core/key_wait.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"

namespace {

// The widest text inside the frame, which stands one column in from each
// side of the 80-column screen.
constexpr std::size_t kTextWidth = 74;

// A file name too long for its row keeps its end, where the file's own
// name is.
std::string fitted(const std::string& text) {
    if (text.size() <= kTextWidth) return text;
    return "..." + text.substr(text.size() - (kTextWidth - 3));
}

}  // namespace

void recordsNoticeScreen(const Lesson& lesson, const std::string& file, const std::string& reason) {
    openMenuScreen();
    // "perché", "sarà", "è": code page 437's 0x82, 0x85, 0x8A.
    writeTexts({
        {1, 1, kShortHeader},
        {3, 27, " IL REGISTRO NON SI SCRIVE "},
        {6, 4, "Il lavoro di questo alunno va nel file:"},
        {8, 4, fitted(file)},
        {10, 4, "ma il file non si pu\x95 scrivere:"},
        {11, 4, fitted(reason) + "."},
        {13, 4, "Per ora il lavoro di oggi non viene registrato: se il file torna"},
        {14, 4, "scrivibile prima della fine della lezione, sar\x85 scritto allora."},
        {17, 4, "Per tenerlo, chiudere il programma e sistemare il file, o dare con"},
        {18, 4, "--records un file su un disco che c'\x8A."},
        {21, 4, "Durante la lezione, la riga in fondo allo schermo lo ricorda."},
    });
    drawFrame(lesson, 2, 36, 629, 188);
    // The last row is printed without a line end, which would scroll.
    locate(25, 1);
    printText(" >INVIO...Per andare avanti");
    // Keys typed before the screen (the Enter that ended the title screen
    // is still waiting) do not pass it unread.
    discardPendingKeys();
    for (;;) {
        std::string key;
        while ((key = readKey()).empty()) {}
        if (static_cast<unsigned char>(key[0]) == kEnterCode && key.size() == 1) break;
    }
    setMode(VideoMode::Exercise);
    clearScreen();
}
