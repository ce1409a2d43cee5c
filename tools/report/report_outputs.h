// What tirlo-report may write over: never the records it reads.
#pragma once

#include <string>
#include <vector>

namespace report_tool {

// Why `output` must not be written, or "" when it may. Refused: a file that
// is one of the records files read, or one SQLite keeps beside one (its
// journal or write-ahead log); the same file as `otherOutput`; and any
// file that is itself records, an SQLite file or an export. Files are
// compared as themselves, through links and other names for them, whether
// they exist yet or not. "-" is standard output and always allowed.
std::string refusedOutput(const std::string& output, const std::string& otherOutput,
                          const std::vector<std::string>& inputs);

}  // namespace report_tool
