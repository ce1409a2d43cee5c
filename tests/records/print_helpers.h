// What the print tests share: the tools they need, the report printed to PDF
// as a browser prints it (headless Chromium), poppler's tools read, the
// pages left as PNG files to look at, and the phrases the records hold.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/records/records_helpers.h"

namespace records_test {

inline bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// What a command writes on its standard output.
inline std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The page printed to a PDF file, with a browser profile of its own in the
// folder; the caller checks the PDF is there.
inline void printToPdf(const TempFolder& folder, const std::string& html, const std::string& pdf) {
    const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
    std::system(("chromium --headless --disable-gpu" + sandbox + " --no-pdf-header-footer --user-data-dir='" +
                 folder.path() + "/profilo' --print-to-pdf='" + pdf + "' 'file://" + html + "' >/dev/null 2>&1")
                    .c_str());
}

// The number of pages pdfinfo gives.
inline int pagesOf(const std::string& info) {
    int pages = 0;
    std::sscanf(info.substr(info.find("Pages:")).c_str(), "Pages: %d", &pages);
    return pages;
}

// The pages as PNG files named prefix-N.png in the folder, emptied first
// when fresh.
inline void keepPages(const std::string& pdf, const std::string& folder, const std::string& prefix, bool fresh) {
    std::system(((fresh ? "rm -rf '" + folder + "' && " : std::string()) + "mkdir -p '" + folder +
                 "' && pdftoppm -png -r 60 '" + pdf + "' '" + folder + "/" + prefix + "'")
                    .c_str());
}

inline const char* const kPhrases[] = {"IL GATTO E IL TOPO",
                                       "CITTA'",
                                       "LA BICICLETTA DELLA NONNA",
                                       "PERCHE'",
                                       "CHI VA PIANO VA SANO E VA LONTANO",
                                       "L'ALBERO",
                                       "SCIARPA",
                                       "ACQUA CHIARA",
                                       "FAZZOLETTO",
                                       "QUI NON C'E'"};

}  // namespace records_test
