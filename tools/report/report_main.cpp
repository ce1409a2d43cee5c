// tirlo-report: the teacher's report of the pupils' records.
//
//   tirlo-report [--records FILE|FOLDER]... [--pupil NAME] [--from DATE] [--to DATE]
//                [--html OUT.html] [--csv OUT.csv]      ("-": standard output)
//                [--csv-format italiano|standard]
//   tirlo-report [--records FILE|FOLDER]... --pupil NAME --family [--from DATE] [--to DATE] --html OUT.html
//   tirlo-report [--records FILE|FOLDER]... --pupils
//   tirlo-report [--records FILE|FOLDER]... [--pupil NAME] [--from DATE] [--to DATE] --sessions
//   tirlo-report [--records FILE|FOLDER]... --forget NAME
//   tirlo-report [--records FILE|FOLDER]... --forget-class CLASSFILE [--yes]
//   tirlo-report [--records FILE|FOLDER]... --forget-all [--yes]
//   tirlo-report [--records FILE|FOLDER]... --forget-session ID
//   tirlo-report [--records FILE|FOLDER]... --rename OLD NEW
//
// --forget-class and --forget-all ask first, on standard error, naming the
// pupils, and read the answer from standard input: only SI goes on (exit
// status 1 otherwise, nothing changed); --yes answers for a script.
// A pupil is named as the records spell them or in any spelling that folds
// alike ("anna" for "Anna"; records/names.h).
// Without --records the pupils' records of this machine are read; a folder
// gives every records file in it, one for each PC of a computer room. Errors
// give a message and exit status 2, and nothing is written. The reports are
// written as they are made, never held whole in memory, into files only
// their owner reads, as the records are.
#include <algorithm>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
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
    "  tirlo-report [--records FILE|CARTELLA]... [--pupil NOME] [--from AAAA-MM-GG] [--to AAAA-MM-GG]\n"
    "               [--html USCITA.html] [--csv USCITA.csv]   (- : standard output)\n"
    "               [--csv-format italiano|standard]\n"
    "  tirlo-report [--records FILE|CARTELLA]... --pupil NOME --family [--from AAAA-MM-GG] [--to AAAA-MM-GG]\n"
    "               --html USCITA.html\n"
    "  tirlo-report [--records FILE|CARTELLA]... --pupils\n"
    "  tirlo-report [--records FILE|CARTELLA]... [--pupil NOME] [--from AAAA-MM-GG] [--to AAAA-MM-GG] --sessions\n"
    "  tirlo-report [--records FILE|CARTELLA]... --forget NOME\n"
    "  tirlo-report [--records FILE|CARTELLA]... --forget-class FILE_DELLA_CLASSE [--yes]\n"
    "  tirlo-report [--records FILE|CARTELLA]... --forget-all [--yes]\n"
    "  tirlo-report [--records FILE|CARTELLA]... --forget-session ID\n"
    "  tirlo-report [--records FILE|CARTELLA]... --rename VECCHIO NUOVO\n";

int fail(const std::string& message) {
    std::cerr << "tirlo-report: " << message << "\n";
    return kFault;
}

// A report file: private to its owner, as the records it comes from.
constexpr int kReportModes = 0600;

class FileOutput : public records::Output {
  public:
    explicit FileOutput(WholeFileWriter& writer) : writer_(writer) {}
    void write(const char* bytes, std::size_t size) override { writer_.write(bytes, size); }

  private:
    WholeFileWriter& writer_;
};

class StandardOutput : public records::Output {
  public:
    void write(const char* bytes, std::size_t size) override {
        if (std::fwrite(bytes, 1, size, stdout) != size) failed = true;
    }
    bool failed = false;
};

// "-" is standard output; anything else is written whole or not at all,
// and a device or a pipe named is written in place, never replaced.
// `madeFile` tells whether a file of ours now stands at the path.
bool writeOut(const std::string& path, const std::function<bool(records::Output&, std::string&)>& make, bool& madeFile,
              std::string& error) {
    madeFile = false;
    if (path == "-") {
        StandardOutput out;
        if (!make(out, error)) return false;
        if (!out.failed && std::fflush(stdout) == 0) return true;
        error = "impossibile scrivere / cannot write the standard output";
        return false;
    }
    const bool regular = writesRegularFile(path);
    std::string reason;
    WholeFileWriter writer;
    if (!writer.open(path, &reason, kReportModes)) {
        error = "impossibile scrivere / cannot write " + path + ": " + reason;
        return false;
    }
    FileOutput out(writer);
    if (!make(out, error)) return false;
    if (!writer.finish(&reason)) {
        error = "impossibile scrivere / cannot write " + path + ": " + reason;
        return false;
    }
    madeFile = regular;
    return true;
}

