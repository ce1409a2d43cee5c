#include "music/end_of_word.h"

#include "core/state.h"
#include "services/services.h"

void endOfWordStep() {
    if (restartMarkerSet()) return;
    waitSeconds(2);
    runState.restartMarker = kDacapo;
}
