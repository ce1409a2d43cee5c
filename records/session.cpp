// What a session holds as text: its time stamps, its id, the fingerprint
// of a word list and the settings at start.
#include "records/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace records {

// Turns a session's values into text and reads time stamps back. The current local time goes
// through one strftime helper, then gains a colon in its offset; the parser takes such a stamp
// back to UTC seconds. No function keeps state between calls.
std::string localNow(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string localTimestamp() {
    // %z writes the offset as "+0100"; the records keep it as "+01:00".
    std::string stamp = localNow("%Y-%m-%dT%H:%M:%S%z");
    return stamp.insert(stamp.size() - 2, ":");
}

long long epochOf(const std::string& stamp) {
    int y, mo, d, h, mi, s, oh = 0, om = 0;
    char sign = '+';
    // Six fields are enough: a stamp with no offset, or one ending in "Z", leaves oh and om at 0
    // and counts as UTC.
    if (std::sscanf(stamp.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om) < 6)
        return -1;
    std::tm fields{};
    fields.tm_year = y - 1900;
    fields.tm_mon = mo - 1;
    fields.tm_mday = d;
    fields.tm_hour = h;
    fields.tm_min = mi;
    fields.tm_sec = s;
    long long offset = (oh * 60 + om) * 60LL;
    // timegm reads the fields as UTC, so an offset ahead of UTC is subtracted: 15:04:05+01:00
    // gives 14:04:05 UTC.
    return static_cast<long long>(timegm(&fields)) - (sign == '-' ? -offset : offset);
}

std::string randomSessionId() {
    std::random_device device;
    std::string id;
    const char* digits = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        unsigned value = device();
        // Eight digits come from each draw, lowest four bits first, so four draws make 32.
        for (int d = 0; d < 8; ++d, value >>= 4) id += digits[value & 15];
    }
    return id;
}

std::string hashText(std::uint64_t hash) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string describeSettings(const ExerciseSettings& s) {
    // lround goes to the nearest whole number, halves away from zero: 2.5 prints as 3.
    auto whole = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    return "fasi " + whole(phaseNumber(s.firstPhase)) + "-" + whole(phaseNumber(s.lastPhase)) + ", parole " +
           whole(s.firstWord) + "-" + whole(s.lastWord) + ", tipo " + whole(s.typeFirstWord) + "-" +
           whole(s.typeLastWord) + ", suono " + whole(s.soundOn) + ", melodia " + whole(s.melodyIndex) + ", colore " +
           whole(s.drawColour);
}

}  // namespace records