// The largest class file taken, as the lesson takes it.
constexpr std::streamsize kLargestClassFile = 64 * 1024;

// The names of a class file, read as the lesson's --class reads it; false,
// with the message, when it cannot be read or is no class file.
bool readClassFile(const std::string& path, std::vector<std::string>& names, std::string& error) {
    const std::string cannot = "impossibile leggere il file della classe / cannot read the class file " + path + ": ";
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = cannot + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kLargestClassFile) {
        error = cannot + (S_ISREG(info.st_mode) ? "pi\xc3\xb9 di 64 KiB / larger than 64 KiB"
                                                : "non \xc3\xa8 un file / not a regular file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        error = cannot + std::strerror(errno);
        return false;
    }
    const records::ClassList list = records::parseClassFile(bytes.str());
    if (!list.ok) {
        error = path + ":";
        for (const records::Message& m : list.messages) error += "\n  " + m.italian + " / " + m.english;
        return false;
    }
    names = list.names;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    std::string pupil, from, to, html, csv, forget, forgetSession, renameFrom, renameTo, csvFormat = "italiano";
    std::string classFile;
    bool listPupils = false, listSessions = false, rename = false, forgetOne = false, family = false;
    bool forgetClass = false, forgetAll = false, yes = false;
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
            paths.push_back(file);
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
        } else if (option == "--csv-format") {
            ok = value(csvFormat);
        } else if (option == "--forget") {
            ok = value(forget);
        } else if (option == "--forget-session") {
            forgetOne = true;
            ok = value(forgetSession);
        } else if (option == "--rename") {
            rename = true;
            ok = value(renameFrom) && value(renameTo);
        } else if (option == "--forget-class") {
            forgetClass = true;
            ok = value(classFile);
        } else if (option == "--forget-all") {
            forgetAll = true;
        } else if (option == "--yes") {
            yes = true;
        } else if (option == "--family") {
            family = true;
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
    if (paths.empty()) paths.push_back(records::defaultRecordsPath());

    int actions = (listPupils ? 1 : 0) + (listSessions ? 1 : 0) + (!forget.empty() ? 1 : 0) + (forgetOne ? 1 : 0) +
                  (rename ? 1 : 0) + (!html.empty() || !csv.empty() ? 1 : 0) + (forgetClass ? 1 : 0) +
                  (forgetAll ? 1 : 0);
    if (actions != 1) {
        std::cerr << kUsage;
        return kFault;
    }
    if (yes && !forgetClass && !forgetAll)
        return fail(
            "--yes vale solo con --forget-class o --forget-all / --yes goes only with --forget-class or "
            "--forget-all");
    std::vector<std::string> classNames;
    if (forgetClass) {
        std::string why;
        if (!readClassFile(classFile, classNames, why)) return fail(why);
    }
    // The family's page is one pupil's alone, and a page only.
    if (family && (pupil.empty() || html.empty() || !csv.empty()))
        return fail(
            "--family vuole --pupil NOME e --html, senza --csv / --family needs --pupil NAME and --html, "
            "without --csv");
    if (html == "-" && csv == "-")
        return fail("--html e --csv non possono andare entrambi su - / --html and --csv cannot both go to -");
    for (const std::string* date : {&from, &to})
        if (!date->empty() && !records::isDate(*date))
            return fail("data non valida / bad date " + *date + " (AAAA-MM-GG / YYYY-MM-DD)");
    if (csvFormat != "italiano" && csvFormat != "standard")
        return fail("formato CSV sconosciuto / unknown CSV format " + csvFormat + " (italiano, standard)");
    if (!from.empty() && !to.empty() && from > to)
        return fail("--from " + from + " viene dopo / comes after --to " + to);

    // A folder gives every records file in it, one for each PC of a
    // computer room.
    std::string error;
    {
        std::vector<std::string> named = std::move(paths);
        paths.clear();
        if (!records::recordsFiles(named, paths, error)) return fail(error);
    }

    // Nothing is written over the records read, nor one output over the other.
    for (const auto& [output, other] : {std::pair{html, csv}, std::pair{csv, html}}) {
        const std::string refused = report_tool::refusedOutput(output, other, paths);
        if (!refused.empty()) return fail(refused);
    }

    auto files = std::make_unique<records::RecordsFiles>();
    if (!files->open(paths, error)) return fail(error);
    const records::Records starts = files->starts();

    // The pupil as the records spell them, whatever spelling was given.
    auto known = [&](const std::string& name, std::string& spelling) {
        spelling = records::spellingIn(starts.sessions, name);
        return !spelling.empty();
    };

    if (!forget.empty()) {
        std::string spelling;
        if (!known(forget, spelling)) return fail("alunno sconosciuto / unknown pupil " + forget);
        files.reset();  // its reading ends before the files are changed
        for (const std::string& file : paths) {
            int removed = records::forgetPupil(file, spelling, error);
            if (removed < 0) return fail(error);
            if (removed > 0)
                std::cout << file << ": " << records::counted(removed, "sessione", "sessioni") << " di " << spelling
                          << (removed == 1 ? " cancellata\n" : " cancellate\n");
        }
        return 0;
    }
    if (forgetClass || forgetAll) {
        const records::PupilsToForget chosen =
            forgetAll ? records::everyPupil(starts.sessions) : records::pupilsOfClass(starts.sessions, classNames);
        if (chosen.pupils.empty())
            return fail(forgetAll ? "nessun alunno nel registro / no pupil in the records"
                                  : "nessun alunno di " + classFile + " nel registro / no pupil of " + classFile +
                                        " in the records");
        if (!chosen.absent.empty()) {
            std::string names;
            for (const std::string& name : chosen.absent) names += (names.empty() ? "" : ", ") + name;
            std::cerr << "Nel registro non ci sono / not in the records: " << names << "\n";
        }
        if (!yes) {
            std::cerr << records::forgetQuestion(chosen.pupils) << ": " << std::flush;
            std::string answer;
            if (!std::getline(std::cin, answer) || !records::confirmsForget(answer)) {
                std::cerr << "\nNessun dato cancellato. / Nothing deleted.\n";
                return 1;
            }
        }
        files.reset();
        for (const std::string& file : paths) {
            int removed = records::forgetPupils(file, chosen.pupils, error);
            if (removed < 0) return fail(error);
            if (removed > 0)
                std::cout << file << ": " << records::counted(removed, "sessione", "sessioni")
                          << (removed == 1 ? " cancellata\n" : " cancellate\n");
        }
        std::string names;
        for (const std::string& name : chosen.pupils) names += (names.empty() ? "" : ", ") + name;
        std::cout << "Cancellati i dati di "
                  << records::counted(static_cast<long>(chosen.pupils.size()), "alunno", "alunni") << ": " << names
                  << ".\n";
        return 0;
    }
    if (forgetOne) {
        auto session = std::find_if(starts.sessions.begin(), starts.sessions.end(),
                                    [&](const records::SessionRow& s) { return s.id == forgetSession; });
        if (session == starts.sessions.end()) return fail("sessione sconosciuta / unknown session " + forgetSession);
        files.reset();
        for (const std::string& file : paths) {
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
        files.reset();
        for (const std::string& file : paths) {
            int renamed = records::renamePupil(file, old, spelling, error);
            if (renamed < 0) return fail(error);
            if (renamed > 0)
                std::cout << file << ": " << records::counted(renamed, "sessione", "sessioni") << " di " << old
                          << " ora di " << spelling << "\n";
        }
        return 0;
    }
    if (listPupils) {
        std::cout << "alunno\tsessioni\tultima sessione\n";
        for (const records::PupilSummary& summary : records::pupilSummaries(starts))
            std::cout << summary.pupil << "\t" << summary.sessions << "\t" << summary.last.substr(0, 10) << "\n";
        return 0;
    }

    std::string chosenPupil;
    if (!pupil.empty() && !known(pupil, chosenPupil)) return fail("alunno sconosciuto / unknown pupil " + pupil);
    files->select(chosenPupil, from, to);
    if (listSessions) {
        std::cout << "sessione\talunno\tinizio\tfine\tparole\n";
        const bool read = files->forEach(
            [](const records::SessionRow& s) {
                const auto words =
                    std::count_if(s.words.begin(), s.words.end(), [](const records::WordRow& w) { return w.finished; });
                std::cout << s.id << "\t" << s.pupil << "\t" << s.started << "\t" << (s.ended.empty() ? "-" : s.ended)
                          << "\t" << words << "\n";
            },
            error);
        return read ? 0 : fail(error);
    }
    const records::ReportScope scope{from, to, records::madeNow()};
    const records::CsvFormat format =
        csvFormat == "standard" ? records::CsvFormat::Standard : records::CsvFormat::Italian;
    bool pageMade = false, tableMade = false;
    auto page = [&](records::Output& out, std::string& why) {
        return family ? records::writeFamilyReport(*files, scope, out, why)
                      : records::writeHtmlReport(*files, scope, out, why);
    };
    auto table = [&](records::Output& out, std::string& why) {
        return records::writeCsvReport(*files, format, out, why);
    };
    if (!html.empty() && !writeOut(html, page, pageMade, error)) return fail(error);
    if (!csv.empty() && !writeOut(csv, table, tableMade, error)) {
        // Nothing written: the page made a moment ago goes too.
        if (pageMade) std::remove(html.c_str());
        return fail(error);
    }
    return 0;
}
