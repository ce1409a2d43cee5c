// The soak driver. It sits where the replay tool's script would: at every
// input point it carries out one line (after any `set` lines), and between
// input points it watches every service call. What it checks is what the
// program promises about the lesson's state, no more: where a `set` has put
// a field outside what the program would ever give it, the checks that
// depend on that field wait until the program has brought it back.
#include "tools/soak/soak_driver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "core/display_profile.h"
#include "core/state.h"
#include "program/program.h"
#include "program/state_fields.h"
#include "services/backend.h"
#include "services/cp437.h"
#include "services/replay/replay_backend.h"
#include "services/services.h"
#include "services/splitmix64.h"
#include "services/video.h"
#include "words/word_list.h"

// --- choices -------------------------------------------------------------------

std::uint64_t SeededChoices::next() { return splitmix64(state_); }

std::uint32_t SeededChoices::below(std::uint32_t n) { return n <= 1 ? 0 : static_cast<std::uint32_t>(next() % n); }

std::uint32_t ByteChoices::below(std::uint32_t n) {
    if (n <= 1) return 0;
    std::uint32_t v = 0;
    const int bytes = n <= 256 ? 1 : n <= 65536 ? 2 : 4;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | (at_ < size_ ? data_[at_++] : 0);
    return v % n;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// --- keys ------------------------------------------------------------------------

const char* const kAccented[] = {"à", "è", "é", "ì", "ò", "ù"};  // 0x85 0x8A 0x82 0x8D 0x95 0x97
const char* const kOtherKeys[] = {"Tab", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F11", "F12"};
const char* const kArrows[] = {"Up", "Down", "Left", "Right"};
const char kMenuKeys[] = "0123456789SsNn+-";

// --- the lesson's state ---------------------------------------------------------------

struct Range {
    int typeFirstWord, typeLastWord, firstWord, lastWord;
    bool operator==(const Range& o) const {
        return typeFirstWord == o.typeFirstWord && typeLastWord == o.typeLastWord && firstWord == o.firstWord &&
               lastWord == o.lastWord;
    }
    bool operator!=(const Range& o) const { return !(*this == o); }
};

Range currentRange(const Lesson& lesson) {
    const ExerciseSettings& s = lesson.settings;
    return {s.typeFirstWord, s.typeLastWord, s.firstWord, s.lastWord};
}

// A range the word choice gives: the whole list (start-up) or one of the ten
// types, and inside it a non-empty run of word positions.
bool rangeValid(const Range& r) {
    bool typeOk = r.typeFirstWord == 1 && r.typeLastWord == 500;
    for (int t = 0; t <= 9 && !typeOk; ++t) typeOk = r.typeFirstWord == 50 * t + 1 && r.typeLastWord == 50 * t + 50;
    return typeOk && r.typeFirstWord + 1 <= r.firstWord && r.firstWord <= r.lastWord &&
           r.lastWord <= r.typeLastWord + 1;
}

bool phasesValid(const Lesson& lesson) {
    const Phase f = lesson.settings.firstPhase, l = lesson.settings.lastPhase;
    return Phase::Copy <= f && f <= l && l <= Phase::CashMachine;
}

bool melodyValid(int m) { return m >= 0 && m <= 7; }
int nextMelodyOf(int m) {
    m = m + 1;
    return m > 7 ? 0 : m;
}

// F9 picks drawColour from [0, 128) and never one that rounds to 0.
bool colourValid(float c) { return c >= 0 && c < 128 && cint(c) != 0; }

// What readItem gives for item k: the words, the two end items, and past them
// the empty text.
const std::string& itemAt(int k) {
    static const std::string none;
    const auto& items = storedItems();
    if (k < 1 || k > static_cast<int>(items.size())) return none;
    return items[static_cast<std::size_t>(k) - 1];
}

// The word with one letter taken out, as the missing-letter phase shows it.
bool hasOneGap(const std::string& shown, const std::string& word) {
    if (shown.size() != word.size()) return false;
    int gaps = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (shown[i] == word[i]) continue;
        if (shown[i] != ' ') return false;
        ++gaps;
    }
    return gaps == 1;
}

std::string stateDump(const Lesson& lesson) {
    std::string out;
    for (const StateField& f : stateFields()) out += std::string("  ") + f.name + " " + f.shown(lesson) + "\n";
    return out;
}

std::string show(float x) { return formatNumber(x); }
std::string show(int x) { return std::to_string(x); }
std::string show(Phase phase) { return show(phaseNumber(phase)); }

// --- the driver ------------------------------------------------------------------------

enum class InputKind { Read, Wait };

class Soak;
Soak* soak = nullptr;

class SoakBackend : public ReplayBackend {
  public:
    SoakBackend(double startClock, std::function<void()> inputPoint)
        : ReplayBackend(startClock, std::move(inputPoint)) {}
    void poll() override;
    void emptyRead(bool repeated) override;
    void waitForPress(double deadline) override;
    void programEnded() override;
};

class Soak {
  public:
    Soak(const SoakRun& run, Lesson& lesson) : run_(run), lesson_(lesson) {
        for (std::size_t i = 0; i < kWordCount; ++i) words_.insert(storedItems()[i]);
        for (const std::string& w : words_)
            for (std::size_t i = 0; i < w.size(); ++i)
                if (w[i] != ' ') {
                    std::string g = w;
                    g[i] = ' ';
                    gapped_.insert(g);
                }
    }

    SoakBackend* backend = nullptr;
    InputKind inputKind = InputKind::Read;

    void serviceCall();
    void inputPoint();
    void programEnded();

  private:
    [[noreturn]] void fail(const std::string& kind, const std::string& what);
    void reportEnd();  // the run has passed: its figures to run_.onEnd
    void startTracking();
    void trackRange();
    void trackMarker();
    void restartObserved();
    void checkAtInputPoint();
    void checkWord();
    void checkScores();
    void trackScores();
    void checkSettings();

    std::string chooseLine();
    std::string answerLine();
    std::string setLine();
    std::string farewellLine();
    bool carryOut(const std::string& line);  // true when control goes back to the program
    void press(const std::string& key);
    void afterSet(const StateField& field);

    const SoakRun& run_;
    Lesson& lesson_;  // the lesson the program runs, watched
    SoakStats stats_;
    std::size_t scriptAt_ = 0;
    std::unordered_set<std::string> words_, gapped_;

    // Between input points.
    std::uint64_t callsSinceInput_ = 0;
    std::uint64_t callLimit_ = kBaseCallLimit;
    static constexpr std::uint64_t kBaseCallLimit = 200000;
    double lastClock_ = -1;
    double clockDue_ = -1;  // a scripted wait: the next input point comes no earlier
    bool started_ = false;

    // Function keys pressed since the last input point.
    int presses_[11] = {};
    bool f10Pressed_ = false;
    bool farewellKeyPressed_ = false;
    int inputsAfterF10_ = 0;

    // Settings: false while a `set` has them where the program would not.
    bool phasesExpected_ = true, melodyExpected_ = true, colourExpected_ = true;
    int lastMelody_ = 0;
    bool lastSound_ = false;
    float lastColour_ = 0;

    // The range and the word choice screen (F5) that owns it.
    Range lastRange_{};
    bool rangeExpected_ = true;
    bool f5Seen_ = false;
    Range found_{};
    bool setDuringF5_ = false;

    // The word index and the word: clean while no `set` touched the range and
    // it stayed valid since the last restart pass.
    bool historyClean_ = true;
    bool relationExpected_ = true;
    bool lastMarker_ = false;
    bool seenWord_ = false;

    // Scores.
    int lastRight_ = 0, lastWrong_ = 0;
    std::uint64_t ordinaryPresses_ = 0;
    double countedKeys_ = 0;

    // Random choices.
    std::size_t guess_ = 0;
    int guessStep_ = 1;
    int rightAtGuess_ = 0;
    std::string burstKey_;
    int burstLeft_ = 0;
};

void SoakBackend::poll() { soak->serviceCall(); }
void SoakBackend::emptyRead(bool repeated) {
    soak->inputKind = InputKind::Read;
    ReplayBackend::emptyRead(repeated);
}
void SoakBackend::waitForPress(double deadline) {
    soak->inputKind = InputKind::Wait;
    ReplayBackend::waitForPress(deadline);
}
void SoakBackend::programEnded() { soak->programEnded(); }

void Soak::fail(const std::string& kind, const std::string& what) {
    std::ostringstream m;
    m << "soak (" << kProfile.name << " build): " << kind << ": " << what << "\n"
      << "after " << stats_.actions << " script lines, " << stats_.keys << " keys, at virtual time "
      << formatNumber(static_cast<float>(backend->now())) << "; handlers running:";
    for (int n = 1; n <= 10; ++n)
        if (functionKeyHandlerRunning(n)) m << " F" << n;
    m << "\n" << stateDump(lesson_);
    if (run_.onFailure) run_.onFailure(kind, m.str());
    std::fputs(m.str().c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(kInvariantExit);
}

// --- between input points ---------------------------------------------------------

void Soak::serviceCall() {
    ++stats_.serviceCalls;
    if (++callsSinceInput_ > callLimit_) {
        if (!historyClean_ && lesson_.run.currentWord.empty()) {
            // A range that a `set` put past the list reads no word; with a
            // key typed ahead, nothing waits any more and the loop goes round
            // for ever. The program promises nothing there: the run ends.
            stats_.endedSpinning = true;
            reportEnd();
            exitProcess(0);
        }
        fail("loop", std::to_string(callsSinceInput_) + " service calls without an input point");
    }
    const double now = backend->now();
    if (now < lastClock_) fail("clock", "the virtual clock went back");
    lastClock_ = now;

    const int depth = functionKeyHandlerDepth();
    int running = 0;
    for (int n = 1; n <= 10; ++n) running += functionKeyHandlerRunning(n) ? 1 : 0;
    const int distinct = kProfile.bindsF9 ? 10 : 9;
    if (depth != running || depth > distinct)
        fail("nesting", "handler depth " + std::to_string(depth) + " with " + std::to_string(running) +
                            " handlers running (" + std::to_string(distinct) + " keys are bound)");
    if (!started_) return;
    trackRange();
    trackMarker();
    trackScores();
}

// The range changes only on the word choice screen or by a `set`. The screen
// either puts back the range it found or leaves a valid one.
void Soak::trackRange() {
    const Range r = currentRange(lesson_);
    const bool f5 = functionKeyHandlerRunning(5);
    if (f5 && !f5Seen_) {
        if (r != lastRange_) fail("range", "changed before the word choice screen began");
        f5Seen_ = true;
        found_ = r;
        setDuringF5_ = false;
    } else if (!f5 && f5Seen_) {
        f5Seen_ = false;
        if (!setDuringF5_ && !(r == found_ || rangeValid(r)))
            fail("range", "the word choice screen left a range that is neither valid nor the one it found");
        rangeExpected_ = rangeValid(r);
    } else if (!f5 && r != lastRange_) {
        fail("range", "changed with no word choice screen open");
    }
    if (!rangeValid(r)) historyClean_ = false;
    lastRange_ = r;
}

// Only the restart pass empties the marker; the first service call after it
// is the next word pass, which has just read its word.
void Soak::trackMarker() {
    const bool marker = lesson_.run.restartMarker;
    if (lastMarker_ && !marker) restartObserved();
    lastMarker_ = marker;
}

void Soak::restartObserved() {
    const int w = lesson_.run.wordIndex;
    const bool bounds = rangeValid(currentRange(lesson_)) && w >= 2 && w <= lesson_.settings.lastWord;
    if (historyClean_ && !bounds)
        fail("wordIndex", "a word pass begins at word position " + show(w) + " outside 2 to lastWord");
    historyClean_ = bounds;
    relationExpected_ = bounds;
    if (bounds && wordAsShown(lesson_) != itemAt(w - 1))
        fail("word", "the word pass at word position " + show(w) + " read " + quoteText(wordAsShown(lesson_)) +
                         " instead of item " + show(w - 1) + " " + quoteText(itemAt(w - 1)));
}

// --- at input points --------------------------------------------------------------------

void Soak::startTracking() {
    started_ = true;
    lastRange_ = currentRange(lesson_);
    rangeExpected_ = rangeValid(lastRange_);
    lastMelody_ = lesson_.settings.melodyIndex;
    lastSound_ = lesson_.settings.soundOn;
    lastColour_ = lesson_.settings.drawColour;
    lastRight_ = lesson_.totals.rightKeys;
    lastWrong_ = lesson_.totals.wrongKeys;
    lastMarker_ = lesson_.run.restartMarker;
}

void Soak::checkSettings() {
    const ExerciseSettings& s = lesson_.settings;
    // Phases: from a valid pair the phase settings screen and the phase
    // dispatcher only ever give a valid pair.
    if (phasesValid(lesson_))
        phasesExpected_ = true;
    else if (phasesExpected_)
        fail("phases", "firstPhase " + show(s.firstPhase) + ", lastPhase " + show(s.lastPhase));

    // Melody: only F8 moves it, one melody a press, 7 back to 0.
    if (s.melodyIndex != lastMelody_) {
        bool reached = false;
        int m = lastMelody_;
        for (int k = 1; k <= presses_[8] && !reached; ++k) reached = (m = nextMelodyOf(m)) == s.melodyIndex;
        if (!reached)
            fail("melody", "melodyIndex went from " + show(lastMelody_) + " to " + show(s.melodyIndex) + " with " +
                               std::to_string(presses_[8]) + " presses of F8");
    }
    if (melodyValid(s.melodyIndex))
        melodyExpected_ = true;
    else if (melodyExpected_)
        fail("melody", "melodyIndex " + show(s.melodyIndex));
    lastMelody_ = s.melodyIndex;

    // Sound: only F7 switches it.
    if (s.soundOn != lastSound_ && presses_[7] == 0) fail("sound", "soundOn changed with no press of F7");
    lastSound_ = s.soundOn;

    // Drawing colour: only F9 of the VGA build picks one; the CGA build
    // never changes it.
    const bool f9Changes = kProfile.bindsF9 && presses_[9] > 0;
    if (s.drawColour != lastColour_ && !f9Changes)
        fail("colour", "drawColour changed from " + show(lastColour_) + " to " + show(s.drawColour) +
                           " with no press of F9 that could change it");
    if (!kProfile.bindsF9 || colourValid(s.drawColour))
        colourExpected_ = true;
    else if (colourExpected_)
        fail("colour", "drawColour " + show(s.drawColour));
    lastColour_ = s.drawColour;

    // Range.
    const Range r = currentRange(lesson_);
    if (functionKeyHandlerRunning(5)) {
        if (!setDuringF5_ && r != found_ && !rangeValid(r))
            fail("range", "the word choice screen shows an invalid range it did not find");
    } else if (rangeExpected_ && !rangeValid(r)) {
        fail("range", "typeFirstWord " + show(r.typeFirstWord) + ", typeLastWord " + show(r.typeLastWord) +
                          ", firstWord " + show(r.firstWord) + ", lastWord " + show(r.lastWord));
    }
}

void Soak::checkWord() {
    const std::string w = wordAsShown(lesson_);
    const bool screenOrMarker = lesson_.run.restartMarker || functionKeyHandlerDepth() > 0;
    if (relationExpected_ && !screenOrMarker) {
        const std::string& item = itemAt(lesson_.run.wordIndex - 1);
        if (w != item && !hasOneGap(w, item))
            fail("word", "currentWord " + quoteText(w) + " at word position " + show(lesson_.run.wordIndex) +
                             " is neither item " + quoteText(item) + " nor that item with one gap");
    }
    if (historyClean_) {
        const bool known = w.empty() ? !seenWord_ : words_.count(w) > 0 || gapped_.count(w) > 0;
        if (!known) fail("word", "currentWord " + quoteText(w) + " is no word of the list (nor one with a gap)");
    }
    seenWord_ = seenWord_ || !w.empty();

    const std::string& k = lesson_.run.keyText;
    if (k.size() > 2 || (k.size() == 2 && k[0] != '\0')) fail("keyText", "keyText " + quoteText(k));
}

// At every service call: the key counts grow by the keys judged, or the
// scores screen resets all four totals.
void Soak::trackScores() {
    const ScoreTotals& t = lesson_.totals;
    if (t.rightKeys == lastRight_ && t.wrongKeys == lastWrong_) return;
    if (t.rightKeys < lastRight_ || t.wrongKeys < lastWrong_) {
        // Only the scores screen resets, and it resets all four totals.
        const bool reset = t.rightKeys == 0 && t.wrongKeys == 0 && t.wordsDone == 0 && t.elapsedSeconds == 1;
        if (!reset || !(functionKeyHandlerRunning(6) || functionKeyHandlerRunning(5)))
            fail("scores", "the key counts went down from " + show(lastRight_) + "/" + show(lastWrong_) + " to " +
                               show(t.rightKeys) + "/" + show(t.wrongKeys) + " without a reset");
    } else {
        countedKeys_ += double(t.rightKeys - lastRight_) + double(t.wrongKeys - lastWrong_);
    }
    if (countedKeys_ > double(ordinaryPresses_)) fail("scores", "more right and wrong keys counted than keys pressed");
    lastRight_ = t.rightKeys;
    lastWrong_ = t.wrongKeys;
}

void Soak::checkScores() {
    const ScoreTotals& t = lesson_.totals;
    trackScores();
    if (t.rightKeys < 0 || t.wrongKeys < 0)
        fail("scores", "rightKeys " + show(t.rightKeys) + ", wrongKeys " + show(t.wrongKeys));
    if (t.wordsDone < 0) fail("scores", "wordsDone " + show(t.wordsDone));
    if (!(t.elapsedSeconds >= 1) || !std::isfinite(t.elapsedSeconds))
        fail("scores", "elapsedSeconds " + show(t.elapsedSeconds));
}

void Soak::checkAtInputPoint() {
    if (clockDue_ >= 0 && backend->now() < clockDue_) fail("clock", "an input point before the scripted wait was over");
    clockDue_ = -1;

    const int depth = functionKeyHandlerDepth();
    bool screenOpen = false;
    for (int n = 1; n <= 6; ++n) screenOpen = screenOpen || functionKeyHandlerRunning(n);
    const bool farewell = functionKeyHandlerRunning(10);
    // The picture screen of the VGA build is the one menu-mode screen that
    // is no function key's; it lasts until the first key.
    const bool pictureScreen = kProfile.pictureScreen && stats_.keys == 0;
    if (!screenOpen && !farewell && !pictureScreen && frameBuffer().mode != VideoMode::Exercise)
        fail("mode", "menu mode with no menu screen open");
    // F7, F8 and F9 never wait for input; a wait inside one of them belongs
    // to a screen opened over it.
    if (depth > 0 && !screenOpen && !farewell)
        fail("nesting", "an input point inside F7, F8 or F9 with no screen over it");

    checkSettings();
    checkWord();
    checkScores();
    for (int& p : presses_) p = 0;
}

void Soak::inputPoint() {
    ++stats_.inputPoints;
    if (callsSinceInput_ > stats_.mostCallsBetweenInputs && callLimit_ == kBaseCallLimit)
        stats_.mostCallsBetweenInputs = callsSinceInput_;
    callsSinceInput_ = 0;
    callLimit_ = kBaseCallLimit;
    if (!started_) startTracking();
    // A handler that has just returned may be followed by an input point
    // with no service call in between.
    trackRange();
    trackMarker();
    checkAtInputPoint();

    if (f10Pressed_) {
        // The farewell takes one key, pressed once its prompt waits; the
        // program then ends without asking again.
        if (farewellKeyPressed_) fail("farewell", "the program asked for input again after the farewell's key");
        if (++inputsAfterF10_ > 1000) fail("farewell", "the farewell screen did not end");
    }

    for (;;) {
        std::string line;
        if (run_.choices) {
            line = chooseLine();
        } else {
            if (!run_.script || scriptAt_ >= run_.script->size()) {
                // The script is over: the run passes, as the replay tool ends.
                reportEnd();
                exitProcess(0);
            }
            line = (*run_.script)[scriptAt_++];
        }
        if (run_.record) run_.record(line);
        ++stats_.actions;
        if (carryOut(line)) return;
    }
}

void Soak::programEnded() {
    if (!f10Pressed_) fail("farewell", "the program ended without F10");
    if (!farewellKeyPressed_) fail("farewell", "the program ended before the farewell's key");
    reportEnd();
}

void Soak::reportEnd() {
    stats_.wordsDone = lesson_.totals.wordsDone;
    if (run_.onEnd) run_.onEnd(stats_);
}

// --- actions ---------------------------------------------------------------------------

void Soak::press(const std::string& key) {
    ++stats_.keys;
    const int n = functionKeyNumber(key);
    // From the farewell's first step the function keys are plain keys.
    const bool farewell = functionKeyHandlerRunning(10);
    const bool trapped = n != 0 && !farewell && (n != 9 || kProfile.bindsF9);
    if (trapped) {
        ++presses_[n];
        if (n == 10) f10Pressed_ = true;
    } else {
        ++ordinaryPresses_;
        // A key pressed while the farewell still waits its second (VGA) is
        // thrown away; one pressed when it reads keys ends it.
        if (farewell && inputKind == InputKind::Read) farewellKeyPressed_ = true;
    }
    pressKey(key);
}

void Soak::afterSet(const StateField& field) {
    const std::string name = field.name;
    const ExerciseSettings& s = lesson_.settings;
    if (name == "firstPhase" || name == "lastPhase") phasesExpected_ = phasesValid(lesson_);
    if (name == "melodyIndex") {
        lastMelody_ = s.melodyIndex;
        melodyExpected_ = melodyValid(s.melodyIndex);
    }
    if (name == "soundOn") {
        lastSound_ = s.soundOn;
    }
    if (name == "drawColour") {
        lastColour_ = s.drawColour;
        colourExpected_ = !kProfile.bindsF9 || colourValid(s.drawColour);
    }
    if (name == "typeFirstWord" || name == "typeLastWord" || name == "firstWord" || name == "lastWord") {
        if (f5Seen_ || functionKeyHandlerRunning(5))
            setDuringF5_ = true;
        else
            rangeExpected_ = rangeValid(currentRange(lesson_));
        lastRange_ = currentRange(lesson_);
        historyClean_ = false;
        relationExpected_ = false;
    }
}

bool Soak::carryOut(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (command == "key") {
        std::istringstream names(rest);
        for (std::string name; names >> name;) {
            auto it = namedKeys().find(name);
            const std::string bytes = it != namedKeys().end() ? it->second : utf8ToCp437(name);
            if (bytes.size() == 1 || it != namedKeys().end()) press(bytes);
        }
        return true;
    }
    if (command == "type") {
        for (char b : utf8ToCp437(rest)) press(std::string(1, b));
        return true;
    }
    if (command == "wait") {
        const double seconds = std::strtod(rest.c_str(), nullptr);
        if (seconds > 0) {
            backend->startWait(seconds);
            clockDue_ = backend->now() + seconds;
            callLimit_ = kBaseCallLimit + static_cast<std::uint64_t>(2000 * seconds);
        }
        return true;
    }
    if (command == "set") {
        const std::size_t gap = rest.find(' ');
        const std::string name = rest.substr(0, gap);
        for (const StateField& f : stateFields()) {
            if (name != f.name || !f.setNumber || gap == std::string::npos) continue;
            f.setNumber(lesson_, static_cast<float>(std::strtod(rest.c_str() + gap + 1, nullptr)));
            afterSet(f);
        }
        return false;
    }
    return false;  // a comment or anything else: no action
}

std::string keyLineFor(char c) {
    if (c == ' ') return "key Space";
    return "type " + utf8Of(cp437ToUnicode(static_cast<unsigned char>(c)));
}

// Mostly the letter the exercise asks for, so that words get finished and
// melodies played: the hinted letter when there is one, else the letters of
// the word in the order the last right keys suggest.
std::string Soak::answerLine() {
    ChoiceSource& c = *run_.choices;
    const std::string w = wordAsShown(lesson_);
    char ch;
    if (!lesson_.hint.expectedLetter.empty() && c.below(10) < 7) {
        ch = lesson_.hint.expectedLetter[0];
    } else if (!w.empty()) {
        if (lesson_.totals.rightKeys > rightAtGuess_) {
            guess_ = (guess_ + w.size() + static_cast<std::size_t>(guessStep_)) % w.size();
        } else {
            guess_ = c.below(static_cast<std::uint32_t>(w.size()));
            guessStep_ = c.below(4) == 0 ? -1 : 1;
        }
        rightAtGuess_ = lesson_.totals.rightKeys;
        ch = w[guess_ % w.size()];
    } else {
        ch = static_cast<char>('A' + c.below(26));
    }
    if (ch >= 'A' && ch <= 'Z' && c.below(2) == 0) ch = static_cast<char>(ch - 'A' + 'a');
    return keyLineFor(ch);
}

// A setting inside or outside what the program gives it; always finite.
std::string Soak::setLine() {
    ChoiceSource& c = *run_.choices;
    static const char* const kFields[] = {"firstPhase", "lastPhase", "typeFirstWord", "typeLastWord", "firstWord",
                                          "lastWord",   "soundOn",   "melodyIndex",   "drawColour"};
    static const float kOutside[] = {-1,      0,        6,        8,      501,   502,    503,   1000,
                                     1e6f,    -1e6f,    0.5f,     2.5f,   -0.5f, 7.5f,   1e30f, -1e30f,
                                     3.4e38f, -3.4e38f, 16777216, 1e-30f, 128,   255.5f, 256,   -128};
    const std::uint32_t field = c.below(9);
    const std::string name = kFields[field];
    // A range past the list leaves the program without words to ask for,
    // which ends the run; those come less often.
    const bool rangeField = field >= 2 && field <= 5;
    float v;
    if (c.below(rangeField ? 4 : 2) != 0 || c.below(2) == 0) {
        const std::uint32_t t = c.below(11);  // 10: the whole list
        switch (field) {
            case 0:
            case 1: v = static_cast<float>(1 + c.below(5)); break;
            case 2: v = t == 10 ? 1 : 50.0f * t + 1; break;
            case 3: v = t == 10 ? 500 : 50.0f * t + 50; break;
            case 4:
            case 5: v = static_cast<float>(2 + c.below(500)); break;
            case 6: v = static_cast<float>(c.below(2)); break;
            case 7: v = static_cast<float>(c.below(8)); break;
            default: v = kProfile.bindsF9 ? 0.6f + static_cast<float>(c.below(12740)) / 100.0f : 1; break;
        }
    } else if (c.below(4) == 0) {
        v = static_cast<float>(static_cast<std::int32_t>(c.below(2000001)) - 1000000) / 8.0f;
    } else {
        v = kOutside[c.below(sizeof kOutside / sizeof kOutside[0])];
    }
    return "set " + name + " " + formatNumber(v);
}

std::string waitLine(ChoiceSource& c) {
    const std::uint32_t r = c.below(100);
    double s = r < 85 ? c.below(2001) / 1000.0 : r < 98 ? 2 + c.below(18001) / 1000.0 : 20 + c.below(100001) / 1000.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    std::string t = text;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return "wait " + t;
}

std::string Soak::farewellLine() {
    ChoiceSource& c = *run_.choices;
    if (inputKind == InputKind::Wait && c.below(2) == 0) return "wait 1";
    static const char* const kKeys[] = {"Enter", "Esc", "Space", "a", "F1", "F10", "Up"};
    return std::string("key ") + kKeys[c.below(7)];
}

std::string Soak::chooseLine() {
    ChoiceSource& c = *run_.choices;
    if (f10Pressed_) return farewellLine();
    const bool over = stats_.keys >= run_.keyBudget || c.exhausted() ||
                      (run_.stopAt >= 0 && (stats_.inputPoints & 63) == 0 && steadySeconds() > run_.stopAt);
    if (over) return "key F10";
    if (burstLeft_ > 0) {
        --burstLeft_;
        return "key " + burstKey_;
    }
    // On a menu screen, mostly the keys the screens take.
    bool screenOpen = false;
    for (int n = 1; n <= 6; ++n) screenOpen = screenOpen || functionKeyHandlerRunning(n);
    if (screenOpen && c.below(2) == 0) {
        static const char* const kScreenLines[] = {
            "key Enter", "key Enter", "key Enter", "key Space", "key Space", "key Space", "type +", "type +",
            "type -",    "type -",    "key Esc",   "key Esc",   "type S",    "type s",    "type N", "type n"};
        const std::uint32_t k = c.below(18);
        if (k >= 16) return "type " + std::string(1, static_cast<char>('0' + c.below(10)));
        return kScreenLines[k];
    }
    const std::uint32_t r = c.below(100);
    if (r < 28) return answerLine();
    if (r < 35) return keyLineFor(static_cast<char>(33 + c.below(94)));
    if (r < 42) return keyLineFor(kMenuKeys[c.below(sizeof kMenuKeys - 1)]);
    if (r < 46) return std::string("type ") + kAccented[c.below(6)];
    if (r < 52) return "key Enter";
    if (r < 58) return "key Esc";
    if (r < 62) return "key Space";
    if (r < 64) return "key Backspace";
    if (r < 66) return std::string("key ") + kArrows[c.below(4)];
    if (r < 68) return std::string("key ") + kOtherKeys[c.below(9)];
    if (r < 80) return "key F" + std::to_string(1 + c.below(9));
    if (r < 82) {
        const std::string k = "F" + std::to_string(1 + c.below(9));
        std::string line = "key " + k;
        for (std::uint32_t n = 1 + c.below(5); n > 0; --n) line += " " + k;
        return line;
    }
    if (r < 84) {
        burstKey_ = "F" + std::to_string(1 + c.below(9));
        burstLeft_ = static_cast<int>(1 + c.below(6));
        return "key " + burstKey_;
    }
    if (r < 92) return waitLine(c);
    if (r < 97) {
        std::string text;
        for (std::uint32_t n = 2 + c.below(19); n > 0; --n) {
            const std::uint32_t k = c.below(40);
            text += k < 26 ? static_cast<char>('A' + k) : k < 36 ? static_cast<char>('0' + k - 26) : ' ';
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return "type " + (text.empty() ? std::string("X") : text);
    }
    return setLine();
}

}  // namespace

[[noreturn]] void runSoak(const SoakRun& run) {
    static std::unique_ptr<Soak> driver;
    static std::unique_ptr<SoakBackend> headless;
    static Lesson lesson;
    driver = std::make_unique<Soak>(run, lesson);
    soak = driver.get();
    headless = std::make_unique<SoakBackend>(run.startClock, [] { soak->inputPoint(); });
    driver->backend = headless.get();
    if (!run.picture.empty()) overridePicturePath(run.picture);
    setRandomSeed(run.programSeed);
    installBackend(headless.get());
    runProgram(lesson);
}
