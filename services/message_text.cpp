// Control bytes of a word made visible for a message.
#include "services/message_text.h"

#include <cstdio>

std::string shownInMessage(const std::string& word) {
    std::string out;
    for (unsigned char b : word) {
        if (b < 32 || b == 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}
