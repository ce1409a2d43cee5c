// The five phases of a word.
#pragma once

struct Lesson;

void copyPhase(Lesson& lesson);           // 1: "Copia (analisi)"
void reverseCopyPhase(Lesson& lesson);    // 2: "Copia alla rovescia (altra analisi)"
void missingLetterPhase(Lesson& lesson);  // 3: "Manca una lettera (sintesi facilitata)"
void selfDictationPhase(Lesson& lesson);  // 4: "Autodettato (sintesi)"
void cashMachinePhase(Lesson& lesson);    // 5: "BANCOMAT (sintesi2)"
