// Writing a file whole or not at all, for the screenshots, the icons and
// the teacher's report.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>

// Writes `size` bytes to `path`: to a temporary file in the same folder,
// then renamed over the path, so that a failed write leaves nothing behind
// and never a half file. A file written again keeps its modes; a link to a
// file is followed, the link left in place. What already stands at the
// path and is no regular file (a device such as /dev/null, a FIFO) is
// written directly, never replaced; a folder is refused. False with the
// reason in *reason (when it is given) when the bytes could not all be
// written.
bool writeWholeFile(const std::string& path, const void* bytes, std::size_t size, std::string* reason = nullptr);

// True when writeWholeFile would make a regular file at `path` (nothing, or
// a regular file, stands there), so that a caller knows whether removing it
// again takes back only what it wrote.
bool writesRegularFile(const std::string& path);

// The same, a piece at a time, for a file too large to make in memory
// first: the pieces go to the temporary file (or the device) as they come,
// and the path gets the file at finish. One not finished leaves nothing.
class WholeFileWriter {
  public:
    // `newModes`: the modes of a file made where none stood (a file written
    // again keeps its own); -1 for those the user's umask gives.
    bool open(const std::string& path, std::string* reason = nullptr, int newModes = -1);
    // False once a piece could not be written; finish then gives the reason.
    bool write(const void* bytes, std::size_t size);
    bool finish(std::string* reason = nullptr);
    ~WholeFileWriter();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;       // where the file goes
    std::string temporary_;  // empty: written in place
    int error_ = 0;
};
