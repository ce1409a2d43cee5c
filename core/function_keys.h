// The function-key table: each key bound to its handler and enabled.
#pragma once

void bindFunctionKeys();

// The handlers of F1, F8 and F9 (F7 is soundSwitch, F10 the farewell).
void informationKey();
void melodyKey();
void drawColourKey();

// From the farewell on the function keys are ordinary keys: each ends the
// farewell's wait like any other key, none opens a screen any more.
void releaseFunctionKeys();
