// tirlo-report: the teacher's report of the pupils' records.
//
//   tirlo-report [--records FILE]... [--pupil NAME] [--from DATE] [--to DATE]
//                [--html OUT.html] [--csv OUT.csv]      ("-": standard output)
//                [--csv-format italiano|standard]
//   tirlo-report [--records FILE]... --pupils
//   tirlo-report [--records FILE]... --forget NAME
//
// Without --records the pupils' records of this machine are read. Errors
// give a message and exit status 2, and nothing is written. The reports are
// written as they are made, never held whole in memory, into files only
// their owner reads, as the records are.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "records/files.h"
#include "records/store.h"
#include "services/whole_file.h"

namespace {

constexpr int kFault = 2;

const char* const kUsage =
    "Uso / usage:\n"
    "  tirlo-report [--records FILE]... [--pupil NOME] [--from AAAA-MM-GG] [--to AAAA-MM-GG]\n"
    "               [--html USCITA.html] [--csv USCITA.csv]   (- : standard output)\n"
    "               [--csv-format italiano|standard]\n"
    "  tirlo-report [--records FILE]... --pupils\n"
    "  tirlo-report [--records FILE]... --forget NOME\n";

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    std::string pupil, from, to, html, csv, forget, csvFormat = "italiano";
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
    if (paths.empty()) paths.push_back(records::defaultRecordsPath());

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
    if (csvFormat != "italiano" && csvFormat != "standard")
        return fail("formato CSV sconosciuto / unknown CSV format " + csvFormat + " (italiano, standard)");
    if (!from.empty() && !to.empty() && from > to)
        return fail("--from " + from + " viene dopo / comes after --to " + to);

    std::string error;
    auto files = std::make_unique<records::RecordsFiles>();
    if (!files->open(paths, error)) return fail(error);

    if (!forget.empty()) {
        if (records::selectSessions(files->starts(), forget, "", "").sessions.empty())
            return fail("alunno sconosciuto / unknown pupil " + forget);
        files.reset();  // its reading ends before the files are changed
        for (const std::string& file : paths) {
            int removed = records::forgetPupil(file, forget, error);
            if (removed < 0) return fail(error);
            if (removed > 0)
                std::cout << file << ": " << records::counted(removed, "sessione", "sessioni") << " di " << forget
                          << (removed == 1 ? " cancellata\n" : " cancellate\n");
        }
        return 0;
    }
    if (listPupils) {
        std::cout << "alunno\tsessioni\tultima sessione\n";
        for (const records::PupilSummary& summary : records::pupilSummaries(files->starts()))
            std::cout << summary.pupil << "\t" << summary.sessions << "\t" << summary.last.substr(0, 10) << "\n";
        return 0;
    }

    if (!pupil.empty() && records::selectSessions(files->starts(), pupil, "", "").sessions.empty())
        return fail("alunno sconosciuto / unknown pupil " + pupil);
    files->select(pupil, from, to);
    const records::ReportScope scope{from, to, records::madeNow()};
    const records::CsvFormat format =
        csvFormat == "standard" ? records::CsvFormat::Standard : records::CsvFormat::Italian;
    bool pageMade = false, tableMade = false;
    auto page = [&](records::Output& out, std::string& why) {
        return records::writeHtmlReport(*files, scope, out, why);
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
