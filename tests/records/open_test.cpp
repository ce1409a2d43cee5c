// What opening the records for a lesson answers: a recorder, or none with
// the reason. The error says only why there is none; a file out of reach
// for now gives a recorder all the same, with no error, its trouble kept
// and standard error told once.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "records/store.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

struct Opening {
    const char* name;
    // Makes what the lesson finds in the folder; the path to open.
    std::function<std::string(const TempFolder& folder)> make;
    bool recorder;             // a recorder is given
    records::Trouble trouble;  // its trouble, when one is
    bool told;                 // standard error names the file
};

void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

std::string freshFile(const TempFolder& folder) { return folder / "registro.sqlite"; }

std::string earlierFile(const TempFolder& folder) {
    const std::string path = folder / "registro.sqlite";
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    recorder->beginSession(session("Anna"));
    recorder->recordWord(word("CASA", 0, 4, 0));
    recorder->endSession();
    return path;
}

std::string missingFolder(const TempFolder& folder) { return folder / "chiavetta/registro.sqlite"; }

std::string notRecords(const TempFolder& folder) {
    const std::string path = folder / "registro.sqlite";
    writeBytes(path, "alunno,parola\nAnna,CASA\n");
    return path;
}

std::string aFolder(const TempFolder& folder) { return folder.path(); }

// clang-format off
const Opening kOpenings[] = {
    {"fresh",          freshFile,     true,  records::Trouble::None,     false},
    {"earlier",        earlierFile,   true,  records::Trouble::None,     false},
    {"missingFolder",  missingFolder, true,  records::Trouble::NoFolder, true},
    {"notRecords",     notRecords,    false, records::Trouble::None,     false},
    {"folderNotFile",  aFolder,       false, records::Trouble::None,     false},
};
// clang-format on

class RecorderOpen : public ::testing::TestWithParam<Opening> {};

TEST_P(RecorderOpen, AnErrorOnlyWhenThereIsNoRecorder) {
    TempFolder folder;
    const Opening& opening = GetParam();
    const std::string path = opening.make(folder);
    // What an earlier call left in it is no answer of this one.
    std::string error = "an earlier message";
    ::testing::internal::CaptureStderr();
    auto recorder = records::Recorder::open(path, error);
    const std::string told = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(static_cast<bool>(recorder), opening.recorder) << error;
    if (recorder) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(recorder->trouble().kind, opening.trouble);
    } else {
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_EQ(told.find(path) != std::string::npos, opening.told) << told;
}

INSTANTIATE_TEST_SUITE_P(Files, RecorderOpen, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
