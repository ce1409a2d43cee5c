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

bool writeWholeFile(const std::string& path, const void* bytes, std::size_t size, std::string* reason) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return fail(reason, "it is a folder");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || !writeAndClose(f, bytes, size)) return fail(reason, std::strerror(errno));
        return true;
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
    // mkstemp makes the file private; what is written here is an ordinary
    // file, with the modes the user's umask gives.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    if (!writeAndClose(f, bytes, size) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return fail(reason, std::strerror(error));
    }
    return true;
}
