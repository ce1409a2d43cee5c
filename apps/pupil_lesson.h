// The pupils' records joined to the lesson, whatever keeps them: the class
// screen after the title screens, each word practised handed on as it
// ends, the session ended with the program. The native executables keep
// the records in an SQLite file (pupil_records.cpp), the browser pages in
// the browser's own store (browser_records.cpp).
#pragma once

#include <memory>
#include <string>

#include "records/review.h"
#include "records/session.h"

// Where a pupil's sessions go: the SQLite file, or the browser's store. What it
// is handed is whole: the session's id and start, each word's moment and
// the end's are filled in here.
class RecordsKeeper {
  public:
    virtual ~RecordsKeeper() = default;
    virtual void beginSession(records::SessionStart start) = 0;
    virtual void recordWord(records::WordPractised word) = 0;
    virtual void endSession(const std::string& ended) = 0;
    // Why the work is not being written, in plain Italian words (UTF-8),
    // with the file it goes to; an empty reason while all is written.
    struct Notice {
        std::string file;
        std::string reason;
    };
    virtual Notice notice() const { return {}; }
    // The review lesson's review (records/review.h) of the sessions kept so
    // far (this lesson's, just begun, has no word yet): false, with the
    // message, when they cannot be read; none kept is a review of no session.
    virtual bool workOutReview(const records::ReviewQuestion& question, records::Review& review,
                               std::string& error) = 0;
};

// Joins the records to the lesson when the command line names a pupil or
// a class; with neither, the lesson is left as it is and keeper unused.
void joinPupilRecords(std::unique_ptr<RecordsKeeper> keeper);

// The end of the program: the word in progress is kept as cut short and
// the session ended. Does nothing with no session under way.
void endPupilSession();
