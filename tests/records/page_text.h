// What a reader sees of the report's pages, for the tests that read them as
// the teacher does: the text without its markup, a pupil's part of the
// teacher's page, and the cells of a table as shown.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace records_test {

// Text as a reader sees it: no tags (each one a blank, so that two cells
// do not run together), the escaped characters read back, blanks as one.
inline std::string visibleText(const std::string& html) {
    std::string text;
    bool tag = false;
    for (char c : html) {
        if (c == '<') tag = true;
        if (!tag) text += c;
        if (c == '>') tag = false, text += ' ';
    }
    for (const auto& entity : {std::make_pair("&lt;", "<"), std::make_pair("&gt;", ">"), std::make_pair("&quot;", "\""),
                               std::make_pair("&#39;", "'"), std::make_pair("&amp;", "&")})
        for (std::size_t at = 0; (at = text.find(entity.first, at)) != std::string::npos; at += 1)
            text.replace(at, std::strlen(entity.first), entity.second);
    // A blank that may not break is a blank all the same.
    for (std::size_t at = 0; (at = text.find("\xc2\xa0", at)) != std::string::npos;) text.replace(at, 2, " ");
    std::string joined;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank || (!joined.empty() && joined.back() != ' ')) joined += blank ? ' ' : c;
    }
    while (!joined.empty() && joined.back() == ' ') joined.pop_back();
    return joined;
}

// A pupil's part of the teacher's page.
inline std::string sectionOf(const std::string& html, const std::string& pupil) {
    const std::size_t at = html.find("<section class=\"alunno\" data-pupil=\"" + pupil + "\"");
    if (at == std::string::npos) return "";
    return html.substr(at, html.find("</section>", at) - at);
}

using Rows = std::vector<std::vector<std::string>>;

// The cells of the first table after `heading`, header cells and data
// cells alike, a row each, as seen.
inline Rows rowsAfter(const std::string& html, const std::string& heading) {
    Rows rows;
    std::size_t at = html.find(heading);
    if (at == std::string::npos) return rows;
    at = html.find("<table", at);
    const std::size_t end = html.find("</table>", at);
    for (std::size_t row; (row = html.find("<tr", at)) < end; at = row + 1) {
        const std::size_t rowEnd = html.find("</tr>", row);
        rows.emplace_back();
        for (std::size_t cell = html.find("<t", row + 3); cell < rowEnd; cell = html.find("<t", cell + 1)) {
            const char after = html[cell + 3];
            const bool isCell = html.compare(cell, 2, "<t") == 0 && (html[cell + 2] == 'd' || html[cell + 2] == 'h') &&
                                (after == '>' || after == ' ');
            if (!isCell) continue;
            const std::size_t from = html.find('>', cell) + 1;
            const std::size_t to = html.find("</t", from);
            rows.back().push_back(visibleText(html.substr(from, to - from)));
        }
    }
    return rows;
}

}  // namespace records_test
