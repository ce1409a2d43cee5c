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
#include "apps/review_lesson.h"
#include "screens/screens.h"
#include "services/cp437.h"
#include "services/pc_keys.h"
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
// The lesson being recorded, from the session's beginning: the end of the
// program (an exit handler, which is handed nothing) keeps its word in
// progress from there.
const Lesson* recordedLesson = nullptr;
// The item the word being practised was read from: the review's words are
// copies of the list's, told apart by their items alone.
int itemShown = 0;

// The keys of the PC keyboard that type no text, by the name a wrong key
// is recorded with; their codes are services/pc_keys.h's. The space bar is
// recorded as its character, and a key without a name here (Shift+Tab) as
// "tasto" and its scan code.
struct RecordedKeyName {
    PcKey key;
    const char* name;
};
// clang-format off
const RecordedKeyName kRecordedKeyNames[] = {
    {PcKey::Enter, "Invio"}, {PcKey::Esc, "Esc"}, {PcKey::Backspace, "Backspace"}, {PcKey::Tab, "Tab"},
    {PcKey::F1, "F1"},   {PcKey::F2, "F2"},   {PcKey::F3, "F3"},   {PcKey::F4, "F4"},   {PcKey::F5, "F5"},
    {PcKey::F6, "F6"},   {PcKey::F7, "F7"},   {PcKey::F8, "F8"},   {PcKey::F9, "F9"},   {PcKey::F10, "F10"},
    {PcKey::F11, "F11"}, {PcKey::F12, "F12"},
    {PcKey::Up, "Su"}, {PcKey::Down, "Giù"}, {PcKey::Left, "Sinistra"}, {PcKey::Right, "Destra"},
    {PcKey::Home, "Inizio"}, {PcKey::End, "Fine"}, {PcKey::PgUp, "PagSu"}, {PcKey::PgDn, "PagGiù"},
    {PcKey::Ins, "Ins"}, {PcKey::Del, "Canc"},
};
// clang-format on

// A key as the records show it: the key's name, or the character.
std::string keyAsRecorded(const std::string& key) {
    for (const RecordedKeyName& k : kRecordedKeyNames)
        if (pcKeyBytes(k.key) == key) return k.name;
    if (key.size() == 2 && key[0] == '\0') return "tasto " + std::to_string(static_cast<unsigned char>(key[1]));
    return cp437ToUtf8(key);
}

// The word position is the item number + 1; its type is the list in use's.
int wordType(int wordIndex) { return typeOfItem(wordIndex - 1); }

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
void wordShown(Lesson&) {
    itemShown = lastItemRead();
    noticeRowShown = false;
    showNoticeRow();
}

bool anyAnswer(const WordLog& log) { return log.rightKeys + log.wrongKeys > 0 || log.seconds > 0; }

void wordOver(const Lesson& lesson, bool finished) {
    if (!sessionBegun) return;
    const WordLog& log = lesson.wordLog;
    lastWordRecorded = log.serial;
    // A word left before its first key (a menu opened at once, a restart)
    // was not practised.
    if (!finished && !anyAnswer(log)) return;
    records::WordPractised word;
    word.text = cp437ToUtf8(log.text);
    // A word of the review is of the type of the list's word it copies.
    const int reviewed = reviewedItem(itemShown);
    word.review = reviewed != itemShown;
    word.type = word.review ? typeOfItem(reviewed) : wordType(log.wordIndex);
    word.phases = log.phases;
    word.rightKeys = log.rightKeys;
    word.wrongKeys = log.wrongKeys;
    word.seconds = log.seconds;
    word.finished = finished;
    word.when = records::localTimestamp();
    for (const WrongKeyLog& w : log.wrong)
        word.wrong.push_back({cp437ToUtf8(w.asked), keyAsRecorded(w.typed), w.phase, w.position});
    keeper->recordWord(std::move(word));
    showNoticeRow();
}

void beginSession(Lesson& lesson, const std::string& pupil) {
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
    start.settings = records::describeSettings(lesson.settings);
    start.id = records::randomSessionId();
    start.started = records::localTimestamp();
    keeper->beginSession(std::move(start));
    lesson.pupilShown = shownInMenu(pupil);
    recordedLesson = &lesson;
    sessionBegun = true;
    lessonHooks.wordOver = wordOver;
    lessonHooks.wordShown = wordShown;
    const RecordsKeeper::Notice notice = keeper->notice();
    if (!notice.reason.empty()) {
        releaseFunctionKeys();
        recordsNoticeScreen(lesson, shownInMenu(notice.file), shownInMenu(notice.reason));
        bindFunctionKeys(lesson);
    }
}

// The class screen, then the session of the child who picked their name.
void startUpOver(Lesson& lesson) {
    const PupilOptions& options = pupilOptions();
    std::string pupil = options.pupil;
    if (pupil.empty()) {
        std::vector<std::string> shown;
        for (const std::string& name : options.classNames) shown.push_back(shownInMenu(name));
        releaseFunctionKeys();
        const int place = classScreen(lesson, shown);
        bindFunctionKeys(lesson);
        if (place < 0) {  // practising without a name: nothing is recorded
            reviewWithoutPupil(true);
            return;
        }
        pupil = options.classNames[static_cast<std::size_t>(place)];
    }
    beginSession(lesson, pupil);
    // After the session's start, which keeps the lesson's own settings; the
    // session just begun has no word yet, and so is none of the review's.
    startPupilReview(lesson, pupil,
                     [](const records::ReviewQuestion& question, records::Review& review, std::string& error) {
                         return keeper->workOutReview(question, review, error);
                     });
}

}  // namespace

void joinPupilRecords(std::unique_ptr<RecordsKeeper> given) {
    const PupilOptions& options = pupilOptions();
    if (options.pupil.empty() && options.classNames.empty()) {
        reviewWithoutPupil(false);
        return;
    }
    keeper = std::move(given);
    lessonHooks.startUpOver = startUpOver;
}

void endPupilSession() {
    if (!sessionBegun) return;
    ending = true;
    // The program ended in the middle of a word: it was cut short.
    if (recordedLesson->wordLog.serial != lastWordRecorded) wordOver(*recordedLesson, false);
    keeper->endSession(records::localTimestamp());
    sessionBegun = false;
    keeper.reset();
}
