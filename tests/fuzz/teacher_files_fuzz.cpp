// The readers of what a teacher or another machine hands the program: a
// word file, a class file and an export of the records. The first byte of
// an input picks the reader, the rest is the file.
//
// Whatever the bytes, a reader ends and keeps its promises:
// - a word file gives either messages (at most the listed maximum and one
//   line more) and no types, or 1 to 10 types of 1 to 50 words, each word
//   2 to 24 characters of capitals, blanks and apostrophes, no blank at
//   either end and no two together;
// - a class file gives 1 to 36 names, each a name the name check takes as
//   it stands, none twice, or a refusal with its messages;
// - an export that reads is written out again and reads back to the same
//   records.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "records/export.h"
#include "records/names.h"
#include "tests/fuzz/child_run.h"
#include "words/word_file.h"

namespace {

void checkWordFileBytes(const std::string& bytes) {
    const WordFile file = checkWordFile("parole.txt", bytes);
    if (!file.errors.empty()) {
        if (!file.types.empty()) fault("word file: types beside messages");
        if (file.errors.size() > static_cast<std::size_t>(kWordFileMaxErrors) + 1)
            fault("word file: too many messages");
        return;
    }
    if (file.types.empty() || file.types.size() > static_cast<std::size_t>(kWordFileMaxTypes))
        fault("word file: " + std::to_string(file.types.size()) + " types and no message");
    for (const WordFileType& type : file.types) {
        if (type.words.empty() || type.words.size() > static_cast<std::size_t>(kWordFileMaxWordsPerType))
            fault("word file: a type of " + std::to_string(type.words.size()) + " words");
        for (const std::string& word : type.words) {
            if (word.size() < static_cast<std::size_t>(kWordFileMinWordLength) ||
                word.size() > static_cast<std::size_t>(kWordFileMaxWordLength))
                fault("word file: a word of " + std::to_string(word.size()) + " characters");
            if (word.front() == ' ' || word.back() == ' ' || word.find("  ") != std::string::npos)
                fault("word file: blanks left in \"" + word + "\"");
            for (char c : word)
                if (!((c >= 'A' && c <= 'Z') || c == ' ' || c == '\''))
                    fault("word file: character " + std::to_string(static_cast<unsigned char>(c)) + " in a word");
        }
    }
}

void checkClassFileBytes(const std::string& bytes) {
    const records::ClassList list = records::parseClassFile(bytes);
    if (!list.ok) {
        if (list.messages.empty()) fault("class file: refused with no message");
        return;
    }
    if (list.names.empty() || list.names.size() > 36)
        fault("class file: " + std::to_string(list.names.size()) + " names");
    std::set<std::string> seen;
    for (const std::string& name : list.names) {
        const records::NameCheck check = records::checkPupilName(name);
        if (!check.ok || check.name != name) fault("class file: a name the name check refuses");
        if (!seen.insert(name).second) fault("class file: a name twice");
    }
}

bool sameWords(const std::vector<records::WordRow>& a, const std::vector<records::WordRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const records::WordRow &x = a[i], &y = b[i];
        if (x.text != y.text || x.type != y.type || x.phases != y.phases || x.rightKeys != y.rightKeys ||
            x.wrongKeys != y.wrongKeys || x.finished != y.finished || x.when != y.when ||
            x.wrong.size() != y.wrong.size())
            return false;
        for (std::size_t k = 0; k < x.wrong.size(); ++k)
            if (x.wrong[k].asked != y.wrong[k].asked || x.wrong[k].typed != y.wrong[k].typed ||
                x.wrong[k].phase != y.wrong[k].phase || x.wrong[k].position != y.wrong[k].position)
                return false;
    }
    return true;
}

void checkExportBytes(const std::string& bytes) {
    std::vector<records::SessionRow> sessions;
    std::string error;
    if (!records::readExport(bytes, "registro.txt", sessions, error)) {
        if (error.empty()) fault("export: refused with no message");
        return;
    }
    records::Records read;
    read.sessions = sessions;
    std::vector<records::SessionRow> again;
    if (!records::readExport(records::exportRecords(read), "di nuovo.txt", again, error))
        fault("export: what it wrote does not read back: " + error);
    if (again.size() != sessions.size()) fault("export: sessions lost on the way back");
    for (std::size_t i = 0; i < again.size(); ++i) {
        const records::SessionRow &x = sessions[i], &y = again[i];
        if (x.id != y.id || x.pupil != y.pupil || x.started != y.started || x.ended != y.ended || x.build != y.build ||
            x.wordList != y.wordList || x.wordListHash != y.wordListHash || x.settings != y.settings ||
            !sameWords(x.words, y.words))
            fault("export: a session changed on the way back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: checkWordFileBytes(bytes); break;
        case 1: checkClassFileBytes(bytes); break;
        default: checkExportBytes(bytes); break;
    }
    return 0;
}
