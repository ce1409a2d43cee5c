#include "program/browser_records.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "program/pupil_lesson.h"
#include "records/export.h"
#include "records/names.h"
#include "records/report.h"
#include "services/browser/page_records.h"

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

  private:
    std::string pupil_;
    std::string session_;
    int seq_ = 0;
};

PageAnswer answer(PageQuestion question, const std::string& given) {
    PageAnswer out;
    if (question == PageQuestion::ClassFile) {
        const records::ClassList list = records::parseClassFile(given);
        out.ok = list.ok;
        // In the language of the messages: the page's, Italian.
        for (const records::Message& m : list.messages) out.text += (out.text.empty() ? "" : "\n") + m.text;
        return out;
    }
    // The entries as the page keeps them, read as one export; a word of a
    // session whose start is gone (forgotten while it was practised, or a
    // start that could not be written) is left out, not a reason to give
    // no report at all.
    const std::string kept = records::exportHeader() + records::withoutSessionlessLines(given);
    std::vector<records::SessionRow> sessions;
    if (!records::readExport(kept, "IndexedDB", sessions, out.text)) return out;
    records::Records all;
    records::mergeSessions(all, std::move(sessions));
    records::giveFirstSpellings(all.sessions);
    records::sortSessions(all);
    out.ok = true;
    switch (question) {
        case PageQuestion::HtmlReport: out.text = records::htmlReport(all, records::madeNow()); break;
        case PageQuestion::CsvReport: out.text = records::csvReport(all); break;
        case PageQuestion::Export: out.text = kept; break;
        default: out.ok = false; out.text.clear();
    }
    return out;
}

}  // namespace

void startBrowserRecords() {
    joinPupilRecords(std::make_unique<PageKeeper>());
    startPageRecords(answer, endPupilSession);
}
