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
// their owner reads, as the records are. The messages, --help and the
// lists are in the language of the locale (services/messages.h); the
// report pages are in Italian whatever it is.
#include <algorithm>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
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
#include "services/messages.h"
#include "services/whole_file.h"
#include "tools/report/report_outputs.h"

namespace {

constexpr int kFault = 2;

// The ways to call the tool, as --help and a refused command line show them.
std::string usage() {
    return tr(
        "Usage:\n"
        "  tirlo-report [--records FILE|FOLDER]... [--pupil NAME] [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
        "               [--html OUT.html] [--csv OUT.csv]   (- : standard output)\n"
        "               [--csv-format italiano|standard]\n"
        "  tirlo-report [--records FILE|FOLDER]... --pupil NAME --family [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
        "               --html OUT.html\n"
        "  tirlo-report [--records FILE|FOLDER]... --pupils\n"
        "  tirlo-report [--records FILE|FOLDER]... [--pupil NAME] [--from YYYY-MM-DD] [--to YYYY-MM-DD] --sessions\n"
        "  tirlo-report [--records FILE|FOLDER]... --forget NAME\n"
        "  tirlo-report [--records FILE|FOLDER]... --forget-class CLASSFILE [--yes]\n"
        "  tirlo-report [--records FILE|FOLDER]... --forget-all [--yes]\n"
        "  tirlo-report [--records FILE|FOLDER]... --forget-session ID\n"
        "  tirlo-report [--records FILE|FOLDER]... --rename OLD NEW\n");
}

// The options as --help lists them: each with the name of its values, if
// it takes any, and what it does.
struct OptionHelp {
    const char* option;
    const char* values;
    const char* help;
};
// clang-format off
const OptionHelp kOptionHelp[] = {
    {"--records",        trLater("FILE|FOLDER"),       trLater("a records file, or an export of the browser pages; a folder: every records file in it (default ~/.local/share/tirlo/registro.sqlite)")},
    {"--pupil",          trLater("NAME"),              trLater("only this pupil")},
    {"--from",           trLater("YYYY-MM-DD"),        trLater("only the sessions from this day on")},
    {"--to",             trLater("YYYY-MM-DD"),        trLater("only the sessions up to this day")},
    {"--html",           trLater("OUT.html"),          trLater("write the report page (-: standard output)")},
    {"--csv",            trLater("OUT.csv"),           trLater("write the table, one row per word practised (-: standard output)")},
    {"--csv-format",     trLater("italiano|standard"), trLater("the table for a spreadsheet set to Italian (the default), or the standard one with commas")},
    {"--family",         nullptr,                      trLater("with --pupil and --html: the page for the pupil's family instead")},
    {"--pupils",         nullptr,                      trLater("list the pupils, their sessions and their last day")},
    {"--sessions",       nullptr,                      trLater("list the sessions, one a line")},
    {"--forget",         trLater("NAME"),              trLater("delete the data of a pupil, and compact the file")},
    {"--forget-class",   trLater("CLASSFILE"),         trLater("delete the data of every pupil of the class file, once you answer SI")},
    {"--forget-all",     nullptr,                      trLater("delete the data of every pupil, once you answer SI")},
    {"--yes",            nullptr,                      trLater("with --forget-class or --forget-all: ask nothing, for a script")},
    {"--forget-session", trLater("ID"),                trLater("delete one session, by the id --sessions gives it")},
    {"--rename",         trLater("OLD NEW"),           trLater("put the sessions of the pupil OLD under the name NEW")},
    {"--help",           nullptr,                      trLater("show this help and exit")},
};
// clang-format on

// The characters of UTF-8 text, for the columns of --help.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string helpText() {
    std::string text =
        usage() + "\n" + tr("The teacher's report of the pupils' records of Tirlo.") + "\n\n" + tr("Options:") + "\n";
    auto left = [](const OptionHelp& o) { return std::string(o.option) + (o.values ? " " + tr(o.values) : ""); };
    std::size_t width = 0;
    for (const OptionHelp& o : kOptionHelp) width = std::max(width, characters(left(o)));
    for (const OptionHelp& o : kOptionHelp)
        text += "  " + left(o) + std::string(width - characters(left(o)) + 2, ' ') + tr(o.help) + "\n";
    return text + "\n" +
           tr("Exit status: 0 when all went well; 1 when the question of --forget-class or --forget-all\n"
              "is not answered SI (nothing is changed); 2 for a fault: a message names it, and nothing\n"
              "is written.\n");
}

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
        error = tr("cannot write the standard output");
        return false;
    }
    const bool regular = writesRegularFile(path);
    std::string reason;
    WholeFileWriter writer;
    if (!writer.open(path, &reason, kReportModes)) {
        error = tr("cannot write %s: %s", {path, reason});
        return false;
    }
    FileOutput out(writer);
    if (!make(out, error)) return false;
    if (!writer.finish(&reason)) {
        error = tr("cannot write %s: %s", {path, reason});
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
    auto cannot = [&](const std::string& why) { return tr("cannot read the class file %s: %s", {path, why}); };
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int number = errno;
        error = cannot(systemErrorText(number));
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kLargestClassFile) {
        error = cannot(S_ISREG(info.st_mode) ? tr("larger than 64 KiB") : tr("not a regular file"));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        const int number = errno;
        error = cannot(systemErrorText(number));
        return false;
    }
    const records::ClassList list = records::parseClassFile(bytes.str());
    if (!list.ok) {
        error = path + ":";
        for (const records::Message& m : list.messages) error += "\n  " + m.text;
        return false;
    }
    names = list.names;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    setUpMessages();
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
            std::cout << helpText();
            return 0;
        } else {
            std::cerr << "tirlo-report: " << tr("unknown option %s", {option}) << "\n" << usage();
            return kFault;
        }
        if (!ok) return fail(tr("missing the value of %s", {option}));
    }
    if (paths.empty()) paths.push_back(records::defaultRecordsPath());

    int actions = (listPupils ? 1 : 0) + (listSessions ? 1 : 0) + (!forget.empty() ? 1 : 0) + (forgetOne ? 1 : 0) +
                  (rename ? 1 : 0) + (!html.empty() || !csv.empty() ? 1 : 0) + (forgetClass ? 1 : 0) +
                  (forgetAll ? 1 : 0);
    if (actions != 1) {
        std::cerr << usage();
        return kFault;
    }
    if (yes && !forgetClass && !forgetAll) return fail(tr("--yes goes only with --forget-class or --forget-all"));
    std::vector<std::string> classNames;
    if (forgetClass) {
        std::string why;
        if (!readClassFile(classFile, classNames, why)) return fail(why);
    }
    // The family's page is one pupil's alone, and a page only.
    if (family && (pupil.empty() || html.empty() || !csv.empty()))
        return fail(tr("--family needs --pupil NAME and --html, without --csv"));
    if (html == "-" && csv == "-") return fail(tr("--html and --csv cannot both go to -"));
    for (const std::string* date : {&from, &to})
        if (!date->empty() && !records::isDate(*date)) return fail(tr("bad date %s (YYYY-MM-DD)", {*date}));
    if (csvFormat != "italiano" && csvFormat != "standard")
        return fail(tr("unknown CSV format %s (italiano, standard)", {csvFormat}));
    if (!from.empty() && !to.empty() && from > to) return fail(tr("--from %s comes after --to %s", {from, to}));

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
        if (!known(forget, spelling)) return fail(tr("unknown pupil %s", {forget}));
        files.reset();  // its reading ends before the files are changed
        for (const std::string& file : paths) {
            int removed = records::forgetPupil(file, spelling, error);
            if (removed < 0) return fail(error);
            if (removed > 0)
                std::cout << trPlural("%s: %s session of %s deleted", "%s: %s sessions of %s deleted",
                                      static_cast<unsigned long>(removed), {file, std::to_string(removed), spelling})
                          << "\n";
        }
        return 0;
    }
    if (forgetClass || forgetAll) {
        const records::PupilsToForget chosen =
            forgetAll ? records::everyPupil(starts.sessions) : records::pupilsOfClass(starts.sessions, classNames);
        if (chosen.pupils.empty())
            return fail(forgetAll ? tr("no pupil in the records") : tr("no pupil of %s in the records", {classFile}));
        if (!chosen.absent.empty()) {
            std::string names;
            for (const std::string& name : chosen.absent) names += (names.empty() ? "" : ", ") + name;
            std::cerr << tr("Not in the records: %s", {names}) << "\n";
        }
        if (!yes) {
            std::cerr << records::forgetQuestion(chosen.pupils) << ": " << std::flush;
            std::string answer;
            if (!std::getline(std::cin, answer) || !records::confirmsForget(answer)) {
                std::cerr << "\n" << tr("Nothing deleted.") << "\n";
                return 1;
            }
        }
        files.reset();
        for (const std::string& file : paths) {
            int removed = records::forgetPupils(file, chosen.pupils, error);
            if (removed < 0) return fail(error);
            if (removed > 0)
                std::cout << trPlural("%s: %s session deleted", "%s: %s sessions deleted",
                                      static_cast<unsigned long>(removed), {file, std::to_string(removed)})
                          << "\n";
        }
        std::string names;
        for (const std::string& name : chosen.pupils) names += (names.empty() ? "" : ", ") + name;
        std::cout << trPlural("Deleted the data of %s pupil: %s.", "Deleted the data of %s pupils: %s.",
                              chosen.pupils.size(), {std::to_string(chosen.pupils.size()), names})
                  << "\n";
        return 0;
    }
    if (forgetOne) {
        auto session = std::find_if(starts.sessions.begin(), starts.sessions.end(),
                                    [&](const records::SessionRow& s) { return s.id == forgetSession; });
        if (session == starts.sessions.end()) return fail(tr("unknown session %s", {forgetSession}));
        files.reset();
        for (const std::string& file : paths) {
            int removed = records::forgetSession(file, forgetSession, error);
            if (removed < 0) return fail(error);
            if (removed > 0)
                std::cout << tr("%s: session %s of %s deleted", {file, forgetSession, session->pupil}) << "\n";
        }
        return 0;
    }
    if (rename) {
        std::string old;
        if (!known(renameFrom, old)) return fail(tr("unknown pupil %s", {renameFrom}));
        const records::NameCheck check = records::checkPupilName(renameTo);
        if (!check.ok) return fail(tr("bad name %s: %s", {renameTo, check.message.text}));
        // Into another pupil's name: the two are merged under the spelling
        // that pupil already has.
        std::string spelling = check.name, other;
        if (known(spelling, other) && records::foldedName(other) != records::foldedName(old)) spelling = other;
        if (spelling == old) return fail(tr("%s is already named %s", {old, renameTo}));
        files.reset();
        for (const std::string& file : paths) {
            int renamed = records::renamePupil(file, old, spelling, error);
            if (renamed < 0) return fail(error);
            if (renamed > 0)
                std::cout << trPlural("%s: %s session of %s now under %s", "%s: %s sessions of %s now under %s",
                                      static_cast<unsigned long>(renamed),
                                      {file, std::to_string(renamed), old, spelling})
                          << "\n";
        }
        return 0;
    }
    if (listPupils) {
        std::cout << tr("pupil\tsessions\tlast session") << "\n";
        for (const records::PupilSummary& summary : records::pupilSummaries(starts))
            std::cout << summary.pupil << "\t" << summary.sessions << "\t" << summary.last.substr(0, 10) << "\n";
        return 0;
    }

    std::string chosenPupil;
    if (!pupil.empty() && !known(pupil, chosenPupil)) return fail(tr("unknown pupil %s", {pupil}));
    files->select(chosenPupil, from, to);
    if (listSessions) {
        std::cout << tr("session\tpupil\tstart\tend\twords") << "\n";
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
