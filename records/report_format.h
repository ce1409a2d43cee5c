// The pieces of text every part of the teacher's report writes the same
// way: dates, figures with their decimal comma, the names of word lists,
// types and phases, and the bits of HTML both pages are built of. The ones
// callers outside the report use (htmlEscape, csvCell, counted, withAccents,
// typeTitle) are declared in records/report.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "records/report.h"

namespace records {

// The built-in list as the records keep its name, and as the report and
// the table name it: the words the page and the guides call "le parole di
// Tirlo".
extern const char* const kBuiltInList;
extern const char* const kBuiltInListShown;

// "31/12/2026 15:04" of a time stamp, as it was on the pupil's clock.
std::string shownDate(const std::string& stamp);

// "31/12/2026" of a date or a time stamp.
std::string shownDay(const std::string& stamp);

// "dal 02/11/2026 al 09/11/2026", "il 02/11/2026".
std::string periodShown(const std::string& from, const std::string& to);

// A figure with a decimal point, as the data attributes and the standard
// table hold it.
std::string number(double value, int decimals);

// A figure as the page and the Italian table show it: decimal comma.
std::string shown(double value, int decimals);

// A key as the pages show it: the blank as a visible sign, "␣", any
// other as the records keep it.
std::string visibleKey(const std::string& key);

bool isBuiltIn(const SessionRow& session);

// A word list as the report names it.
std::string listShown(const std::string& name);

// The title of a type as a session knew it. A session of a teacher's list
// recorded before the records kept its titles has none: the type's number.
std::string sessionTypeTitle(const SessionRow& session, int type);

// "34" as "3-4", "12345" as "1-5", "3" as "solo 3", "1245" as "1-2, 4-5":
// text that no spreadsheet takes for a number or a date.
std::string phasesShown(const std::string& phases);

// ---- HTML both pages are built of ----

// A data- attribute with its leading blank: ` data-name="value"`.
std::string attribute(const char* name, const std::string& value);

// A table's start up to its body: each column's heading, and whether it
// holds numbers (set to the right).
std::string tableHead(const std::vector<std::pair<const char*, bool>>& columns);

// A cell of text, and one of a figure.
std::string cell(const std::string& text);
std::string numberCell(const std::string& text);

}  // namespace records
