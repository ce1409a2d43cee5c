#include "core/state.h"
#include "screens/screens.h"
#include "services/services.h"

int yesNoPrompt() {
    for (;;) {
        // Any key ends the wait, a function key too; only S and N answer.
        // A key typed before the prompt began is taken as the answer.
        waitSeconds(0);
        const std::string k = readKey();
        if (restartMarkerSet()) return 0;
        if (k == "s" || k == "S") return 1;
        if (k == "n" || k == "N") return 2;
    }
}
