#include "apps/browser/browser_records.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/pupil_lesson.h"
#include "apps/pupil_options.h"
#include "records/export.h"
#include "records/names.h"
#include "records/report.h"
#include "records/review.h"
#include "services/browser/page_records.h"
#include "services/messages.h"

namespace {

// Each entry is what the export holds for it, so that the page's export is
// its entries in the order they were written.
class PageKeeper : public RecordsKeeper {
  public:
    void beginSession(records::SessionStart start) override {
        pupil_ = start.pupil;
        session_ = start.id;
        seq_ = 0;
        pageKeepRecord(pupil_, session_, records::exportSession(start));
    }
    void recordWord(records::WordPractised word) override {
        pageKeepRecord(pupil_, session_, records::exportWord(session_, ++seq_, word));
    }
    void endSession(const std::string& ended) override {
        pageKeepRecord(pupil_, session_, records::exportEnd(session_, ended));
    }
    // The entries the page read from its store as it started, as one
    // export; a word of a session whose start is gone is left out, as the
    // report leaves it.
    bool workOutReview(const records::ReviewQuestion& question, records::Review& review, std::string& error) override {
        std::string entries;
        if (!pageRecordsHistory(entries)) {
            error = tr("this browser's records cannot be read");
            return false;
        }
        std::vector<records::SessionRow> sessions;
        const std::string kept = records::exportHeader() + records::withoutSessionlessLines(entries);
        if (!records::readExport(kept, "IndexedDB", sessions, error)) return false;
        review = records::workOutReview(sessions, question);
        return true;
    }

  private:
    std::string pupil_;
    std::string session_;
    int seq_ = 0;
};

// The pupils whose entries the page deletes at the end of the year, as
// tirlo-report --forget-class and --forget-all choose them: the question
// that names them, then every spelling their entries bear, one a line.
// Every text here is a message, in the page's language (Italian).
PageAnswer pupilsToForget(const std::vector<records::SessionRow>& sessions, bool wholeClass) {
    PageAnswer out;
    const std::vector<std::string>& names = pupilOptions().classNames;
    if (wholeClass && names.empty()) {
        out.text = tr("No class file: choose the class first.");
        return out;
    }
    const records::PupilsToForget chosen =
        wholeClass ? records::pupilsOfClass(sessions, names) : records::everyPupil(sessions);
    if (chosen.pupils.empty()) {
        out.text = wholeClass ? tr("No pupil of the class in this browser's records.")
                              : tr("This browser's records are empty.");
        return out;
    }
    out.ok = true;
    out.text = records::forgetQuestion(chosen.pupils);
    for (const std::string& spelling : chosen.spellings) out.text += "\n" + spelling;
    return out;
}

PageAnswer answer(PageQuestion question, const std::string& given) {
    PageAnswer out;
    if (question == PageQuestion::ClassFile) {
        const records::ClassList list = records::parseClassFile(given);
        out.ok = list.ok;
        // In the language of the messages: the page's, Italian.
        for (const records::Message& m : list.messages) out.text += (out.text.empty() ? "" : "\n") + m.text;
        return out;
    }
    if (question == PageQuestion::ConfirmForget) {
        out.ok = records::confirmsForget(given);
        return out;
    }
    // The family's page names its pupil on the first line.
    std::string entries = given, pupil;
    if (question == PageQuestion::FamilyReport) {
        const std::size_t line = given.find('\n');
        pupil = given.substr(0, line);
        entries = line == std::string::npos ? std::string() : given.substr(line + 1);
    }
    // The entries as the page keeps them, read as one export; a word of a
    // session whose start is gone (forgotten while it was practised, or a
    // start that could not be written) is left out, not a reason to give
    // no report at all.
    const std::string kept = records::exportHeader() + records::withoutSessionlessLines(entries);
    std::vector<records::SessionRow> sessions;
    if (!records::readExport(kept, "IndexedDB", sessions, out.text)) return out;
    // Each spelling as the entries bear it, before the report's.
    if (question == PageQuestion::ForgetClass || question == PageQuestion::ForgetAll)
        return pupilsToForget(sessions, question == PageQuestion::ForgetClass);
    records::Records all;
    records::mergeSessions(all, std::move(sessions));
    records::giveFirstSpellings(all.sessions);
    records::sortSessions(all);
    out.ok = true;
    switch (question) {
        case PageQuestion::HtmlReport: out.text = records::htmlReport(all, records::madeNow()); break;
        case PageQuestion::CsvReport: out.text = records::csvReport(all); break;
        case PageQuestion::Export: out.text = kept; break;
        case PageQuestion::FamilyReport: {
            // The pupil's sessions alone: nothing of a classmate reaches it.
            const std::string spelling = records::spellingIn(all.sessions, pupil);
            if (spelling.empty()) {
                out.ok = false;
                out.text = tr("Unknown pupil: %s", {pupil});
                break;
            }
            std::string error;
            out.text = records::familyReport(records::selectSessions(all, spelling, "", ""), records::madeNow(), error);
            out.ok = !out.text.empty();
            if (!out.ok) out.text = error;
            break;
        }
        default: out.ok = false; out.text.clear();
    }
    return out;
}

}  // namespace

void startBrowserRecords() {
    joinPupilRecords(std::make_unique<PageKeeper>());
    startPageRecords(answer, endPupilSession);
}
