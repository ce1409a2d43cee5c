/*
 * Carries pupils' records between the program and the page's JavaScript: entries go out and the
 * stored history comes in through the imported functions, while questions arrive at
 * tirlo_records_ask and go to the answerer startPageRecords stored.
 */
#include "services/browser/page_records.h"

#include <emscripten.h>

#include <cstdlib>

extern "C" {
// page_records_library.js
void tirlo_records_keep(const char* pupil, const char* session, const char* text);
void tirlo_records_start();
char* tirlo_records_given();
void tirlo_records_answered(int ok, const char* text);
char* tirlo_records_history();
}

namespace {

PageRecordsAnswerer answerer = nullptr;
void (*endHandler)() = nullptr;

}  // namespace

void pageKeepRecord(const std::string& pupil, const std::string& session, const std::string& text) {
    tirlo_records_keep(pupil.c_str(), session.c_str(), text.c_str());
}

bool pageRecordsHistory(std::string& entries) {
    char* kept = tirlo_records_history();
    // On null, entries keeps what the caller had in it.
    if (!kept) return false;
    entries = kept;
    std::free(kept);
    return true;
}

void startPageRecords(PageRecordsAnswerer answer, void (*atEnd)()) {
    answerer = answer;
    endHandler = atEnd;
    tirlo_records_start();
}

void pageRecordsEnd() {
    void (*handler)() = endHandler;
    // Cleared before the call, so a second end, even one from inside the handler, does not run it
    // again.
    endHandler = nullptr;
    if (handler) handler();
}

// The page asks; what it gives is taken with tirlo_records_given and the
// answer handed back with tirlo_records_answered. Called while the program
// waits, never while it runs.
extern "C" EMSCRIPTEN_KEEPALIVE void tirlo_records_ask(int question) {
    char* given = tirlo_records_given();
    const std::string text = given ? given : "";
    std::free(given);
    PageAnswer answer;
    // Without an answerer the default answer goes back: ok as 0 and an empty text.
    if (answerer) answer = answerer(static_cast<PageQuestion>(question), text);
    tirlo_records_answered(answer.ok ? 1 : 0, answer.text.c_str());
}
