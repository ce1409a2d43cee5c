// The options that name the pupil whose work is recorded: --pupil, --class
// and --records, and the review lesson made from their records (--review,
// --review-words), as rows of the shared option table.
#pragma once

#include <string>
#include <vector>

#include "apps/command_line.h"
#include "records/review.h"

struct PupilOptions {
    std::string pupil;                    // the name, checked; empty: none
    std::string classFile;                // as given; empty: none
    std::vector<std::string> classNames;  // the class file's names, UTF-8
    std::string records;                  // the records file; empty: the default one
    bool review = false;                  // the review lesson first (apps/review_lesson.h)
    // The review's words at most, 1 to 50.
    int reviewWords = records::kReviewDefaultSize;
};

// What the command line (or the configuration file) said.
PupilOptions& pupilOptions();

std::vector<CommandLineOption> pupilOptionRows();
