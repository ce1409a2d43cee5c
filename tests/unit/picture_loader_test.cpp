// Files that are no picture: each ends the program with a message naming
// the file and what is wrong with it, and exit code 1. Nothing is read
// beyond what a picture can hold, so a device or an endless file ends the
// same way at once. The messages are the English of the code: each
// death test sets it in the process that dies.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "services/backend.h"
#include "services/messages.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

struct BadPicture {
    const char* name;
    std::string path;
    const char* message;
};

class PictureLoader : public ::testing::TestWithParam<BadPicture> {};

TEST_P(PictureLoader, EndsWithAMessageNamingTheFile) {
    const BadPicture& c = GetParam();
    EXPECT_EXIT(
        {
            setUpMessages(MessageLanguage::English, "");
            overridePicturePath(c.path);
            setMode(VideoMode::Menu);
            loadPicture("1.pic");
        },
        ::testing::ExitedWithCode(1), c.path.empty() ? c.message : c.path + ": " + c.message);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, PictureLoader, ::testing::Values(
    BadPicture{"EmptyPath", "", "no file named"},
    BadPicture{"Folder", "/tmp", "is a folder, not a picture file"},
    BadPicture{"EndlessDevice", "/dev/zero", "not a regular file"},
    BadPicture{"Missing", "/nonexistent/1.pic", "file not found"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A file the user may not read is not reported as missing. As root every
// file is readable, so the check drops to an ordinary user first. The
// system's error is in the language of the messages: English here.
TEST(PictureLoaderPermission, UnreadableFileSaysPermissionDenied) {
    char path[] = "/tmp/tirlo-picture-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    chmod(path, 0);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(99);
            setUpMessages(MessageLanguage::English, "");
            overridePicturePath(path);
            loadPicture("1.pic");
        },
        ::testing::ExitedWithCode(1), "Permission denied");
    std::remove(path);
}

// Opening a pipe that nobody writes to would wait for ever.
TEST(PictureLoaderPipe, PipeWithoutWriterIsNoPicture) {
    char folder[] = "/tmp/tirlo-pipe-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string pipe = std::string(folder) + "/1.pic";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            setUpMessages(MessageLanguage::English, "");
            overridePicturePath(pipe);
            loadPicture("1.pic");
        },
        ::testing::ExitedWithCode(1), pipe + ": not a regular file");
    std::remove(pipe.c_str());
    rmdir(folder);
}

}  // namespace
