/*
 * Builds a file under a temporary name beside its destination and renames it into place once the
 * writes, flush and close have succeeded. Calls run open, write as often as needed, then finish.
 * The first write error stays in error_, stops later writes and comes out at finish. An empty
 * temporary_ marks a target written directly, with nothing to rename or remove.
 */
#include "services/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "services/messages.h"

namespace {

bool fail(std::string* reason, const std::string& what) {
    if (reason) *reason = what;
    return false;
}

}  // namespace

bool writesRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

bool WholeFileWriter::open(const std::string& given, std::string* reason, int newModes) {
    struct stat st;
    const bool exists = stat(given.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return fail(reason, tr("it is a folder"));
        file_ = std::fopen(given.c_str(), "wb");
        if (!file_) return fail(reason, systemErrorText(errno));
        path_ = given;
        return true;
    }
    // A link is followed: the file it names is replaced, the link stays.
    path_ = given;
    if (exists) {
        if (char* real = realpath(given.c_str(), nullptr)) {
            path_ = real;
            std::free(real);
        }
    }
    // The slash stays in folder: out/a.png gives out/.partial-XXXXXX, a bare a.png the current
    // folder. Sharing the destination's folder lets rename replace the path in one step.
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    std::string temporary = folder + ".partial-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return fail(reason, systemErrorText(errno));
    file_ = fdopen(fd, "wb");
    if (!file_) {
        // close and unlink may overwrite errno, so it is saved first.
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(reason, systemErrorText(error));
    }
    temporary_ = temporary;
    // mkstemp makes the file private. A file written again keeps the modes
    // it had (a records file kept 0600 stays so); a new one has the modes
    // asked for, or those of an ordinary file under the user's umask.
    if (exists) {
        fchmod(fd, st.st_mode & 07777);
    } else if (newModes >= 0) {
        fchmod(fd, static_cast<mode_t>(newModes) & 07777);
    } else {
        // umask can only be read by setting it, so the second call puts it back; a mask of 022
        // gives 0644.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return true;
}

bool WholeFileWriter::write(const void* bytes, std::size_t size) {
    if (!file_ || error_ != 0) return false;
    // A short write that left errno at 0 still needs a nonzero error_, or finish would rename an
    // incomplete file.
    if (std::fwrite(bytes, 1, size, file_) != size) error_ = errno ? errno : EIO;
    return error_ == 0;
}

bool WholeFileWriter::finish(std::string* reason) {
    if (!file_) return fail(reason, tr("not open"));
    if (error_ == 0 && std::fflush(file_) != 0) error_ = errno;
    // Closes even after an error, to release the stream; the earlier error remains the reason.
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno;
    file_ = nullptr;
    if (error_ == 0 && !temporary_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
        if (!temporary_.empty()) unlink(temporary_.c_str());
        temporary_.clear();
        return fail(reason, systemErrorText(error_));
    }
    temporary_.clear();
    return true;
}

WholeFileWriter::~WholeFileWriter() {
    if (file_) std::fclose(file_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool writeWholeFile(const std::string& path, const void* bytes, std::size_t size, std::string* reason) {
    WholeFileWriter writer;
    if (!writer.open(path, reason)) return false;
    // The result can be ignored: finish reports the error kept in error_.
    writer.write(bytes, size);
    return writer.finish(reason);
}
