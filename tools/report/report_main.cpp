// tirlo-report: the teacher's report of the pupils' records.
//
//   tirlo-report [--records FILE]... [--pupil NAME] [--from DATE] [--to DATE]
//                [--html OUT.html] [--csv OUT.csv]      ("-": standard output)
//   tirlo-report [--records FILE]... --pupils
//   tirlo-report [--records FILE]... [--pupil NAME] [--from DATE] [--to DATE] --sessions
//   tirlo-report [--records FILE]... --forget NAME
//   tirlo-report [--records FILE]... --forget-session ID
//   tirlo-report [--records FILE]... --rename OLD NEW
//
// A pupil is named as the records spell them or in any spelling that folds
// alike ("anna" for "Anna"; records/names.h).
// Without --records the pupils' records of this machine are read. Errors
// give a message and exit status 2, and nothing is written.
#include <algorithm>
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
#include "records/names.h"
#include "records/store.h"
#include "services/whole_file.h"
#include "tools/report/report_outputs.h"

namespace {

constexpr int kFault = 2;

const char* const kUsage =
    "Uso / usage:\n"
    "  tirlo-report [--records FILE]... [--pupil NOME] [--from AAAA-MM-GG] [--to AAAA-MM-GG]\n"
    "               [--html USCITA.html] [--csv USCITA.csv]   (- : standard output)\n"
    "  tirlo-report [--records FILE]... --pupils\n"
    "  tirlo-report [--records FILE]... [--pupil NOME] [--from AAAA-MM-GG] [--to AAAA-MM-GG] --sessions\n"
    "  tirlo-report [--records FILE]... --forget NOME\n"
    "  tirlo-report [--records FILE]... --forget-session ID\n"
    "  tirlo-report [--records FILE]... --rename VECCHIO NUOVO\n";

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
    std::string pupil, from, to, html, csv, forget, forgetSession, renameFrom, renameTo;
    bool listPupils = false, listSessions = false, rename = false, forgetOne = false;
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
        } else if (option == "--forget-session") {
            forgetOne = true;
            ok = value(forgetSession);
        } else if (option == "--rename") {
            rename = true;
            ok = value(renameFrom) && value(renameTo);
        } else if (option == "--pupils") {
            listPupils = true;
        } else if (option == "--sessions") {
            listSessions = true;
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

    int actions = (listPupils ? 1 : 0) + (listSessions ? 1 : 0) + (!forget.empty() ? 1 : 0) + (forgetOne ? 1 : 0) +
                  (rename ? 1 : 0) + (!html.empty() || !csv.empty() ? 1 : 0);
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

    // Nothing is written over the records read, nor one output over the other.
    for (const auto& [output, other] : {std::pair{html, csv}, std::pair{csv, html}}) {
        const std::string refused = report_tool::refusedOutput(output, other, files);
        if (!refused.empty()) return fail(refused);
    }

    records::Records all;
    std::string error;
    if (!records::loadRecords(files, all, error)) return fail(error);

    // The pupil as the records spell them, whatever spelling was given.
    auto known = [&](const std::string& name, std::string& spelling) {
        spelling = records::spellingIn(all.sessions, name);
        return !spelling.empty();
    };
    if (!forget.empty()) {
        std::string spelling;
        if (!known(forget, spelling)) return fail("alunno sconosciuto / unknown pupil " + forget);
        for (const std::string& file : files) {
            int removed = records::forgetPupil(file, spelling, error);
            if (removed < 0) return fail(error);
            if (removed > 0) std::cout << file << ": " << removed << " sessioni di " << spelling << " cancellate\n";
        }
        return 0;
    }
    if (forgetOne) {
        auto session = std::find_if(all.sessions.begin(), all.sessions.end(),
                                    [&](const records::SessionRow& s) { return s.id == forgetSession; });
        if (session == all.sessions.end()) return fail("sessione sconosciuta / unknown session " + forgetSession);
        for (const std::string& file : files) {
            int removed = records::forgetSession(file, forgetSession, error);
            if (removed < 0) return fail(error);
            if (removed > 0)
                std::cout << file << ": sessione " << forgetSession << " di " << session->pupil << " cancellata\n";
        }
        return 0;
    }
    if (rename) {
        std::string old;
        if (!known(renameFrom, old)) return fail("alunno sconosciuto / unknown pupil " + renameFrom);
        const records::NameCheck check = records::checkPupilName(renameTo);
        if (!check.ok)
            return fail("nome non valido / bad name " + renameTo + ": " + check.message.italian + " / " +
                        check.message.english);
        // Into another pupil's name: the two are merged under the spelling
        // that pupil already has.
        std::string spelling = check.name, other;
        if (known(spelling, other) && records::foldedName(other) != records::foldedName(old)) spelling = other;
        if (spelling == old) return fail(old + " si chiama gi\xc3\xa0 cos\xc3\xac / is already named " + renameTo);
        for (const std::string& file : files) {
            int renamed = records::renamePupil(file, old, spelling, error);
            if (renamed < 0) return fail(error);
            if (renamed > 0)
                std::cout << file << ": " << renamed << " sessioni di " << old << " ora di " << spelling << "\n";
        }
        return 0;
    }
    if (listPupils) {
        std::cout << "alunno\tsessioni\tultima sessione\n";
        for (const records::PupilSummary& summary : records::pupilSummaries(all))
            std::cout << summary.pupil << "\t" << summary.sessions << "\t" << summary.last.substr(0, 10) << "\n";
        return 0;
    }

    std::string chosenPupil;
    if (!pupil.empty() && !known(pupil, chosenPupil)) return fail("alunno sconosciuto / unknown pupil " + pupil);
    if (listSessions) {
        std::cout << "sessione\talunno\tinizio\tfine\tparole\n";
        for (const records::SessionRow& s : records::selectSessions(all, chosenPupil, from, to).sessions) {
            const auto words =
                std::count_if(s.words.begin(), s.words.end(), [](const records::WordRow& w) { return w.finished; });
            std::cout << s.id << "\t" << s.pupil << "\t" << s.started << "\t" << (s.ended.empty() ? "-" : s.ended)
                      << "\t" << words << "\n";
        }
        return 0;
    }
    records::Records chosen = records::selectSessions(all, chosenPupil, from, to);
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
