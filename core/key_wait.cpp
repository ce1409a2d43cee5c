#include "core/key_wait.h"

#include "core/state.h"
#include "services/services.h"

namespace {

// Where the score line wrote the time total last.
int timeTotalRow = kTimeTotalRow;
int timeTotalColumn = kTimeTotalColumn;

void locateTimeTotal() {
    // A counter row that exactly filled its row left the cursor at the end;
    // the total then went to the start of the next row.
    if (timeTotalColumn > 40)
        locate(timeTotalRow + 1, 1);
    else
        locate(timeTotalRow, timeTotalColumn);
}

}  // namespace

void markTimeTotal() {
    timeTotalRow = cursorRow();
    timeTotalColumn = cursorColumn();
}

void discardPendingKeys() {
    while (!readKey().empty()) {}
}

void sharedKeyWait() {
    if (runState.restartMarker) return;
    float t0 = 0;
    if (runState.timingAnswer) t0 = clockSeconds();
    runState.keyText.clear();
    for (;;) {
        if (runState.restartMarker) return;
        if (readKey().empty()) break;
    }
    do {
        runState.keyText = readKey();
        if (runState.restartMarker) return;
    } while (runState.keyText.empty());
    if (runState.timingAnswer) {
        scoreTotals.elapsedSeconds = intPart(clockSeconds() - t0 + scoreTotals.elapsedSeconds);
        // On the exercise screen the total goes where the score line wrote
        // it: once the counters grow, row 22, column 30 falls inside them.
        if (currentMode() == VideoMode::Exercise)
            locateTimeTotal();
        else
            locate(kTimeTotalRow, kTimeTotalColumn);
        printNumber(scoreTotals.elapsedSeconds, true);
        runState.timingAnswer = false;
    }
}

void upperCaseKeyText() {
    for (char& c : runState.keyText)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}
