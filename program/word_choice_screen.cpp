// F5. The type menu picks one of the word types of the list in use; the second page lists
// its words and narrows the range with Enter and "+" (the first word up by
// 1 or 5) and the space bar and "-" (the last word down by 1 or 5). A step
// past either end of the type wraps to the other end, and a step across the
// other end of the range stops there with a beep, so the range is never
// empty and never leaves the type. A step from a one-word range first opens
// the other end out to the end of the type. Esc asks for confirmation; a
// confirmed range ends through the scores screen.
#include "program/word_choice_screen.h"

#include "core/key_codes.h"
#include "core/key_wait.h"
#include "core/sound_switch.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"
#include "words/word_list.h"

namespace {

// The word listing: 50 entries of 16 characters, rows 7 to 16 of the screen.
constexpr std::size_t kListingEntries = 50;
constexpr std::size_t kListingEntryWidth = 16;

const char* const kTitle = "             MENU MODIFICA PAROLE (Per questo men\x97 premere >F5<)";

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

// Any key but the digit of a type chooses type 0.
int typeOfKey(const std::string& key) {
    const int types = static_cast<int>(wordTypes().size());
    if (!key.empty() && key[0] >= '0' && key[0] - '0' < types) return key[0] - '0';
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
    for (const WordType& type : wordTypes()) printLine(type.menuLine);
    writeAt(16, 10, typePrompt());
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
    // 800 characters fill rows 7 to 16 exactly (a type of fewer words is
    // padded with blanks); the line end then leaves the cursor at column 1
    // of row 17.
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
            default: beepIfSoundOn(); break;
        }
    }
}

}  // namespace

int wordTypeCount() { return static_cast<int>(wordTypes().size()); }

void chooseWordType(int t) {
    ExerciseSettings& s = exerciseSettings;
    const WordType& type = wordTypes()[static_cast<std::size_t>(t)];
    s.typeFirstWord = static_cast<float>(type.firstItem);
    s.typeLastWord = static_cast<float>(type.lastItem);
    s.firstWord = s.typeFirstWord + 1;
    s.lastWord = s.typeLastWord + 1;
}

std::string wordListing(int type) {
    const WordType& t = wordTypes()[static_cast<std::size_t>(type)];
    std::string listing;
    rewindWordList();
    for (int i = 1; i < t.firstItem; ++i) readItem();
    for (int n = t.firstItem; n <= t.lastItem; ++n) {
        const std::string number = std::to_string(n);
        listing += std::string(4 - number.size(), ' ') + number + ")";
        listing += (readItem() + std::string(8, ' ')).substr(0, 11);
    }
    readItem();
    listing.resize(kListingEntries * kListingEntryWidth, ' ');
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
    chooseWordType(t);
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
