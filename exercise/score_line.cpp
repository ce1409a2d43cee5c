#include "exercise/score_line.h"

void showScoreLine() {}
