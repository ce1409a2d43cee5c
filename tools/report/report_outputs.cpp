/*
 * Decides whether a report may be written to a path, by comparing the files themselves rather than
 * the spelling of their paths. Each path is turned into a Place, and the output's Place is held
 * against those of the inputs and of the other output. Last, the output's own content is looked
 * at. The first match gives the reason for refusing, and an empty string lets the write go on.
 */
#include "tools/report/report_outputs.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "records/files.h"
#include "services/messages.h"

namespace report_tool {
namespace {

// A file as itself: its device and inode when it exists, otherwise the
// place it would be made at, with every link on the way followed.
struct Place {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string where;
};

// Only the folder is resolved, since realpath fails on a file that does not exist yet. "out.html"
// resolves "." and "/out.html" resolves "/"; when the folder cannot be resolved, the path stays as
// given.
std::string resolvedFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return path;
    return std::string(resolved) + "/" + name;
}

Place placeOf(std::string path) {
    Place place;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        place.exists = true;
        place.device = info.st_dev;
        place.inode = info.st_ino;
        return place;
    }
    // A link to a file not made yet: where the file would be made.
    for (int links = 0; links < 40 && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode); ++links) {
        char target[PATH_MAX];
        // readlink writes no terminator, so one byte is kept free for it.
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        target[n] = '\0';
        const std::size_t slash = path.find_last_of('/');
        // A relative target counts from the link's own folder: "a/link" pointing to "b.html"
        // becomes "a/b.html".
        path =
            target[0] == '/' || slash == std::string::npos ? std::string(target) : path.substr(0, slash + 1) + target;
    }
    place.where = resolvedFolderOf(path);
    return place;
}

bool samePlace(const Place& a, const Place& b) {
    // A file that exists and one that does not are never the same, so device and inode are
    // compared only when both were filled in.
    if (a.exists != b.exists) return false;
    return a.exists ? a.device == b.device && a.inode == b.inode : a.where == b.where;
}

// Records of either kind, told by their first bytes; "" for neither.
std::string recordsKind(const std::string& path) {
    switch (records::recordsFileKind(path)) {
        case records::RecordsFileKind::Sqlite: return tr("it is an SQLite file");
        case records::RecordsFileKind::Export: return tr("it is a records export");
        case records::RecordsFileKind::None: break;
    }
    return "";
}

}  // namespace

std::string refusedOutput(const std::string& output, const std::string& otherOutput,
                          const std::vector<std::string>& inputs) {
    if (output.empty() || output == "-") return "";
    auto refused = [&](const std::string& why) { return tr("will not write over %s: %s", {output, why}); };
    const Place place = placeOf(output);
    for (const std::string& input : inputs)
        for (const char* beside : {"", "-journal", "-wal", "-shm"})
            if (samePlace(place, placeOf(input + beside)))
                return refused(tr("it is the records read (%s)", {input + beside}));
    if (!otherOutput.empty() && otherOutput != "-" && samePlace(place, placeOf(otherOutput)))
        return refused(tr("it is both the page and the table (%s)", {otherOutput}));
    const std::string kind = recordsKind(output);
    if (!kind.empty()) return refused(kind);
    return "";
}

}  // namespace report_tool
