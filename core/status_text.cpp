#include "core/status_text.h"

#include "services/services.h"

void writeStatusText(int row, int column, const std::string& text) {
    const int cursorRowBefore = cursorRow();
    const int cursorColumnBefore = cursorColumn();
    locate(row, column);
    printLine(text);
    placeCursor(cursorRowBefore, cursorColumnBefore);
}
