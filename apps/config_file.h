// The configuration file of the window executables: the lesson's setup
// that a teacher keeps, one "name = value" a line, in the names of the
// shared command-line options without their dashes:
//
//     # classe seconda
//     phases = 1-3
//     lock = on
//
// Blank lines and lines whose first character that is not a blank is '#'
// are skipped; blanks around the name and the value go; a value that
// starts with "~/" has it replaced by the home folder. The value of an
// option that takes a FILE (words, class, records), when it is a relative
// path, starts in this file's folder; on the command line it starts in the
// current folder, as every program's does. A name may be given
// on one line only. An option given on the command line wins: its line in
// the file is checked for its name and form but not used.
#pragma once

#include <string>
#include <vector>

#include "apps/command_line.h"

// $XDG_CONFIG_HOME/tirlo/tirlo.conf, or ~/.config/tirlo/tirlo.conf when
// that variable is unset, empty or not an absolute path; "" when neither it
// nor HOME says where.
std::string configFilePath();

// What is wrong with the file at `path`, one "PATH:LINE: what" a fault (or
// "PATH: what" for the file as a whole); empty when every line is good or
// there is no file. Each good line not overridden by `givenOnCommandLine`
// is taken through its option's row, in file order.
std::vector<std::string> readConfigFile(const std::string& path, const std::vector<CommandLineOption>& options,
                                        const std::vector<std::string>& givenOnCommandLine);

// A FILE value of the configuration file at `configFile` as a path: a
// relative one starts in that file's folder.
std::string pathFromConfigFile(const std::string& configFile, const std::string& value);

// Reads the configuration file of the executable; on any fault, each
// fault on standard error after the program's name, and exit code 2.
void readProgramConfigFile(const std::string& program, const std::vector<std::string>& givenOnCommandLine);
