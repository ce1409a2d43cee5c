// Writing a file whole or not at all, for the screenshots, the icons and
// the teacher's report.
#pragma once

#include <cstddef>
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
