// tirlo-report: the teacher's report of the pupils' records.
//
//   tirlo-report [--records FILE|FOLDER]... [--pupil NAME] [--from DATE] [--to DATE]
//                [--html OUT.html] [--csv OUT.csv]      ("-": standard output)
//   tirlo-report [--records FILE|FOLDER]... --pupils
//   tirlo-report [--records FILE|FOLDER]... --forget NAME
//
// Without --records the pupils' records of this machine are read; a folder
// gives every records file in it, one for each PC of a computer room. Errors
// give a message and exit status 2, and nothing is written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "records/files.h"
#include "records/store.h"
#include "services/whole_file.h"
#include "tools/report/report_outputs.h"

namespace {

constexpr int kFault = 2;

const char* const kUsage =
    "Uso / usage:\n"
    "  tirlo-report [--records FILE|CARTELLA]... [--pupil NOME] [--from AAAA-MM-GG] [--to AAAA-MM-GG]\n"
    "               [--html USCITA.html] [--csv USCITA.csv]   (- : standard output)\n"
    "  tirlo-report [--records FILE|CARTELLA]... --pupils\n"
    "  tirlo-report [--records FILE|CARTELLA]... --forget NOME\n";

int fail(const std::string& message) {
    std::cerr << "tirlo-report: " << message << "\n";
    return kFault;
}

// "-" is standard output; anything else is written whole or not at all,
// and a device or a pipe named is written in place, never replaced.
// `madeFile` tells whether a file of ours now stands at the path.
bool writeOut(const std::string& path, const std::string& content, bool& madeFile, std::string& error) {
    madeFile = false;
    if (path == "-") {
        std::cout << content << std::flush;
        if (std::cout) return true;
        error = "impossibile scrivere / cannot write the standard output";
        return false;
    }
    const bool regular = writesRegularFile(path);
    std::string reason;
    if (!writeWholeFile(path, content.data(), content.size(), &reason)) {
        error = "impossibile scrivere / cannot write " + path + ": " + reason;
        return false;
    }
    madeFile = regular;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string pupil, from, to, html, csv, forget;
    bool listPupils = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string file;
        bool ok = true;
        if (option == "--records") {
            ok = value(file);
            files.push_back(file);
        } else if (option == "--pupil") {
            ok = value(pupil);
        } else if (option == "--from") {
            ok = value(from);
        } else if (option == "--to") {
            ok = value(to);
        } else if (option == "--html") {
            ok = value(html);
        } else if (option == "--csv") {
            ok = value(csv);
        } else if (option == "--forget") {
            ok = value(forget);
        } else if (option == "--pupils") {
            listPupils = true;
        } else if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "tirlo-report: opzione sconosciuta / unknown option " << option << "\n" << kUsage;
            return kFault;
        }
        if (!ok) return fail("manca il valore di / missing the value of " + option);
    }
    if (files.empty()) files.push_back(records::defaultRecordsPath());

    int actions = (listPupils ? 1 : 0) + (!forget.empty() ? 1 : 0) + (!html.empty() || !csv.empty() ? 1 : 0);
    if (actions != 1) {
        std::cerr << kUsage;
        return kFault;
    }
    if (html == "-" && csv == "-")
        return fail("--html e --csv non possono andare entrambi su - / --html and --csv cannot both go to -");
    for (const std::string* date : {&from, &to})
        if (!date->empty() && !records::isDate(*date))
            return fail("data non valida / bad date " + *date + " (AAAA-MM-GG / YYYY-MM-DD)");
    if (!from.empty() && !to.empty() && from > to)
        return fail("--from " + from + " viene dopo / comes after --to " + to);

    std::string error;
    {
        std::vector<std::string> named = std::move(files);
        files.clear();
        if (!records::recordsFiles(named, files, error)) return fail(error);
    }

    // Nothing is written over the records read, nor one output over the other.
    for (const auto& [output, other] : {std::pair{html, csv}, std::pair{csv, html}}) {
        const std::string refused = report_tool::refusedOutput(output, other, files);
        if (!refused.empty()) return fail(refused);
    }

    records::Records all;
    if (!records::loadRecords(files, all, error)) return fail(error);

    if (!forget.empty()) {
        if (records::selectSessions(all, forget, "", "").sessions.empty())
            return fail("alunno sconosciuto / unknown pupil " + forget);
        for (const std::string& file : files) {
            int removed = records::forgetPupil(file, forget, error);
            if (removed < 0) return fail(error);
            if (removed > 0) std::cout << file << ": " << removed << " sessioni di " << forget << " cancellate\n";
        }
        return 0;
    }
    if (listPupils) {
        std::cout << "alunno\tsessioni\tultima sessione\n";
        for (const records::PupilSummary& summary : records::pupilSummaries(all))
            std::cout << summary.pupil << "\t" << summary.sessions << "\t" << summary.last.substr(0, 10) << "\n";
        return 0;
    }

    if (!pupil.empty() && records::selectSessions(all, pupil, "", "").sessions.empty())
        return fail("alunno sconosciuto / unknown pupil " + pupil);
    records::Records chosen = records::selectSessions(all, pupil, from, to);
    bool pageMade = false, tableMade = false;
    if (!html.empty() && !writeOut(html, records::htmlReport(chosen, records::madeNow()), pageMade, error))
        return fail(error);
    if (!csv.empty() && !writeOut(csv, records::csvReport(chosen), tableMade, error)) {
        // Nothing written: the page made a moment ago goes too.
        if (pageMade) std::remove(html.c_str());
        return fail(error);
    }
    return 0;
}
