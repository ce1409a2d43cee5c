// The five phases of a word.
#pragma once

void copyPhase();           // 1: "Copia (analisi)"
void reverseCopyPhase();    // 2: "Copia alla rovescia (altra analisi)"
void missingLetterPhase();  // 3: "Manca una lettera (sintesi facilitata)"
void selfDictationPhase();  // 4: "Autodettato (sintesi)"
void cashMachinePhase();    // 5: "BANCOMAT (sintesi2)"
