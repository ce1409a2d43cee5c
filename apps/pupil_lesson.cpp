#include "apps/pupil_lesson.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "core/word_log.h"
#include "program/function_keys.h"
#include "program/lesson_hooks.h"
#include "apps/pupil_options.h"
#include "screens/screens.h"
#include "services/cp437.h"
#include "services/services.h"
#include "words/word_file.h"
#include "words/word_list.h"

#ifndef TIRLO_VERSION
#error "TIRLO_VERSION must name the version"
#endif

namespace {

#if TIRLO_CGA
constexpr const char* kBuild = "CGA " TIRLO_VERSION;
#else
constexpr const char* kBuild = "VGA " TIRLO_VERSION;
#endif

std::unique_ptr<RecordsKeeper> keeper;
bool sessionBegun = false;
// The program is ending: no screen is shown or written any more.
bool ending = false;
// The free row of the exercise screen tells that the records are not
// being written.
bool noticeRowShown = false;
// The serial of the last word handed to the keeper.
int lastWordRecorded = 0;

// The extended keys by scan code, as a wrong key is recorded.
struct KeyName {
    int scanCode;
    const char* name;
};
// clang-format off
const KeyName kKeyNames[] = {
    {59, "F1"},    {60, "F2"},   {61, "F3"},   {62, "F4"},   {63, "F5"},  {64, "F6"},   {65, "F7"},
    {66, "F8"},    {67, "F9"},   {68, "F10"},  {133, "F11"}, {134, "F12"}, {72, "Su"},  {80, "Giù"},
    {75, "Sinistra"}, {77, "Destra"}, {71, "Inizio"}, {79, "Fine"}, {73, "PagSu"}, {81, "PagGiù"},
    {82, "Ins"},   {83, "Canc"},
};
// clang-format on

// A key as the records show it: the character, or the key's name.
std::string keyShown(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        const int code = static_cast<unsigned char>(key[1]);
        for (const KeyName& k : kKeyNames)
            if (k.scanCode == code) return k.name;
        return "tasto " + std::to_string(code);
    }
    if (key.size() == 1 && key[0] == 13) return "Invio";
    if (key.size() == 1 && key[0] == 27) return "Esc";
    if (key.size() == 1 && key[0] == 8) return "Backspace";
    if (key.size() == 1 && key[0] == 9) return "Tab";
    return cp437ToUtf8(key);
}

// The word position is the item number + 1; its type is the list in use's.
int wordType(float wordIndex) { return typeOfItem(static_cast<int>(wordIndex) - 1); }

// The titles of a teacher's types, one a line, without the digit the menu
// puts before each; none for the built-in list, which the report names.
std::string typeTitles() {
    if (wordListSource().name.empty()) return "";
    std::string titles;
    for (const WordType& type : wordTypes()) {
        const std::size_t digit = type.menuLine.find(") ");
        const std::string title = digit == std::string::npos ? type.menuLine : type.menuLine.substr(digit + 2);
        titles += (titles.empty() ? "" : "\n") + cp437ToUtf8(title);
    }
    return titles;
}

// The exercise screen's last rows are free (the score line may run into
// row 23 once its counters grow): row 24 tells, from the word whose write
// failed and at every word's screen after it while the records are not
// written, and is blanked once they are. A line rather
// than a screen during the lesson: the child goes on without a key to
// press that they may not be able to read, and the teacher, told by the
// screen before the first word, sees it whenever they look.
// Columns 2 to 38: inside the frame the CGA build draws round these rows.
constexpr int kNoticeRow = 24;
constexpr int kNoticeColumn = 2;
const std::string kNoticeLine = "ATTENZIONE: IL REGISTRO NON SI SCRIVE";

void showNoticeRow() {
    if (ending || !keeper) return;
    const bool failing = !keeper->notice().reason.empty();
    if (failing == noticeRowShown || currentMode() != VideoMode::Exercise) return;
    const int row = cursorRow(), column = cursorColumn();
    locate(kNoticeRow, kNoticeColumn);
    printText(failing ? kNoticeLine : std::string(kNoticeLine.size(), ' '));
    placeCursor(row, column);
    noticeRowShown = failing;
}

// The score line's frame has just been drawn over the row.
void wordShown() {
    noticeRowShown = false;
    showNoticeRow();
}

bool anyAnswer(const WordLog& log) { return log.rightKeys + log.wrongKeys > 0 || log.seconds > 0; }

void wordOver(const WordLog& log, bool finished) {
    if (!sessionBegun) return;
    lastWordRecorded = log.serial;
    // A word left before its first key (a menu opened at once, a restart)
    // was not practised.
    if (!finished && !anyAnswer(log)) return;
    records::WordPractised word;
    word.text = cp437ToUtf8(log.text);
    word.type = wordType(log.wordIndex);
    word.phases = log.phases;
    word.rightKeys = log.rightKeys;
    word.wrongKeys = log.wrongKeys;
    word.seconds = log.seconds;
    word.finished = finished;
    word.when = records::localTimestamp();
    for (const WrongKeyLog& w : log.wrong)
        word.wrong.push_back({cp437ToUtf8(w.asked), keyShown(w.typed), w.phase, w.position});
    keeper->recordWord(std::move(word));
    showNoticeRow();
}

void beginSession(const std::string& pupil) {
    records::SessionStart start;
    start.pupil = pupil;
    start.build = kBuild;
    const WordListSource& list = wordListSource();
    if (list.name.empty()) {
        start.wordList = "incorporato";
    } else {
        start.wordList = list.name;
        start.wordListHash = records::hashText(list.contentHash);
        start.typeTitles = typeTitles();
    }
    start.settings = records::describeSettings(exerciseSettings);
    start.id = records::randomSessionId();
    start.started = records::localTimestamp();
    keeper->beginSession(std::move(start));
    pupilShown = shownInMenu(pupil);
    sessionBegun = true;
    lessonHooks.wordOver = wordOver;
    lessonHooks.wordShown = wordShown;
    const RecordsKeeper::Notice notice = keeper->notice();
    if (!notice.reason.empty()) {
        releaseFunctionKeys();
        recordsNoticeScreen(shownInMenu(notice.file), shownInMenu(notice.reason));
        bindFunctionKeys();
    }
}

// The class screen, then the session of the child who picked their name.
void startUpOver() {
    const PupilOptions& options = pupilOptions();
    std::string pupil = options.pupil;
    if (pupil.empty()) {
        std::vector<std::string> shown;
        for (const std::string& name : options.classNames) shown.push_back(shownInMenu(name));
        releaseFunctionKeys();
        const int place = classScreen(shown);
        bindFunctionKeys();
        if (place < 0) return;  // practising without a name: nothing is recorded
        pupil = options.classNames[static_cast<std::size_t>(place)];
    }
    beginSession(pupil);
}

}  // namespace

void joinPupilRecords(std::unique_ptr<RecordsKeeper> given) {
    const PupilOptions& options = pupilOptions();
    if (options.pupil.empty() && options.classNames.empty()) return;
    keeper = std::move(given);
    lessonHooks.startUpOver = startUpOver;
}

void endPupilSession() {
    if (!sessionBegun) return;
    ending = true;
    // The program ended in the middle of a word: it was cut short.
    if (wordLog.serial != lastWordRecorded) wordOver(wordLog, false);
    keeper->endSession(records::localTimestamp());
    sessionBegun = false;
    keeper.reset();
}
