#include "services/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool fail(std::string* reason, const std::string& what) {
    if (reason) *reason = what;
    return false;
}

bool writeAndClose(std::FILE* f, const void* bytes, std::size_t size) {
    const bool written = std::fwrite(bytes, 1, size, f) == size && std::fflush(f) == 0;
    const int error = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) errno = error;
    return written && closed;
}

}  // namespace

bool writesRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

bool writeWholeFile(const std::string& given, const void* bytes, std::size_t size, std::string* reason) {
    struct stat st;
    const bool exists = stat(given.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return fail(reason, "it is a folder");
        std::FILE* f = std::fopen(given.c_str(), "wb");
        if (!f || !writeAndClose(f, bytes, size)) return fail(reason, std::strerror(errno));
        return true;
    }
    // A link is followed: the file it names is replaced, the link stays.
    std::string path = given;
    if (exists) {
        if (char* real = realpath(given.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string temporary = folder + ".partial-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return fail(reason, std::strerror(errno));
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(reason, std::strerror(error));
    }
    // mkstemp makes the file private. A file written again keeps the modes
    // it had (a records file kept 0600 stays so); a new one is an ordinary
    // file with the modes the user's umask gives.
    if (exists) {
        fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    if (!writeAndClose(f, bytes, size) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return fail(reason, std::strerror(error));
    }
    return true;
}
