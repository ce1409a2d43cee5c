// The score line at the start of every word pass.
#pragma once

void showScoreLine();
