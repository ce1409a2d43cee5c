#include "core/key_wait.h"

#include "core/state.h"
#include "exercise/score_line.h"
#include "services/services.h"

void discardPendingKeys() {
    while (!readKey().empty()) {
    }
}

void sharedKeyWait() {
    if (restartMarkerSet()) return;
    float t0 = 0;
    if (runState.timingAnswer == 1) t0 = clockSeconds();
    runState.keyText.clear();
    for (;;) {
        if (restartMarkerSet()) return;
        if (readKey().empty()) break;
    }
    do {
        runState.keyText = readKey();
        if (restartMarkerSet()) return;
    } while (runState.keyText.empty());
    if (runState.timingAnswer == 1) {
        scoreTotals.elapsedSeconds = intPart(clockSeconds() - t0 + scoreTotals.elapsedSeconds);
        // On the exercise screen the total goes where the score line wrote
        // it: once the counters grow, row 22, column 30 falls inside them.
        if (currentMode() == VideoMode::Exercise)
            locateTimeTotal();
        else
            locate(22, 30);
        printNumber(scoreTotals.elapsedSeconds, true);
        runState.timingAnswer = 0;
    }
}
