// Numbers and texts as a replay script writes them and the replay tool
// prints them: the backend's logs, the state fields and the soak all write
// them alike.
#pragma once

#include <string>

// A single-precision number as the shortest decimal that reads back as the
// same value ("12", "121.5", "10.416667").
std::string formatNumber(float value);
// A control byte as a script writes it: \xNN.
std::string hexEscape(unsigned char byte);
// A text as a script writes it and `state` prints it: in double quotes, the
// zero byte as \0, other control bytes as \xNN, a quote and a backslash
// escaped, the rest as UTF-8.
std::string quoteText(const std::string& bytes);
// The same for a text that is UTF-8 already (what the voice says): only
// the zero byte, the control bytes, the quote and the backslash change.
std::string quoteUtf8Text(const std::string& utf8);
