// The messages a teacher or a user reads (a refused option, a fault of a
// file they wrote) in the language they asked for: English, the language
// the code writes them in, or Italian, from the catalog po/it.po. Here, on
// the lowest floor, so that every floor that writes a message can.
//
// A message is written in English where it is made and goes through tr():
//
//     tr("unknown setting '%s'", {name})
//
// %s stands for the next value, %1$s for the first (so that a translation
// may put them in another order), %% for a percent sign; the catalog's
// check (po/check_catalog.sh) fails the build when a message of the code
// has no Italian translation. A message kept in a table and translated
// where it is used is marked with trLater() so that the check finds it.
//
// The executables read the catalog compiled at build time (tirlo.mo, with
// GNU gettext from the C library); the browser pages have the Italian one
// compiled in and are always in Italian. The program's own screens are no
// messages: they keep their Italian texts and never go through here.
#pragma once

#include <initializer_list>
#include <string>

enum class MessageLanguage { English, Italian };

// The language the environment asks for, as GNU gettext reads it: no
// locale, "C" or "POSIX" (the first of LC_ALL, LC_MESSAGES and LANG that is
// set) is English; otherwise the first of LANGUAGE's languages (it:en) that
// is Italian or English, and without LANGUAGE the locale's own language
// (it_IT.UTF-8 is Italian, any other English).
MessageLanguage languageOfEnvironment();

// At start, before any message: the language of the environment, with the
// catalog found beside the executable (a build folder's locale/) or in the
// data folder of the prefix it is installed under (bin/../share/locale/).
// Without a catalog the messages stay English. The Italian catalog does
// not need the Italian locale to be installed: when the C library cannot
// set it, the messages' category is set to C.UTF-8 and LANGUAGE to it, the
// way gettext is told a language for one program.
void setUpMessages();

// The same with the language and the catalogs' folder (the one that holds
// it/LC_MESSAGES/tirlo.mo) given, as the tests choose them.
void setUpMessages(MessageLanguage language, const std::string& catalogFolder);

// The language the messages are in now.
MessageLanguage messageLanguage();

// The folder that holds it/LC_MESSAGES/tirlo.mo among `candidates`, the
// first that does; "" when none.
std::string catalogFolderAmong(std::initializer_list<std::string> candidates);

// `english` in the language of the messages, its %s filled with `values`.
std::string tr(const char* english, std::initializer_list<std::string> values = {});

// The singular or the plural form for `count`, in the language of the
// messages, filled with `values`.
std::string trPlural(const char* singular, const char* plural, unsigned long count,
                     std::initializer_list<std::string> values = {});

// Marks a message kept for later, as a row of a table: translated where it
// is used, with tr().
constexpr const char* trLater(const char* english) { return english; }

// `pattern` with %s standing for the next of `values`, %N$s for the Nth and
// %% for %; a %s with no value left stays as it is.
std::string formatMessage(const std::string& pattern, std::initializer_list<std::string> values);

// What the system's error `number` (errno) says, in the language of the
// messages: the usual ones (a file missing, no permission, a folder) from
// the catalog, any other as the C library says it.
std::string systemErrorText(int number);
