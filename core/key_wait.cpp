#include "core/key_wait.h"

#include "core/state.h"
#include "services/services.h"

namespace {

void locateTimeTotal(const TimeTotalPlace& place) {
    // A counter row that exactly filled its row left the cursor at the end;
    // the total then went to the start of the next row.
    if (place.column > 40)
        locate(place.row + 1, 1);
    else
        locate(place.row, place.column);
}

}  // namespace

void markTimeTotal(Lesson& lesson) {
    lesson.timeTotal.row = cursorRow();
    lesson.timeTotal.column = cursorColumn();
}

void discardPendingKeys() {
    while (!readKey().empty()) {}
}

void sharedKeyWait(Lesson& lesson) {
    RunState& run = lesson.run;
    if (run.restartMarker) return;
    float t0 = 0;
    if (run.timingAnswer) t0 = clockSeconds();
    run.keyText.clear();
    for (;;) {
        if (run.restartMarker) return;
        if (readKey().empty()) break;
    }
    do {
        run.keyText = readKey();
        if (run.restartMarker) return;
    } while (run.keyText.empty());
    if (run.timingAnswer) {
        ScoreTotals& totals = lesson.totals;
        totals.elapsedSeconds = intPart(clockSeconds() - t0 + totals.elapsedSeconds);
        // On the exercise screen the total goes where the score line wrote
        // it: once the counters grow, row 22, column 30 falls inside them.
        if (currentMode() == VideoMode::Exercise)
            locateTimeTotal(lesson.timeTotal);
        else
            locate(kTimeTotalRow, kTimeTotalColumn);
        printNumber(totals.elapsedSeconds, true);
        run.timingAnswer = false;
    }
}

void upperCaseKeyText(Lesson& lesson) {
    for (char& c : lesson.run.keyText)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}
