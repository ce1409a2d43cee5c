// The short texts F7 and F8 write over whatever is on the screen.
#pragma once

#include <string>

// locate(row, column) and printLine(text), then the text cursor goes back
// where it was, so that a text the key interrupted goes on in its place.
// On the 40 columns of the exercise screen a long text starts on row 24 and
// scrolls the picture up, as any text would.
void writeStatusText(int row, int column, const std::string& text);
