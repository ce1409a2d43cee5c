#include "core/state.h"
#include "screens/screens.h"
#include "services/services.h"

YesNoAnswer yesNoPrompt(const Lesson& lesson) {
    for (;;) {
        // Any key ends the wait, a function key too; only S and N answer.
        // A key typed before the prompt began is taken as the answer.
        waitSeconds(0);
        const std::string k = readKey();
        if (lesson.run.restartMarker) return YesNoAnswer::RestartMarker;
        if (k == "s" || k == "S") return YesNoAnswer::Yes;
        if (k == "n" || k == "N") return YesNoAnswer::No;
    }
}
