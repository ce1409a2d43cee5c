/*
 * Turns numbers and byte strings into script text; both quoting functions share one escaping loop
 * and differ only in how they write an unescaped byte.
 */
#include "services/script_text.h"

#include <charconv>
#include <cstdio>

#include "services/cp437.h"

std::string formatNumber(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so result.ptr marks the end.
    std::string text(buffer, result.ptr);
    // Only negative zero loses its sign; -0.5 keeps it.
    if (text == "-0") text = "0";
    return text;
}

std::string hexEscape(unsigned char b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    return hex;
}

namespace {

// A text in double quotes, the zero byte, the control bytes, the quote and
// the backslash escaped, every other byte as `plain` writes it.
template <typename Plain>
std::string quoted(const std::string& bytes, Plain plain) {
    std::string out = "\"";
    // Unsigned, since where char is signed a byte from 128 up would be negative and pass for a
    // control byte.
    for (unsigned char b : bytes) {
        if (b == 0) {
            out += "\\0";
        } else if (b < 32) {
            out += hexEscape(b);
        } else if (b == '"') {
            out += "\\\"";
        } else if (b == '\\') {
            out += "\\\\";
        } else {
            plain(out, b);
        }
    }
    return out + "\"";
}

}  // namespace

std::string quoteText(const std::string& bytes) {
    return quoted(bytes, [](std::string& out, unsigned char b) { out += utf8Of(cp437ToUnicode(b)); });
}

std::string quoteUtf8Text(const std::string& utf8) {
    // Each byte of a multi-byte UTF-8 character is 128 or more, so none is escaped and the
    // character stays whole.
    return quoted(utf8, [](std::string& out, unsigned char b) { out += static_cast<char>(b); });
}
