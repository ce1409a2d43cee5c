// Where a lesson's records file goes: the file named with --records, the
// default one, or, for a folder of a computer room where pupils change PC,
// a file of this PC's own in that folder. Never on a network file system:
// there SQLite cannot lock the file safely, and the records go to this
// PC's default file instead.
#pragma once

#include <string>

namespace records {

// This machine's host name ("" when it has none).
std::string machineName();

// The records file of one PC in a shared folder: "registro-NAME.sqlite",
// NAME the host name's first part in lower case, with every character
// that is not a letter, a digit, '-' or '_' made '-' ("pc" for no name).
std::string machineRecordsFileName(const std::string& hostName);

// The name of a network file system from statfs's f_type and, for a FUSE
// mount, the type /proc/self/mountinfo gives it ("fuse.sshfs"); "" for a
// file system of this machine.
std::string networkFileSystem(unsigned long long fsType, const std::string& mountType);

// The network file system that `path` (a folder or a file, made or not
// yet) lies on, or "" when it lies on this machine's own disks.
std::string networkFileSystemOf(const std::string& path);

struct RecordsPlace {
    std::string path;  // the records file the lesson writes
    // Why the place asked for is not used and where the records go
    // instead, in the language of the messages, to be shown; "" when it is
    // used.
    std::string reason;
};

// `given` is the --records value ("" for the default file). An existing
// folder, or a name ending in '/', is a folder shared by several PCs:
// each writes its own file in it, named by `hostName`.
RecordsPlace recordsPlace(const std::string& given, const std::string& hostName);

}  // namespace records
