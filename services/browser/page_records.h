// The pupils' records in the browser pages: kept in the browser's own
// store (IndexedDB) on this device, never sent anywhere. The page's
// "Registro" control (records.js) reads them back, asks the program for the
// teacher's report, the export and the check of a class file, and forgets a
// pupil.
//
// The page stores text entries, each of one pupil's session; what they say
// is the program's business.
#pragma once

#include <string>

// Keeps one entry. The page writes it at once, in a transaction of its own.
void pageKeepRecord(const std::string& pupil, const std::string& session, const std::string& text);

// The entries the store held when the page started (read then for the
// review lesson, ?review=on), joined as the page's questions are given
// them; false when the page could not read its store.
bool pageRecordsHistory(std::string& entries);

// The page's questions: the stored entries (joined) or a class file's text
// in, the answer out. FamilyReport is given the pupil's name on a line of
// its own before the entries; ForgetClass and ForgetAll the entries, and
// they answer the question to ask, then each spelling whose entries go,
// one a line; ConfirmForget is given what the teacher typed, and is ok
// only for SI.
enum class PageQuestion {
    HtmlReport = 1,
    CsvReport = 2,
    Export = 3,
    ClassFile = 4,
    FamilyReport = 5,
    ForgetClass = 6,
    ForgetAll = 7,
    ConfirmForget = 8,
};

struct PageAnswer {
    bool ok = false;
    std::string text;  // what was asked for, or the message
};
using PageRecordsAnswerer = PageAnswer (*)(PageQuestion question, const std::string& given);

// Shows the page's "Registro" control and answers its questions with
// `answer`. `atEnd` runs as the program ends, before the page shows its end.
void startPageRecords(PageRecordsAnswerer answer, void (*atEnd)());

// Called by the backend as the program ends.
void pageRecordsEnd();
