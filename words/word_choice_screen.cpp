// F5. The type menu picks one of the ten word types; the second page lists
// its words and narrows the range with Enter and "+" (the first word up by
// 1 or 5) and the space bar and "-" (the last word down by 1 or 5). A step
// past either end of the type wraps to the other end, and a step across the
// other end of the range stops there with a beep, so the range is never
// empty and never leaves the type. A step from a one-word range first opens
// the other end out to the end of the type. Esc asks for confirmation; a
// confirmed range ends through the scores screen.
#include "words/word_choice_screen.h"

#include "core/key_codes.h"
#include "core/key_wait.h"
#include "core/sound_switch.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"
#include "words/word_list.h"

namespace {

const char* const kTitle = "             MENU MODIFICA PAROLE (Per questo men\x97 premere >F5<)";

const char* const kTypeLines[] = {
    "0) Parole semplici (bisillabe, 4 lettere massimo)",
    "1) Parole semplici (fino a 10 lettere, anche con articolo)",
    "2) Gruppi consonantici facili (ST, MB, NT, STR, NG, PR...)",
    "3) SC  e CU",
    "4) GL e CQU",
    "5) QU E GN",
    "6) C, G, I e H",
    "7) Parole e frasi con la doppia",
    "8)Apostrofo e troncamento",
    "9) Parole e frasi con l'accento",
};

// The type and range found on entry, put back when the screen ends without
// a confirmation: a range changed under a running word index would have the
// exercise practise words outside it.
struct RangeSettings {
    float typeFirstWord, typeLastWord, firstWord, lastWord;
};

RangeSettings currentRange() {
    const ExerciseSettings& s = exerciseSettings;
    return {s.typeFirstWord, s.typeLastWord, s.firstWord, s.lastWord};
}

void restoreRange(const RangeSettings& r) {
    ExerciseSettings& s = exerciseSettings;
    s.typeFirstWord = r.typeFirstWord;
    s.typeLastWord = r.typeLastWord;
    s.firstWord = r.firstWord;
    s.lastWord = r.lastWord;
}

// The lowest and highest word positions of the chosen type.
float lowestPosition() { return exerciseSettings.typeFirstWord + 1; }
float highestPosition() { return exerciseSettings.typeLastWord + 1; }

// Any key but a digit chooses type 0.
int typeOfKey(const std::string& key) {
    if (!key.empty() && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
    return 0;
}

void writeHeaders() {
    printLine(kLongHeaderSecond);
    printLine(kTitle);
}

void showTypeMenu() {
    openMenuScreen();
    writeHeaders();
    locate(5, 1);
    printLine("SCELTA TIPO DI PAROLE/FRASI");
    for (const char* line : kTypeLines) printLine(line);
    writeAt(16, 10, "Scegliere il numero (1/9)");
}

void chooseType(int t) {
    ExerciseSettings& s = exerciseSettings;
    s.typeFirstWord = 50.0f * t + 1;
    s.typeLastWord = 50.0f * t + 50;
    s.firstWord = s.typeFirstWord + 1;
    s.lastWord = s.typeLastWord + 1;
}

void writeRangeLine() {
    locate(22, 1);
    printText("  ATTUALMENTE L'ESERCIZIO PROPONE LE PAROLE: ");
    printNumber(exerciseSettings.firstWord - 1, false);
    printText(" - ");
    printNumber(exerciseSettings.lastWord - 1, true);
}

void showSecondPage(int t) {
    clearScreen();
    writeHeaders();
    printLine("");
    printLine("");
    printLine("                 Elenco parole/frasi: (Prime 11 lettere)");
    printLine("");
    // 800 characters fill rows 7 to 16 exactly; the line end then leaves
    // the cursor at column 1 of row 17.
    printLine(wordListing(t));
    printLine("");
    printLine("");
    printLine(">Enter< aumenta il primo numero - >La barra< diminuisce l'ultimo - > Esc < esce");
    printLine("(> + <  aumenta di 5)           - (   >-<  ) diminuisce di 5");
    writeRangeLine();
}

void raiseFirstWord(float d) {
    ExerciseSettings& s = exerciseSettings;
    if (s.firstWord == s.lastWord) s.lastWord = highestPosition();
    s.firstWord += d;
    if (s.firstWord > highestPosition()) s.firstWord = lowestPosition();
    if (s.firstWord > s.lastWord) {
        beepIfSoundOn();
        s.firstWord = s.lastWord;
    }
}

void lowerLastWord(float d) {
    ExerciseSettings& s = exerciseSettings;
    if (s.firstWord == s.lastWord) s.firstWord = lowestPosition();
    s.lastWord -= d;
    if (s.lastWord < lowestPosition()) s.lastWord = highestPosition();
    if (s.lastWord < s.firstWord) {
        beepIfSoundOn();
        s.lastWord = s.firstWord;
    }
}

enum class Ending { Confirmed, RestartMarker };

// The key loop of the second page, up to a confirmed range or a restart
// marker set by a screen opened over this one.
Ending narrowRange() {
    for (;;) {
        sharedKeyWait();
        if (restartMarkerSet()) return Ending::RestartMarker;
        upperCaseKeyText();
        switch (keyCode()) {
        case kEnterCode:
            raiseFirstWord(1);
            writeRangeLine();
            break;
        case '+':
            raiseFirstWord(5);
            writeRangeLine();
            break;
        case kSpaceBarCode:
            lowerLastWord(1);
            writeRangeLine();
            break;
        case '-':
            lowerLastWord(5);
            writeRangeLine();
            break;
        case kEscCode: {
            writeAt(23, 10, "VA BENE? (S/N)");
            const YesNoAnswer answer = yesNoPrompt();
            if (answer == YesNoAnswer::Yes) return Ending::Confirmed;
            if (answer == YesNoAnswer::RestartMarker) return Ending::RestartMarker;
            writeAt(23, 10, std::string(14, ' '));
            beepIfSoundOn();
            exerciseSettings.firstWord = lowestPosition();
            exerciseSettings.lastWord = highestPosition();
            writeRangeLine();
            break;
        }
        default:
            beepIfSoundOn();
            break;
        }
    }
}

}  // namespace

std::string wordListing(int type) {
    std::string listing;
    rewindWordList();
    for (int i = 0; i < 50 * type; ++i) readItem();
    for (int n = 50 * type + 1; n <= 50 * type + 50; ++n) {
        const std::string number = std::to_string(n);
        listing += std::string(4 - number.size(), ' ') + number + ")";
        listing += (readItem() + std::string(8, ' ')).substr(0, 11);
    }
    readItem();
    return listing;
}

void wordChoiceScreen() {
    if (entryGuardStops()) return;
    const RangeSettings found = currentRange();
    showTypeMenu();
    sharedKeyWait();
    // A screen opened over the type menu has ended: no type is chosen.
    if (restartMarkerSet()) return;
    const int t = typeOfKey(runState.keyText);
    chooseType(t);
    showSecondPage(t);
    if (narrowRange() == Ending::RestartMarker) {
        restoreRange(found);
        return;
    }
    runState.wordIndex = exerciseSettings.firstWord;
    // The scores screen offers a reset for the new range and carries out
    // the leaving steps.
    scoresScreen();
    clearScreen();
    setMode(VideoMode::Exercise);
}
