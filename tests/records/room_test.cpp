// Records for a computer room: --records naming a folder where each PC
// writes a file of its own, named after the machine; tirlo-report reading
// every records file of such a folder; and records kept off network file
// systems, checked on a real sshfs mount where this machine allows one.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "records/export.h"
#include "records/files.h"
#include "records/records_place.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// The names in a folder, hidden ones too, in order.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// XDG_DATA_HOME pointed into the test's folder, so that the default records
// file is the test's own; put back as it was at the end.
class DataHome {
  public:
    explicit DataHome(const std::string& folder) {
        const char* was = std::getenv("XDG_DATA_HOME");
        had_ = was != nullptr;
        if (was) was_ = was;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() {
        if (had_)
            setenv("XDG_DATA_HOME", was_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

  private:
    bool had_ = false;
    std::string was_;
};

struct MachineName {
    const char* host;
    const char* file;
};
void PrintTo(const MachineName& m, std::ostream* os) { *os << '"' << m.host << '"'; }

class RoomFileName : public ::testing::TestWithParam<MachineName> {};

TEST_P(RoomFileName, IsTheHostNameMadeSafe) {
    const std::string file = records::machineRecordsFileName(GetParam().host);
    EXPECT_EQ(file, GetParam().file);
    EXPECT_EQ(file.find('/'), std::string::npos);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Hosts, RoomFileName, ::testing::Values(
    MachineName{"PC-AULA-03",            "registro-pc-aula-03.sqlite"},
    MachineName{"aula1.scuola.lan",      "registro-aula1.sqlite"},
    MachineName{"Lab_2",                 "registro-lab_2.sqlite"},
    MachineName{"pc 3/b",                "registro-pc-3-b.sqlite"},
    MachineName{"../../etc/passwd",      "registro-pc.sqlite"},
    MachineName{"",                      "registro-pc.sqlite"},
    MachineName{"aul\xc3\xa0",           "registro-aul--.sqlite"},
    MachineName{"a234567890123456789012345678901234567890123456789012345678901234567890",
                "registro-a234567890123456789012345678901234567890123456789012345678901234.sqlite"}));
// clang-format on

// Where the lesson of the PC "PC07" writes, for each --records value, on
// real folders of the test's own.
struct Place {
    const char* name;
    const char* given;  // in the test's folder; "" is no --records
    const char* path;   // the file written, in the test's folder
};
void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

class LessonPlace : public ::testing::TestWithParam<Place> {};

TEST_P(LessonPlace, OnThisMachinesDisk) {
    TempFolder folder;
    DataHome home(folder / "dati");
    ASSERT_EQ(mkdir((folder / "aula").c_str(), 0700), 0);
    writeBytes(folder / "aula/mio.sqlite", "");
    const std::string given = *GetParam().given ? folder / GetParam().given : "";
    const records::RecordsPlace place = records::recordsPlace(given, "PC07");
    EXPECT_EQ(place.path, folder / GetParam().path);
    EXPECT_EQ(place.reason, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Room, LessonPlace, ::testing::Values(
    Place{"NoRecordsOption",        "",                "dati/tirlo/registro.sqlite"},
    Place{"AFolder",                "aula",            "aula/registro-pc07.sqlite"},
    Place{"AFolderWithItsSlash",    "aula/",           "aula/registro-pc07.sqlite"},
    Place{"AFolderNotMadeYet",      "nuova/",          "nuova/registro-pc07.sqlite"},
    Place{"AFileInTheFolder",       "aula/mio.sqlite", "aula/mio.sqlite"},
    Place{"AFileNotMadeYet",        "altro.sqlite",    "altro.sqlite"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct FileSystem {
    const char* name;
    unsigned long long type;  // statfs's f_type
    const char* mountType;    // as /proc/self/mountinfo gives it
    const char* network;      // "" for a disk of this machine
};
void PrintTo(const FileSystem& f, std::ostream* os) { *os << f.name; }

class NetworkCheck : public ::testing::TestWithParam<FileSystem> {};

TEST_P(NetworkCheck, TellsTheFileSystemsSqliteCannotLock) {
    EXPECT_EQ(records::networkFileSystem(GetParam().type, GetParam().mountType), GetParam().network);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, NetworkCheck, ::testing::Values(
    FileSystem{"Nfs",                 0x6969,                "nfs4",        "NFS"},
    FileSystem{"Smb",                 0x517B,                "smbfs",       "SMB"},
    FileSystem{"Cifs",                0xFF534D42,            "cifs",        "CIFS"},
    FileSystem{"Smb2",                0xFE534D42,            "smb3",        "SMB2"},
    FileSystem{"CifsSignExtended",    0xFFFFFFFFFF534D42ull, "cifs",        "CIFS"},
    FileSystem{"Sshfs",               0x65735546,            "fuse.sshfs",  "sshfs"},
    FileSystem{"FuseOfALocalDisk",    0x65735546,            "fuse.ntfs-3g", ""},
    FileSystem{"Ext4",                0xEF53,                "ext4",        ""},
    FileSystem{"Tmpfs",               0x01021994,            "tmpfs",       ""},
    FileSystem{"Overlay",             0x794C7630,            "overlay",     ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(NetworkCheck, TheTemporaryFolderIsOnThisMachine) {
    TempFolder folder;
    EXPECT_EQ(records::networkFileSystemOf(folder.path()), "");
    EXPECT_EQ(records::networkFileSystemOf(folder / "non/ancora/fatta/registro.sqlite"), "");
}

records::WordPractised wordOf(const std::string& text, int right, int wrongs) {
    return word(text, 0, right, wrongs, 5.0, "2026-11-02T09:01:00+01:00");
}

// One lesson in the file of the PC named.
void lesson(const std::string& folder, const std::string& host, const std::string& pupil, const std::string& id,
            const std::string& started, int words) {
    const records::RecordsPlace place = records::recordsPlace(folder, host);
    ASSERT_EQ(place.reason, "");
    std::string error;
    auto recorder = records::Recorder::open(place.path, error);
    ASSERT_TRUE(recorder) << error;
    recorder->beginSession(session(pupil, id, started));
    for (int i = 0; i < words; ++i) recorder->recordWord(wordOf("CASA", 4, 1));
    recorder->endSession(started.substr(0, 11) + "09:30:00+01:00");
}

// Three PCs of a room write into one folder; a fourth file there is an
// export of the browser pages, and files that are no records lie beside.
class RoomFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        room_ = folder_ / "aula";
        ASSERT_EQ(mkdir(room_.c_str(), 0700), 0);
        lesson(room_, "pc01", "Anna", "a1", "2026-11-02T09:00:00+01:00", 2);
        lesson(room_, "pc02", "Anna", "a2", "2026-11-09T09:00:00+01:00", 3);
        lesson(room_, "pc02", "Bruno", "b1", "2026-11-09T09:00:00+01:00", 1);
        lesson(room_, "pc03", "Bruno", "b2", "2026-11-16T09:00:00+01:00", 1);
        // pc03's file was also copied in under another name: its session
        // counts once.
        writeBytes(room_ + "/copia-di-pc03.sqlite", fileBytes(room_ + "/registro-pc03.sqlite"));
        records::Records chromebook;
        records::SessionRow row{"c1",
                                "Chiara",
                                "2026-11-10T10:00:00+01:00",
                                "2026-11-10T10:10:00+01:00",
                                "VGA 1.0.0",
                                "incorporato",
                                "",
                                "fasi 3-4",
                                {},
                                ""};
        records::WordRow sole;
        sole.text = "SOLE";
        sole.phases = "34";
        sole.rightKeys = 4;
        sole.seconds = 3.0;
        sole.finished = true;
        sole.when = "2026-11-10T10:01:00+01:00";
        row.words.push_back(sole);
        chromebook.sessions.push_back(row);
        writeBytes(room_ + "/registro-tirlo-2026-11-10.txt", records::exportRecords(chromebook));
        writeBytes(room_ + "/leggimi.txt", "I registri dell'aula.\n");
        writeBytes(room_ + "/resoconto.html", "<html>il resoconto di ieri</html>\n");
        // A copying tool's file half written: the start of an SQLite file.
        writeBytes(room_ + "/.registro-pc04.sqlite.tmp", std::string("SQLite format 3\0", 16) + "tronco");
        ASSERT_EQ(mkdir((room_ + "/vecchi").c_str(), 0700), 0);
    }
    TempFolder folder_;
    std::string room_;
};

TEST_F(RoomFolder, EachPcWroteItsOwnFile) {
    EXPECT_EQ(namesIn(room_),
              (std::vector<std::string>{".registro-pc04.sqlite.tmp", "copia-di-pc03.sqlite", "leggimi.txt",
                                        "registro-pc01.sqlite", "registro-pc02.sqlite", "registro-pc03.sqlite",
                                        "registro-tirlo-2026-11-10.txt", "resoconto.html", "vecchi"}));
    EXPECT_EQ(queryText(room_ + "/registro-pc02.sqlite", "SELECT group_concat(uid, ' ') FROM session"), "a2 b1");
}

TEST_F(RoomFolder, TheReportReadsEveryRecordsFileInIt) {
    ToolRun run = report(folder_, {"--records", room_, "--pupils"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "pupil\tsessions\tlast session\nAnna\t2\t2026-11-09\nBruno\t2\t2026-11-16\nChiara\t1\t2026-11-10\n");
    run = report(folder_, {"--records", room_, "--csv", folder_ / "classe.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = fileBytes(folder_ / "classe.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 + 3 + 1 + 1 + 1) << csv;
    // A folder and a file of it named as well: still each session once.
    run = report(folder_, {"--records", room_ + "/", "--records", room_ + "/registro-pc01.sqlite", "--pupils"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nAnna\t2\t"), std::string::npos) << run.out;
}

TEST_F(RoomFolder, ForgettingAPupilReachesEveryFileInIt) {
    ToolRun run = report(folder_, {"--records", room_, "--forget", "Bruno"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file : {"registro-pc02.sqlite", "registro-pc03.sqlite", "copia-di-pc03.sqlite"})
        EXPECT_EQ(queryNumber(room_ + "/" + file, "SELECT count(*) FROM session WHERE pupil = 'Bruno'"), 0) << file;
    run = report(folder_, {"--records", room_, "--pupils"});
    EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nAnna\t2\t2026-11-09\nChiara\t1\t2026-11-10\n");
    EXPECT_EQ(fileBytes(room_ + "/leggimi.txt"), "I registri dell'aula.\n");
}

// A folder that holds no records file is an error, exit 2, the folder named.
struct EmptyRoom {
    const char* name;
    std::vector<std::string> files;  // in the folder, each with some bytes
};
void PrintTo(const EmptyRoom& r, std::ostream* os) { *os << r.name; }

class RoomFolderWithoutRecords : public ::testing::TestWithParam<EmptyRoom> {};

TEST_P(RoomFolderWithoutRecords, IsRefused) {
    TempFolder folder;
    const std::string room = folder / "aula";
    ASSERT_EQ(mkdir(room.c_str(), 0700), 0);
    for (const std::string& file : GetParam().files) {
        if (file.back() == '/')
            ASSERT_EQ(mkdir((room + "/" + file).c_str(), 0700), 0);
        else
            writeBytes(room + "/" + file, std::string("SQLite format 3\0", 16));
    }
    writeBytes(folder / "vecchia.html", "<html>ieri</html>\n");
    const ToolRun run = report(folder, {"--records", room, "--html", folder / "vecchia.html"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Records: no records file in the folder " + room), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(folder / "vecchia.html"), "<html>ieri</html>\n");
}

INSTANTIATE_TEST_SUITE_P(Room, RoomFolderWithoutRecords,
                         ::testing::Values(EmptyRoom{"Empty", {}},
                                           EmptyRoom{"HiddenFilesAndFoldersOnly", {".registro-pc01.sqlite", "pc01/"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The replay tool of the same build.
std::string replayTool() { return TIRLO_REPLAY_TOOL; }

// A short lesson for Anna by the replay tool: the title screens, one key.
ToolRun replayLesson(const TempFolder& folder, const std::string& records, const std::string& dataHome) {
    writeBytes(folder / "lezione.replay", "key Enter\nkey Enter\ntype X\nstate\n");
    const std::string out = folder / "replay.out", err = folder / "replay.err";
    const std::string tool = replayTool();
    pid_t child = fork();
    if (child == 0) {
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        int o = ::open(out.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        int e = ::open(err.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        const std::string script = folder / "lezione.replay";
        englishMessages();
        execl(tool.c_str(), tool.c_str(), "--pupil", "Anna", "--records", records.c_str(), script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileBytes(out), fileBytes(err)};
}

TEST(RoomLesson, TheProgramWritesThisPcsFileInTheFolder) {
    TempFolder folder;
    const std::string room = folder / "aula";
    ASSERT_EQ(mkdir(room.c_str(), 0700), 0);
    const ToolRun run = replayLesson(folder, room, folder / "dati");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string mine = records::machineRecordsFileName(records::machineName());
    ASSERT_EQ(namesIn(room), std::vector<std::string>{mine});
    EXPECT_EQ(queryText(room + "/" + mine, "SELECT pupil FROM session"), "Anna");
    EXPECT_FALSE(exists(folder / "dati/tirlo/registro.sqlite"));
}

// A real network file system on this machine: sshfs, through an SSH server
// of the test's own that sshfs starts as its transport (sshd -i, so that
// no port is opened and nothing is left running), with keys made for the
// test. Where sshfs, sshd or FUSE is missing, `unavailable` says so.
class SshfsMount {
  public:
    explicit SshfsMount(const TempFolder& folder) : mountPoint_(folder / "rete") {
        const std::string exported = folder / "esportata";
        for (const char* tool : {"/usr/bin/sshfs", "/usr/sbin/sshd", "/usr/bin/ssh-keygen", "/usr/bin/fusermount3"})
            if (access(tool, X_OK) != 0) unavailable = std::string(tool) + " is not installed";
        if (access("/dev/fuse", R_OK | W_OK) != 0) unavailable = "no /dev/fuse";
        if (!unavailable.empty()) return;
        mkdir(exported.c_str(), 0700);
        mkdir(mountPoint_.c_str(), 0700);
        // sshd wants its folder for the unprivileged part of a root login.
        if (geteuid() == 0) mkdir("/run/sshd", 0755);
        const std::string f = folder.path();
        writeBytes(folder / "sshd_config", "HostKey " + f + "/host_key\nAuthorizedKeysFile " + f +
                                               "/client_key.pub\nStrictModes no\nUsePAM no\n"
                                               "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                               "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\n");
        const char* user = std::getenv("USER");
        const std::string login = user && *user ? user : (geteuid() == 0 ? "root" : "");
        const std::string command =
            "cd '" + f + "' && ssh-keygen -q -t ed25519 -N '' -f host_key && ssh-keygen -q -t ed25519 -N '' -f " +
            "client_key && timeout 30 sshfs -o 'ProxyCommand=/usr/sbin/sshd -i -f " + f + "/sshd_config -E " + f +
            "/sshd.log' -o IdentityFile=" + f +
            "/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR '" + login +
            "@localhost:" + exported + "' '" + mountPoint_ + "' 2>'" + f + "/sshfs.err'";
        if (login.empty() || std::system(command.c_str()) != 0) {
            unavailable = "sshfs could not mount: " + fileBytes(folder / "sshfs.err") + fileBytes(folder / "sshd.log");
            return;
        }
        mounted_ = true;
    }
    ~SshfsMount() {
        if (mounted_) std::system(("fusermount3 -u '" + mountPoint_ + "'").c_str());
    }
    SshfsMount(const SshfsMount&) = delete;
    SshfsMount& operator=(const SshfsMount&) = delete;
    const std::string& path() const { return mountPoint_; }
    std::string unavailable;

  private:
    std::string mountPoint_;
    bool mounted_ = false;
};

// What --records names on the network, and where the default file lies
// ("rete/..." on the mount, else in the test's folder).
struct NetworkPlace {
    const char* name;
    const char* given;
    const char* dataHome;
    const char* said;  // what the message calls it
};
void PrintTo(const NetworkPlace& n, std::ostream* os) { *os << n.name; }

class RecordsOnTheNetwork : public ::testing::TestWithParam<NetworkPlace> {};

TEST_P(RecordsOnTheNetwork, GoToThisPcsDefaultFileSayingWhere) {
    TempFolder folder;
    SshfsMount mount(folder);
    if (!mount.unavailable.empty()) GTEST_SKIP() << "no sshfs mount here: " << mount.unavailable;
    ASSERT_EQ(records::networkFileSystemOf(mount.path()), "sshfs");
    ASSERT_EQ(mkdir((mount.path() + "/aula").c_str(), 0700), 0);
    const std::string given = folder / GetParam().given;
    const std::string dataHome = folder / GetParam().dataHome;
    const std::string fallback = dataHome + "/tirlo/registro.sqlite";

    const ToolRun run = replayLesson(folder, given, dataHome);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Records: " + std::string(GetParam().said) + given + " is on a network file system (sshfs)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("this computer keeps its records in " + fallback + " instead"), std::string::npos)
        << run.err;
    const bool fallbackOnTheNetwork = std::string(GetParam().dataHome).rfind("rete/", 0) == 0;
    EXPECT_EQ(run.err.find("itself on a network file system (sshfs)") != std::string::npos, fallbackOnTheNetwork)
        << run.err;
    EXPECT_EQ(queryText(fallback, "SELECT pupil FROM session"), "Anna");
    EXPECT_EQ(namesIn(mount.path() + "/aula"), std::vector<std::string>{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sshfs, RecordsOnTheNetwork, ::testing::Values(
    NetworkPlace{"AFolder",                  "rete/aula",               "dati",      "the folder "},
    NetworkPlace{"AFile",                    "rete/aula/registro.sqlite", "dati",    "the file "},
    NetworkPlace{"TheDefaultOnTheNetworkToo", "rete/aula/",              "rete/dati", "the folder "}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
