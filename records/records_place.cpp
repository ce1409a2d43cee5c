// Where a lesson's records file goes: a file, a folder shared by the PCs of
// a computer room, and the check that keeps records off network disks.
#include "records/records_place.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "records/store.h"
#include "services/messages.h"

namespace records {

namespace {

// statfs's f_type of the kernel's network file systems (linux/magic.h and
// the SMB clients): none of them gives SQLite locks it can trust between
// two machines.
struct NetworkType {
    unsigned long long magic;
    const char* name;
};
// clang-format off
constexpr NetworkType kNetworkTypes[] = {
    {0x6969,     "NFS"},
    {0x517B,     "SMB"},
    {0xFF534D42, "CIFS"},
    {0xFE534D42, "SMB2"},
};
// clang-format on
constexpr unsigned long long kFuseMagic = 0x65735546;

// FUSE mounts that reach another machine, as /proc/self/mountinfo names
// them; a FUSE mount of a local disk (an NTFS partition) is left alone.
struct NetworkFuse {
    const char* mountType;
    const char* name;
};
constexpr NetworkFuse kNetworkFuses[] = {
    {"fuse.sshfs", "sshfs"},
};

// The path itself when it exists, else the nearest folder above it that
// does: a folder or file not made yet will lie on that one's file system.
std::string existingPlace(std::string path) {
    struct stat info {};
    for (;;) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (stat(path.c_str(), &info) == 0) return path;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return ".";
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

// The file system type /proc/self/mountinfo gives the mount of `device`.
std::string mountTypeOf(dev_t device) {
    std::ifstream in("/proc/self/mountinfo");
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers;
        fields >> id >> parent >> numbers;
        const std::size_t dash = line.find(" - ");
        if (numbers != wanted || dash == std::string::npos) continue;
        std::istringstream rest(line.substr(dash + 3));
        std::string type;
        rest >> type;
        return type;
    }
    return "";
}

}  // namespace

std::string machineName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string machineRecordsFileName(const std::string& hostName) {
    std::string name;
    for (char c : hostName.substr(0, hostName.find('.'))) {
        if (c >= 'A' && c <= 'Z')
            name += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            name += c;
        else
            name += '-';
    }
    // A host name has at most 64 characters; one longer is no name of a PC.
    if (name.size() > 64) name.resize(64);
    if (name.empty()) name = "pc";
    return "registro-" + name + ".sqlite";
}

std::string networkFileSystem(unsigned long long fsType, const std::string& mountType) {
    fsType &= 0xFFFFFFFFull;  // a 32-bit f_type comes sign-extended
    for (const NetworkType& type : kNetworkTypes)
        if (fsType == type.magic) return type.name;
    if (fsType == kFuseMagic)
        for (const NetworkFuse& fuse : kNetworkFuses)
            if (mountType == fuse.mountType) return fuse.name;
    return "";
}

std::string networkFileSystemOf(const std::string& path) {
    const std::string place = existingPlace(path);
    struct statfs fs {};
    struct stat info {};
    if (statfs(place.c_str(), &fs) != 0 || stat(place.c_str(), &info) != 0) return "";
    const unsigned long long type = static_cast<unsigned long long>(fs.f_type) & 0xFFFFFFFFull;
    return networkFileSystem(type, type == kFuseMagic ? mountTypeOf(info.st_dev) : "");
}

RecordsPlace recordsPlace(const std::string& given, const std::string& hostName) {
    RecordsPlace place;
    const std::string fallback = defaultRecordsPath();
    if (given.empty()) {
        place.path = fallback;
        return place;
    }
    struct stat info {};
    const bool folder = given.back() == '/' || (stat(given.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    place.path = given;
    if (folder) {
        std::string base = given;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        place.path = (base == "/" ? "" : base) + "/" + machineRecordsFileName(hostName);
    }
    if (place.path == fallback) return place;
    const std::string network = networkFileSystemOf(place.path);
    if (network.empty()) return place;

    // The records of this PC go where it keeps them with no --records.
    place.reason = folder ? tr("Records: the folder %s is on a network file system (%s), which SQLite cannot lock"
                               " safely; this computer keeps its records in %s instead",
                               {given, network, fallback})
                          : tr("Records: the file %s is on a network file system (%s), which SQLite cannot lock"
                               " safely; this computer keeps its records in %s instead",
                               {given, network, fallback});
    const std::string fallbackNetwork = networkFileSystemOf(fallback);
    if (!fallbackNetwork.empty()) place.reason += tr(", itself on a network file system (%s)", {fallbackNetwork});
    place.path = fallback;
    return place;
}

}  // namespace records
