// A word of the user's (a file name, a word of the command line or of a
// file) as a message on the terminal shows it. Here, below every floor
// that writes such messages: the command line and the configuration file
// in program/, the teacher's word file in words/.
#pragma once

#include <string>

// `word` with its control bytes (below 0x20, and 0x7F) as \xNN, so that an
// escape sequence in it cannot change what the terminal does; every other
// byte as it is.
std::string shownInMessage(const std::string& word);
