// The score line at the start of every word pass: new colours, the frames
// of the exercise screen, the header, the counters and the word circles.
#pragma once

void showScoreLine();

// Puts the cursor where the score line wrote the time total, so that the
// shared key wait can write the new total over it.
void locateTimeTotal();
