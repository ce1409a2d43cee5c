#include "exercise/phases.h"

void copyPhase() {}
void reverseCopyPhase() {}
void missingLetterPhase() {}
void selfDictationPhase() {}
void cashMachinePhase() {}
