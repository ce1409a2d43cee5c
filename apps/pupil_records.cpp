#include "apps/pupil_records.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/pupil_lesson.h"
#include "apps/pupil_options.h"
#include "records/files.h"
#include "records/names.h"
#include "records/records_place.h"
#include "records/store.h"
#include "services/end_signals.h"

namespace {

[[noreturn]] void refused(const std::string& error) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
}

// Out of reach for now (a read-only or full disk, a missing folder): the
// recorder keeps the work, tries again at every word and says why once, at
// the first word it cannot write (the session's start). Only the default
// file's folder is made.
std::unique_ptr<records::Recorder> openRecorder(const std::string& path, bool isDefault) {
    std::string error;
    std::unique_ptr<records::Recorder> recorder =
        records::Recorder::open(path, error, isDefault ? records::Folder::Make : records::Folder::MustExist);
    if (!recorder) refused(error);
    return recorder;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The records file; opened at start for a pupil named on the command line,
// once the child has picked their name for a class. `room` is the folder
// of a computer room the file lies in, "" for a file of its own.
class FileKeeper : public RecordsKeeper {
  public:
    FileKeeper(std::string path, std::string room, bool isDefault, std::unique_ptr<records::Recorder> recorder)
        : path_(std::move(path)), room_(std::move(room)), isDefault_(isDefault), recorder_(std::move(recorder)) {}
    void beginSession(records::SessionStart start) override {
        if (!recorder_) recorder_ = openRecorder(path_, isDefault_);
        recorder_->beginSession(std::move(start));
    }
    void recordWord(records::WordPractised word) override { recorder_->recordWord(std::move(word)); }
    void endSession(const std::string& ended) override {
        recorder_->endSession(ended);
        recorder_.reset();
    }
    Notice notice() const override {
        if (!recorder_ || recorder_->trouble().kind == records::Trouble::None) return {};
        return {path_, records::troubleItalian(recorder_->trouble())};
    }
    // The pupil's sessions alone are read, a session at a time: the review
    // is worked out at the lesson's start, where a child waits for it.
    bool workOutReview(const records::ReviewQuestion& question, records::Review& review, std::string& error) override {
        review = records::Review{};
        std::vector<std::string> files;
        // In a computer room the child may have sat at any PC: every PC's
        // file in the folder, this one's among them once it is there.
        if (room_.empty() || !records::recordsFiles({room_}, files, error)) {
            files.clear();
            error.clear();
            if (fileExists(path_)) files.push_back(path_);
        }
        if (files.empty()) return true;
        records::RecordsFiles source;
        if (!source.open(files, error)) return false;
        const std::string spelling = records::spellingIn(source.starts().sessions, question.pupil);
        if (spelling.empty()) return true;
        source.select(spelling, "", "");
        return records::workOutReview(source, question, review, error);
    }

  private:
    std::string path_;
    std::string room_;
    bool isDefault_;
    std::unique_ptr<records::Recorder> recorder_;
};

}  // namespace

void startPupilRecords() {
    const PupilOptions& options = pupilOptions();
    if (options.pupil.empty() && options.classNames.empty()) {
        // Nothing is opened; a review asked for is told why there is none.
        joinPupilRecords(nullptr);
        return;
    }
    const records::RecordsPlace place = records::recordsPlace(options.records, records::machineName());
    if (!place.reason.empty()) std::fprintf(stderr, "%s\n", place.reason.c_str());
    const std::string& path = place.path;
    // Only the default file's folder is made; any other must be there.
    const bool isDefault = path == records::defaultRecordsPath();
    std::unique_ptr<records::Recorder> recorder;
    if (!options.pupil.empty()) {
        recorder = openRecorder(path, isDefault);
    } else if (fileExists(path)) {
        // Refused now rather than after the child has picked their name;
        // the file is created only once a pupil is known.
        records::OpenResult checked = records::openDatabase(path, records::OpenMode::Read);
        if (checked.refused) refused(checked.error);
    }
    // A folder given is a computer room's: this PC's file is one of those in it.
    const bool room = place.reason.empty() && !options.records.empty() && path != options.records;
    const std::string folder = room ? path.substr(0, path.rfind('/') + 1) : "";
    joinPupilRecords(std::make_unique<FileKeeper>(path, folder, isDefault, std::move(recorder)));
    // F10, the end of a replay script, the window closed: every way the
    // program ends by itself goes through exit. An end signal (Ctrl+C, a
    // polite kill, the terminal closed) is acted on by the backend at a key
    // wait or a step boundary, never inside a write, and ends the session
    // there before the process goes.
    std::atexit(endPupilSession);
    setEndWork(endPupilSession);
}
