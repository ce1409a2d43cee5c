#include "program/pupil_records.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "program/pupil_lesson.h"
#include "program/pupil_options.h"
#include "records/records_place.h"
#include "records/store.h"

namespace {

[[noreturn]] void refused(const std::string& error) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
}

std::unique_ptr<records::Recorder> openRecorder(const std::string& path) {
    std::string error;
    std::unique_ptr<records::Recorder> recorder = records::Recorder::open(path, error);
    if (!recorder) refused(error);
    // Out of reach for now (a read-only or full disk): the recorder keeps
    // the work and tries again at every word.
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return recorder;
}

// The records file; opened at start for a pupil named on the command line,
// once the child has picked their name for a class.
class FileKeeper : public RecordsKeeper {
  public:
    FileKeeper(std::string path, std::unique_ptr<records::Recorder> recorder)
        : path_(std::move(path)), recorder_(std::move(recorder)) {}
    void beginSession(records::SessionStart start) override {
        if (!recorder_) recorder_ = openRecorder(path_);
        recorder_->beginSession(std::move(start));
    }
    void recordWord(records::WordPractised word) override { recorder_->recordWord(std::move(word)); }
    void endSession(const std::string& ended) override {
        recorder_->endSession(ended);
        recorder_.reset();
    }

  private:
    std::string path_;
    std::unique_ptr<records::Recorder> recorder_;
};

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

void startPupilRecords() {
    const PupilOptions& options = pupilOptions();
    if (options.pupil.empty() && options.classNames.empty()) return;
    const records::RecordsPlace place = records::recordsPlace(options.records, records::machineName());
    if (!place.reason.empty()) std::fprintf(stderr, "%s\n", place.reason.c_str());
    const std::string& path = place.path;
    std::unique_ptr<records::Recorder> recorder;
    if (!options.pupil.empty()) {
        recorder = openRecorder(path);
    } else if (fileExists(path)) {
        // Refused now rather than after the child has picked their name;
        // the file is created only once a pupil is known.
        records::OpenResult checked = records::openDatabase(path, records::OpenMode::Read);
        if (checked.refused) refused(checked.error);
    }
    joinPupilRecords(std::make_unique<FileKeeper>(path, std::move(recorder)));
    // F10, the end of a replay script, the window closed: every way the
    // program ends by itself goes through exit.
    std::atexit(endPupilSession);
}
