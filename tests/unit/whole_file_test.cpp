// Writing a file whole: what already stands at the path decides how. A file
// written again keeps its modes, a link keeps pointing at the file it names,
// a device is written in place, a folder is refused (with its reason in the
// unit tests' Italian, messages_test.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "services/whole_file.h"

namespace {

class WholeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/tirlo-whole-file-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
    std::string at(const std::string& name) const { return folder_ + "/" + name; }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool write(const std::string& path, const std::string& text, std::string* why = nullptr) {
        return writeWholeFile(path, text.data(), text.size(), why);
    }
    static mode_t modeOf(const std::string& path) {
        struct stat st {};
        lstat(path.c_str(), &st);
        return st.st_mode;
    }
    // Nothing but the files the test made: no temporary file left over.
    int entries() const { return std::system(("test $(ls -A '" + folder_ + "' | wc -l) -eq 1").c_str()) == 0 ? 1 : 0; }
    std::string folder_;
};

TEST_F(WholeFile, ANewFileTakesTheUmask) {
    const mode_t old = umask(022);
    ASSERT_TRUE(write(at("nuovo.html"), "pagina"));
    umask(old);
    EXPECT_EQ(bytesOf(at("nuovo.html")), "pagina");
    EXPECT_EQ(modeOf(at("nuovo.html")) & 07777, 0644u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(WholeFile, AFileWrittenAgainKeepsItsModes) {
    ASSERT_TRUE(write(at("registro.txt"), "prima"));
    ASSERT_EQ(chmod(at("registro.txt").c_str(), 0600), 0);
    ASSERT_TRUE(write(at("registro.txt"), "dopo"));
    EXPECT_EQ(bytesOf(at("registro.txt")), "dopo");
    EXPECT_EQ(modeOf(at("registro.txt")) & 07777, 0600u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(WholeFile, ALinkStaysAndItsFileIsWritten) {
    ASSERT_EQ(mkdir(at("vero").c_str(), 0700), 0);
    ASSERT_TRUE(write(at("vero/registro.txt"), "prima"));
    ASSERT_EQ(symlink((folder_ + "/vero/registro.txt").c_str(), at("collegamento").c_str()), 0);
    ASSERT_TRUE(write(at("collegamento"), "dopo"));
    EXPECT_TRUE(S_ISLNK(modeOf(at("collegamento"))));
    EXPECT_EQ(bytesOf(at("vero/registro.txt")), "dopo");
}

TEST_F(WholeFile, ADeviceIsWrittenInPlaceAndAFolderRefused) {
    struct stat before {};
    if (stat("/dev/null", &before) != 0 || !S_ISCHR(before.st_mode)) GTEST_SKIP() << "no /dev/null device here";
    EXPECT_TRUE(write("/dev/null", "niente"));
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
    std::string why;
    EXPECT_FALSE(write(folder_, "niente", &why));
    // In the unit tests' language of the messages, Italian.
    EXPECT_EQ(why, "\xc3\xa8 una cartella");
}

}  // namespace
