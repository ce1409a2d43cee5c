// The farewell is the program's last state: from its first step the
// function keys are plain keys, so no other screen can follow it.
#include "program/farewell.h"

#include <string>

#include "core/display_profile.h"
#include "core/key_wait.h"
#include "program/function_keys.h"
#include "screens/screen_frame.h"
#include "services/services.h"

namespace {

void vgaFarewellScreen() {
    clearScreen();
    setMode(VideoMode::Menu);
    clearScreen();
    loadPicture("1.pic");
    for (int row = 17; row <= 20; ++row) writeAt(row, 35, std::string(46, ' '));
    // The line end on row 24 scrolls the screen up by one row.
    for (int row = 20; row <= 24; ++row) writeAt(row, 15, std::string(66, ' '));
    writeAt(16, 37, "Grazie per aver usato questo programma.");
    // The contact block: two lines beside the picture, an empty row, four
    // lines across the foot of the screen.
    writeTexts({
        {17, 37, "Tirlo: leggere e scrivere parola per parola"},
        {18, 37, "per bambini e per chi comincia a leggere."},
        {20, 1, "Idee, consigli e segnalazioni sono benvenuti:"},
        {21, 1, "  Progetto Tirlo - Via delle Lettere 5 - 00000 Paese dei Libri"},
        {22, 1, "  posta elettronica: tirlo@example.org"},
        {23, 1, "Il programma si puo' copiare e regalare liberamente."},
    });
    waitSeconds(1);
}

void cgaFarewellScreen() {
    clearScreen();
    writeAt(16, 1, "Arrivederci e grazie");
    printLine("per aver usato questo programma.");
}

}  // namespace

void farewell() {
    releaseFunctionKeys();
    if (kProfile.farewellPicture)
        vgaFarewellScreen();
    else
        cgaFarewellScreen();
    writeAt(1, 1, "  UN TASTO...");
    // A key typed before the prompt was shown does not end the screen.
    discardPendingKeys();
    while (readKey().empty()) {}
    clearScreen();
    endProgram();
}
