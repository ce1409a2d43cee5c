#include "services/messages.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "services/message_catalog.h"

// The Italian catalog, compiled into the page from po/it.po at build time
// (po/Catalogs.cmake).
extern "C" const unsigned char tirloItalianCatalog[];
extern "C" const std::size_t tirloItalianCatalogSize;
#else
#include <libintl.h>
#endif

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "it_IT.UTF-8" -> "it"; "en" -> "en".
std::string languageOf(const std::string& locale) { return locale.substr(0, locale.find_first_of("_.@")); }

#ifdef __EMSCRIPTEN__

// The page is in Italian from the start: a word file the page checks
// before main() has run is answered in Italian too.
MessageLanguage language = MessageLanguage::Italian;

const MessageCatalog& italian() {
    static const MessageCatalog catalog = [] {
        MessageCatalog c;
        c.read(tirloItalianCatalog, tirloItalianCatalogSize);
        return c;
    }();
    return catalog;
}

const char* translated(const char* english) {
    const char* text = language == MessageLanguage::Italian ? italian().find(english) : nullptr;
    return text && *text ? text : english;
}

const char* translatedPlural(const char* singular, const char* plural, unsigned long count) {
    const char* text = language == MessageLanguage::Italian ? italian().findPlural(singular, count) : nullptr;
    return text && *text ? text : count == 1 ? singular : plural;
}

#else

constexpr const char* kDomain = "tirlo";

MessageLanguage language = MessageLanguage::English;

const char* translated(const char* english) {
    if (language != MessageLanguage::Italian || !*english) return english;
    return dgettext(kDomain, english);
}

const char* translatedPlural(const char* singular, const char* plural, unsigned long count) {
    if (language != MessageLanguage::Italian) return count == 1 ? singular : plural;
    return dngettext(kDomain, singular, plural, count);
}

#endif

}  // namespace

MessageLanguage languageOfEnvironment() {
    std::string locale = variable("LC_ALL");
    if (locale.empty()) locale = variable("LC_MESSAGES");
    if (locale.empty()) locale = variable("LANG");
    // gettext reads LANGUAGE only when the locale is not C: a program run
    // with LANG=C answers in the language of its code.
    if (locale.empty() || locale == "C" || locale == "POSIX") return MessageLanguage::English;
    const std::string list = variable("LANGUAGE");
    if (list.empty()) return languageOf(locale) == "it" ? MessageLanguage::Italian : MessageLanguage::English;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string wanted = languageOf(list.substr(start, end - start));
        if (wanted == "it") return MessageLanguage::Italian;
        if (wanted == "en" || wanted == "C") return MessageLanguage::English;
        start = end + 1;
    }
    // Languages Tirlo has no catalog for: gettext gives the code's own.
    return MessageLanguage::English;
}

std::string catalogFolderAmong(std::initializer_list<std::string> candidates) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& folder : candidates)
        if (!folder.empty() && fs::is_regular_file(fs::path(folder) / "it" / "LC_MESSAGES" / "tirlo.mo", ec))
            return folder;
    return "";
}

void setUpMessages() {
#ifndef __EMSCRIPTEN__
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    const std::string found =
        ec ? "" : catalogFolderAmong({(folder / "locale").string(), (folder / ".." / "share" / "locale").string()});
    setUpMessages(languageOfEnvironment(), found);
#endif
}

void setUpMessages(MessageLanguage wanted, const std::string& catalogFolder) {
#ifdef __EMSCRIPTEN__
    (void)catalogFolder;
    language = wanted;
#else
    if (wanted == MessageLanguage::English || catalogFolderAmong({catalogFolder}).empty()) {
        // The C library's own messages (strerror) in English too: its
        // messages' locale as a program starts, C.
        std::setlocale(LC_MESSAGES, "C");
        language = MessageLanguage::English;
        return;
    }
    // gettext translates nothing while the messages' category is C: the
    // user's locale when the system has it, else C.UTF-8, which every
    // system of glibc 2.35 and later has; LANGUAGE then names the catalog.
    const char* set = std::setlocale(LC_MESSAGES, "");
    if (!set || std::strcmp(set, "C") == 0 || std::strcmp(set, "POSIX") == 0) std::setlocale(LC_MESSAGES, "C.UTF-8");
    setenv("LANGUAGE", "it", 1);
    bindtextdomain(kDomain, catalogFolder.c_str());
    // The catalog is UTF-8 and so is every message, whatever the
    // locale's own character set (C's is ASCII).
    bind_textdomain_codeset(kDomain, "UTF-8");
    // Translations looked up before (in another language) are forgotten.
    textdomain(textdomain(nullptr));
    language = MessageLanguage::Italian;
#endif
}

MessageLanguage messageLanguage() { return language; }

std::string tr(const char* english, std::initializer_list<std::string> values) {
    return formatMessage(translated(english), values);
}

std::string trPlural(const char* singular, const char* plural, unsigned long count,
                     std::initializer_list<std::string> values) {
    return formatMessage(translatedPlural(singular, plural, count), values);
}

std::string formatMessage(const std::string& pattern, std::initializer_list<std::string> values) {
    const std::vector<std::string> v(values);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (pattern[i + 1] == 's' && next < v.size()) {
            out += v[next++];
            ++i;
            continue;
        }
        // %N$s: the Nth value.
        std::size_t j = i + 1, n = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && n < 100)
            n = n * 10 + (pattern[j++] - '0');
        if (j > i + 1 && j + 1 < pattern.size() && pattern[j] == '$' && pattern[j + 1] == 's' && n >= 1 &&
            n <= v.size()) {
            out += v[n - 1];
            i = j + 1;
            continue;
        }
        out += '%';
    }
    return out;
}

std::string systemErrorText(int number) {
    // The C library's own English words, so that a message in English reads
    // as it always has.
    switch (number) {
        case ENOENT: return tr("No such file or directory");
        case EACCES: return tr("Permission denied");
        case EISDIR: return tr("Is a directory");
        case ENOTDIR: return tr("Not a directory");
        case ELOOP: return tr("Too many levels of symbolic links");
        case ENAMETOOLONG: return tr("File name too long");
        case EIO: return tr("Input/output error");
        case ENOSPC: return tr("No space left on device");
        case EROFS: return tr("Read-only file system");
        case EPIPE: return tr("Broken pipe");
        default: return std::strerror(number);
    }
}
