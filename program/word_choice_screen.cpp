// F5. The type menu picks one of the word types of the list in use (or the
// review lesson's, shown first while there is one); the second page lists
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

// The lowest and highest word positions of the chosen type.
int lowestPosition(const Lesson& lesson) { return lesson.settings.typeFirstWord + 1; }
int highestPosition(const Lesson& lesson) { return lesson.settings.typeLastWord + 1; }

// Any key but the digit of a type (or R, while there is a review) chooses
// type 0.
int typeOfKey(const std::string& key) {
    const int types = static_cast<int>(wordTypes().size());
    if (!key.empty() && key[0] >= '0' && key[0] - '0' < types) return key[0] - '0';
    if (reviewType() && (key == "R" || key == "r")) return kReviewChoice;
    return 0;
}

const WordType& typeChosen(int t) {
    return t == kReviewChoice ? *reviewType() : wordTypes()[static_cast<std::size_t>(t)];
}

void writeHeaders() {
    printLine(kLongHeaderSecond);
    printLine(kTitle);
}

void showTypeMenu() {
    openMenuScreen();
    writeHeaders();
    // The review's line goes first, on the row the title leaves for it.
    const WordType* review = reviewType();
    locate(review ? 4 : 5, 1);
    printLine("SCELTA TIPO DI PAROLE/FRASI");
    if (review) printLine(review->menuLine);
    for (const WordType& type : wordTypes()) printLine(type.menuLine);
    writeAt(16, 10, review ? typePrompt() + " o R" : typePrompt());
}

void writeRangeLine(const Lesson& lesson) {
    locate(22, 1);
    printText("  ATTUALMENTE L'ESERCIZIO PROPONE LE PAROLE: ");
    printNumber(static_cast<float>(lesson.settings.firstWord) - 1, false);
    printText(" - ");
    printNumber(static_cast<float>(lesson.settings.lastWord) - 1, true);
}

void showSecondPage(const Lesson& lesson, int t) {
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
    writeRangeLine(lesson);
}

void raiseFirstWord(Lesson& lesson, int d) {
    ExerciseSettings& s = lesson.settings;
    if (s.firstWord == s.lastWord) s.lastWord = highestPosition(lesson);
    s.firstWord += d;
    if (s.firstWord > highestPosition(lesson)) s.firstWord = lowestPosition(lesson);
    if (s.firstWord > s.lastWord) {
        beepIfSoundOn(lesson);
        s.firstWord = s.lastWord;
    }
}

void lowerLastWord(Lesson& lesson, int d) {
    ExerciseSettings& s = lesson.settings;
    if (s.firstWord == s.lastWord) s.firstWord = lowestPosition(lesson);
    s.lastWord -= d;
    if (s.lastWord < lowestPosition(lesson)) s.lastWord = highestPosition(lesson);
    if (s.lastWord < s.firstWord) {
        beepIfSoundOn(lesson);
        s.lastWord = s.firstWord;
    }
}

enum class Ending { Confirmed, RestartMarker };

// The key loop of the second page, up to a confirmed range or a restart
// marker set by a screen opened over this one.
Ending narrowRange(Lesson& lesson) {
    for (;;) {
        sharedKeyWait(lesson);
        if (lesson.run.restartMarker) return Ending::RestartMarker;
        upperCaseKeyText(lesson);
        switch (keyCode(lesson)) {
            case kEnterCode:
                raiseFirstWord(lesson, 1);
                writeRangeLine(lesson);
                break;
            case '+':
                raiseFirstWord(lesson, 5);
                writeRangeLine(lesson);
                break;
            case kSpaceBarCode:
                lowerLastWord(lesson, 1);
                writeRangeLine(lesson);
                break;
            case '-':
                lowerLastWord(lesson, 5);
                writeRangeLine(lesson);
                break;
            case kEscCode: {
                writeAt(23, 10, "VA BENE? (S/N)");
                const YesNoAnswer answer = yesNoPrompt(lesson);
                if (answer == YesNoAnswer::Yes) return Ending::Confirmed;
                if (answer == YesNoAnswer::RestartMarker) return Ending::RestartMarker;
                writeAt(23, 10, std::string(14, ' '));
                beepIfSoundOn(lesson);
                lesson.settings.firstWord = lowestPosition(lesson);
                lesson.settings.lastWord = highestPosition(lesson);
                writeRangeLine(lesson);
                break;
            }
            default: beepIfSoundOn(lesson); break;
        }
    }
}

}  // namespace

int wordTypeCount() { return static_cast<int>(wordTypes().size()); }

void chooseWordType(Lesson& lesson, int t) {
    ExerciseSettings& s = lesson.settings;
    const WordType& type = typeChosen(t);
    s.typeFirstWord = type.firstItem;
    s.typeLastWord = type.lastItem;
    s.firstWord = s.typeFirstWord + 1;
    s.lastWord = s.typeLastWord + 1;
}

std::string wordListing(int type) {
    const WordType& t = typeChosen(type);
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

void wordChoiceScreen(Lesson& lesson) {
    if (entryGuardStops(lesson)) return;
    // The type and range found on entry, put back when the screen ends
    // without a confirmation: a range changed under a running word index
    // would have the exercise practise words outside it.
    const PractisedRange found = practisedRange(lesson.settings);
    showTypeMenu();
    sharedKeyWait(lesson);
    // A screen opened over the type menu has ended: no type is chosen.
    if (lesson.run.restartMarker) return;
    const int t = typeOfKey(lesson.run.keyText);
    chooseWordType(lesson, t);
    showSecondPage(lesson, t);
    if (narrowRange(lesson) == Ending::RestartMarker) {
        setPractisedRange(lesson.settings, found);
        return;
    }
    lesson.run.wordIndex = lesson.settings.firstWord;
    // The scores screen offers a reset for the new range and carries out
    // the leaving steps.
    scoresScreen(lesson);
    clearScreen();
    setMode(VideoMode::Exercise);
}
