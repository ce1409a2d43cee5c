// The teacher's word file: what good files become (the words as the
// built-in list writes them, the titles as the menu shows them), the exact
// message of every kind of fault with its line and column, the limits at
// their edges, the reading of real files and the content hash.
#include "words/word_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "services/font.h"

namespace {

namespace fs = std::filesystem;

// The fixed name matters to the expected results: messages start with "parole.txt", and a type
// without a title line is called "parole".
WordFile check(const std::string& bytes) { return checkWordFile("parole.txt", bytes); }

// `count` lines made by `line(i)`, i from 1.
template <typename Line>
std::string lines(int count, Line line) {
    // A line end is added after each piece, so a piece that holds a line end itself makes several
    // lines of the file: "= T1\ncasa" counts as one call but fills two lines.
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::string(line(i)) + "\n";
    return text;
}

// The last letter goes round the alphabet: word(1) is "parolaa", word(26) "parolaz" and word(27)
// "parolaa" again. Lists of more than 26 therefore hold repeated words, which the checker has to
// accept and count like others.
std::string word(int i) { return "parola" + std::string(1, static_cast<char>('a' + (i - 1) % 26)); }

// ---- Words: what a written line becomes ---------------------------------

struct WordCase {
    const char* name;
    // UTF-8 as a teacher might type it, without the line end, which the test adds.
    std::string written;
    // Plain capitals, with an accent turned into an apostrophe after its vowel. Such a vowel takes
    // two places of the 24 a word may have, so 22 letters and an "à" fill it exactly.
    std::string stored;
};

// Without this, a failing case would be printed by googletest as the raw bytes of the struct. It
// has to stand in the namespace of the type to be found.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class Words : public ::testing::TestWithParam<WordCase> {};

TEST_P(Words, StoredAsTheBuiltInListWritesThem) {
    const WordFile f = check("= Tipo\n" + GetParam().written + "\n");
    // Comparing with an empty list, rather than asking whether it is empty, prints the messages
    // when the test fails. It must be an ASSERT: a file with faults has no types, and types[0]
    // below would read past the end.
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), 1u);
    EXPECT_EQ(f.types[0].words, std::vector<std::string>{GetParam().stored});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Words,
    ::testing::Values(
        WordCase{"LowerCase", "mucca", "MUCCA"},
        WordCase{"MixedCase", "CaVaLLo", "CAVALLO"},
        WordCase{"LettersOutsideItalian", "jkwxy", "JKWXY"},
        WordCase{"AcuteE", "perché", "PERCHE'"},
        WordCase{"GraveA", "città", "CITTA'"},
        WordCase{"EveryAccentLower", "àèéìòù", "A'E'E'I'O'U'"},
        WordCase{"EveryAccentUpper", "ÀÈÉÌÒÙ", "A'E'E'I'O'U'"},
        WordCase{"AccentAlone", "è", "E'"},
        WordCase{"PlainApostrophe", "l'oca", "L'OCA"},
        WordCase{"RightQuote", "l\u2019oca", "L'OCA"},
        WordCase{"LeftQuote", "l\u2018oca", "L'OCA"},
        WordCase{"Backquote", "l`oca", "L'OCA"},
        WordCase{"ApostropheAndAccent", "c\u2019è", "C'E'"},
        WordCase{"BlanksTrimmedAndJoined", "   la   mia \t mano  ", "LA MIA MANO"},
        WordCase{"TabAndNoBreakSpaceAreBlanks", "\tun\u00A0po'", "UN PO'"},
        WordCase{"RunOfBlanksCountsAsOne", "a" + std::string(30, ' ') + "b", "A B"},
        WordCase{"TwoCharacters", "uv", "UV"},
        WordCase{"TwentyFourCharacters", "scialacqua il patrimonio", "SCIALACQUA IL PATRIMONIO"},
        WordCase{"TwentyFourWithTheAccentLast", std::string(22, 'z') + "à", std::string(22, 'Z') + "A'"},
        // A vowel and a combining accent after it (U+0300 grave, U+0301
        // acute), as macOS and some editors write them: the accented vowel.
        WordCase{"DecomposedGrave", "citta\u0300", "CITTA'"},
        WordCase{"DecomposedAcute", "perche\u0301", "PERCHE'"},
        WordCase{"EveryDecomposedAccentLower", "a\u0300e\u0300e\u0301i\u0300o\u0300u\u0300", "A'E'E'I'O'U'"},
        WordCase{"EveryDecomposedAccentUpper", "A\u0300E\u0300E\u0301I\u0300O\u0300U\u0300", "A'E'E'I'O'U'"},
        WordCase{"DecomposedAndComposedTogether", "c\u2019e\u0300 la citta\u0300 più", "C'E' LA CITTA' PIU'"},
        WordCase{"DecomposedCountsAsOneCharacter", std::string(22, 'z') + "a\u0300", std::string(22, 'Z') + "A'"}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---- Titles: what the menu shows ----------------------------------------

struct TitleCase {
    const char* name;
    // The whole title line with its equals sign, since blanks before and after the sign are part
    // of what is tested.
    std::string written;
    // One byte for each character shown, so the length of this string is the length the limit of
    // 60 applies to. A capital with a grave accent becomes two characters, its letter and an
    // apostrophe.
    std::string shown;  // code page 437
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class Titles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(Titles, ShownAsTheMenuFontCan) {
    // The word after the title is needed: a type without words is a fault, and then no title would
    // come back.
    const WordFile f = check(GetParam().written + "\ncasa\n");
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), 1u);
    EXPECT_EQ(f.types[0].title, GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Titles,
    ::testing::Values(
        TitleCase{"Plain", "= Animali della fattoria", "Animali della fattoria"},
        TitleCase{"NoBlankAfterEquals", "=Animali", "Animali"},
        TitleCase{"IndentedTitleLine", "   = Animali", "Animali"},
        TitleCase{"BlanksJoinedAndTrimmed", "=   Parole \t  nuove   ", "Parole nuove"},
        TitleCase{"DigitsAndPunctuation", "= 2) Frasi (con l'articolo), 1/2!", "2) Frasi (con l'articolo), 1/2!"},
        TitleCase{"LowerAccentsKept", "= Città, perché, lunedì, però, più", "Citt\x85, perch\x82, luned\x8D, per\x95, pi\x97"},
        TitleCase{"CapitalEAcuteKept", "= É così", "\x90 cos\x8D"},
        TitleCase{"CapitalGraveAccentsAsApostrophe", "= À È Ì Ò Ù", "A' E' I' O' U'"},
        TitleCase{"TypographicQuotesAndDashes", "= l\u2019acqua \u201Cpulita\u201D \u2013 fine\u2026", "l'acqua \"pulita\" - fine..."},
        TitleCase{"SixtyCharacters", "= " + std::string(60, 'T'), std::string(60, 'T')},
        TitleCase{"SixtyWithAStandIn", "= " + std::string(58, 'T') + "È", std::string(58, 'T') + "E'"},
        TitleCase{"DecomposedAccentsAsComposed", "= Citta\u0300, perche\u0301, E\u0301, A\u0300",
                  "Citt\x85, perch\x82, \x90, A'"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---- Whole good files ---------------------------------------------------

const char* const kTwoTypes =
    "# Parole della classe seconda\n"
    "= Animali della fattoria\n"
    "mucca\n"
    "cavallo\n"
    "\n"
    "l'oca\n"
    "= Parole con l'accento\n"
    "  # un commento rientrato\n"
    "perché\n"
    "città\n";

// The blank line before "l'oca" does not end the first type, and the indented comment after the
// second title is not taken as a word. Only a line starting with an equals sign, after optional
// blanks, opens a new type.
TEST(WordFile, TwoTitledTypesInOrder) {
    const WordFile f = check(kTwoTypes);
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), 2u);
    EXPECT_EQ(f.types[0].title, "Animali della fattoria");
    EXPECT_EQ(f.types[0].words, (std::vector<std::string>{"MUCCA", "CAVALLO", "L'OCA"}));
    EXPECT_EQ(f.types[1].title, "Parole con l'accento");
    EXPECT_EQ(f.types[1].words, (std::vector<std::string>{"PERCHE'", "CITTA'"}));
}

TEST(WordFile, ByteOrderMarkAndWindowsLineEndsReadTheSame) {
    // The mark goes in front of the "#" of the first line. If it were not taken away, that line
    // would no longer start as a comment and would be read as a word.
    std::string windows = "\xEF\xBB\xBF";
    for (const char* c = kTwoTypes; *c; ++c) {
        // The CR goes in before the LF is copied, so every line end of the text becomes CR LF and
        // nothing else changes.
        if (*c == '\n') windows += '\r';
        windows += *c;
    }
    const WordFile plain = check(kTwoTypes);
    const WordFile f = check(windows);
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), plain.types.size());
    for (std::size_t t = 0; t < f.types.size(); ++t) {
        EXPECT_EQ(f.types[t].title, plain.types[t].title);
        EXPECT_EQ(f.types[t].words, plain.types[t].words);
    }
}

// Every way of ending a line, each alone and mixed in one file: CR (the
// old Mac), LF, CR LF. The words are the same as with LF, and a fault is
// placed on the line where an editor shows it. (A CR just before an LF is
// one CR LF, so the lists never put a CR end before an empty line's LF.)
struct LineEndCase {
    const char* name;
    std::vector<std::string> ends;  // one after another, round again
};

void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

// Only the LFs of the text are replaced; n counts them, and the remainder picks the next end in
// turn. With {"\n", "\n", "\r"} the third, sixth and ninth lines end in a lone CR, the others in
// LF.
std::string withLineEnds(const std::string& text, const std::vector<std::string>& ends) {
    std::string out;
    std::size_t n = 0;
    for (char c : text) out += c == '\n' ? ends[n++ % ends.size()] : std::string(1, c);
    return out;
}

// Two checks for each set of ends: a good file must give the same titles and words as with LF, and
// a bad one must place its faults on the same lines.
TEST_P(LineEnds, ReadAsTheSameLines) {
    const WordFile plain = check(kTwoTypes);
    const WordFile f = check(withLineEnds(kTwoTypes, GetParam().ends));
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), plain.types.size());
    for (std::size_t t = 0; t < f.types.size(); ++t) {
        EXPECT_EQ(f.types[t].title, plain.types[t].title);
        EXPECT_EQ(f.types[t].words, plain.types[t].words);
    }
    EXPECT_EQ(check(withLineEnds("= T\n\ncasa\n# nota\nca5a\nmela\n= V\n", GetParam().ends)).errors,
              (std::vector<std::string>{"parole.txt:5:3: carattere «5» non ammesso in una parola (solo lettere, "
                                        "spazi, apostrofo e à è é ì ò ù)",
                                        "parole.txt:7:1: il tipo «V» non ha nessuna parola"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(LineEndCase{"Lf", {"\n"}},
                      LineEndCase{"CrLf", {"\r\n"}},
                      LineEndCase{"Cr", {"\r"}},
                      LineEndCase{"CrThenCrLfMakeTwo", {"\r", "\r\n"}},
                      LineEndCase{"LfAndCr", {"\n", "\n", "\r"}},
                      LineEndCase{"AllThreeMixed", {"\r\n", "\r", "\n"}}),
    [](const ::testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });
// clang-format on

// The mark some programs put at the start of a UTF-8 file, once or, saved
// again by another program, twice or more: the teacher never sees it, and
// the file reads as without it. In a comment or a blank line, which are
// not read, a mark is let be too.
TEST(WordFile, MarksAtTheStartAndInLinesNotReadAreTaken) {
    const std::string mark = "\xEF\xBB\xBF";
    // From its first title line on: a mark too many before it is read.
    const std::string body = std::strchr(kTwoTypes, '=');
    const WordFile plain = check(body);
    // The first three have one, two and three marks before the title. The fourth has a first line
    // of marks alone, the fifth marks in a comment and on a blank line ahead of the title, the
    // last one the same two after the final word.
    for (const std::string& bytes :
         {mark + body, mark + mark + body, mark + mark + mark + body, mark + mark + "\r\n" + body,
          "# nota" + mark + "\n" + mark + "\n" + body, body + "  " + mark + "# fine\n" + mark + "\t\n"}) {
        const WordFile f = check(bytes);
        // The bytes are printed escaped, since the marks that tell the variants apart would not
        // show on a terminal.
        ASSERT_EQ(f.errors, std::vector<std::string>{}) << ::testing::PrintToString(bytes);
        ASSERT_EQ(f.types.size(), plain.types.size());
        for (std::size_t t = 0; t < f.types.size(); ++t) {
            EXPECT_EQ(f.types[t].title, plain.types[t].title);
            EXPECT_EQ(f.types[t].words, plain.types[t].words);
        }
    }
}

// The last line counts even if the file stops without a line end, and the ends before it may be of
// mixed kinds.
TEST(WordFile, NoLineEndAfterTheLastWord) {
    const WordFile f = check("= T\nmucca\r\ncavallo");
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    EXPECT_EQ(f.types[0].words, (std::vector<std::string>{"MUCCA", "CAVALLO"}));
}

// The path as it would be given to the program, in UTF-8; its title beside it is in the one-byte
// code of the menu font.
struct UntitledCase {
    const char* fileName;
    std::string title;
};

void PrintTo(const UntitledCase& c, std::ostream* os) { *os << c.fileName; }

class UntitledFirstType : public ::testing::TestWithParam<UntitledCase> {};

// Words before the first title line form a type of their own. Its title is the last part of the
// path, after either kind of slash, without its last extension: "doppio.punto.txt" gives
// "doppio.punto". A character the menu font lacks becomes a question mark here, while in a written
// title it is a fault.
TEST_P(UntitledFirstType, NamedAfterTheFile) {
    const WordFile f = checkWordFile(GetParam().fileName, "# note\nmucca\ncavallo\n= Bosco\nlupo\n");
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), 2u);
    EXPECT_EQ(f.types[0].title, GetParam().title);
    EXPECT_EQ(f.types[0].words, (std::vector<std::string>{"MUCCA", "CAVALLO"}));
    EXPECT_EQ(f.types[1].title, "Bosco");
    EXPECT_EQ(f.types[1].words, std::vector<std::string>{"LUPO"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, UntitledFirstType,
    ::testing::Values(UntitledCase{"seconda.txt", "seconda"},
                      UntitledCase{"/home/maestra/parole/classe seconda.txt", "classe seconda"},
                      UntitledCase{"C:\\parole\\città.txt", "citt\x85"},
                      UntitledCase{"senza_estensione", "senza_estensione"},
                      UntitledCase{"doppio.punto.txt", "doppio.punto"},
                      UntitledCase{"mucche\xF0\x9F\x90\x84.txt", "mucche?"},
                      UntitledCase{"/Users/maestra/citta\u0300.txt", "citt\x85"}));
// clang-format on

TEST(WordFile, UntitledTypeQuotedInMessagesAsTheMenuShowsIt) {
    EXPECT_EQ(checkWordFile("città\xF0\x9F\x90\x84.txt", lines(51, word)).errors,
              std::vector<std::string>{"città\xF0\x9F\x90\x84.txt:51:1: più di 50 parole nel tipo «città?»: "
                                       "questa è la cinquantunesima"});
}

// ---- Limits at their edges ----------------------------------------------

TEST(WordFileLimits, OneWordInEachOfTenTypes) {
    // Each call gives a title and one word, so this is both the largest number of types and the
    // smallest number of words in each.
    const WordFile f = check(lines(10, [](int i) { return "= Tipo " + std::to_string(i) + "\n" + word(i); }));
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), 10u);
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(f.types[t].title, "Tipo " + std::to_string(t + 1));
        EXPECT_EQ(f.types[t].words.size(), 1u);
    }
}

TEST(WordFileLimits, FiftyWordsInEachOfTenTypes) {
    // The inner list already ends with a line end and the outer call adds another, so an empty
    // line follows each type. It must not count as a word, or each type would have 51.
    const WordFile f = check(lines(10, [](int t) { return "= Tipo " + std::to_string(t) + "\n" + lines(50, word); }));
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    ASSERT_EQ(f.types.size(), 10u);
    for (const WordFileType& t : f.types) {
        ASSERT_EQ(t.words.size(), 50u);
        EXPECT_EQ(t.words[0], "PAROLAA");
        // word(50) ends in the letter at 49 % 26 = 23 from a, which is x. Finding it last shows
        // that the order is kept and that repeated words are not dropped.
        EXPECT_EQ(t.words[49], "PAROLAX");
    }
}

// The type without a title takes one of the ten places, so nine titled ones are the most that can
// follow it. The eleventh is tried in ElevenTypesWithTheUntitledOne.
TEST(WordFileLimits, UntitledTypeAndNineTitledOnes) {
    const WordFile f = check("casa\n" + lines(9, [](int i) { return "= T" + std::to_string(i) + "\ncasa"; }));
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    EXPECT_EQ(f.types.size(), 10u);
}

// ---- Bad files: every fault with its message, line and column -----------

struct BadCase {
    const char* name;
    // The bytes exactly as in the file. A case with a NUL inside builds its string with an
    // explicit length, because a plain literal would end at the NUL.
    std::string bytes;
    // Every message expected, in order of line and then column, with messages about the whole file
    // carrying no line number.
    std::vector<std::string> errors;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Lines and columns count from 1, and columns count characters, not bytes: in "= Animali", a cow
// and "e €", the cow is at 11 and the euro sign at 15, although the cow takes four bytes. Marks at
// the start of the file take no column, and a vowel with its combining accent takes one.
class BadFiles : public ::testing::TestWithParam<BadCase> {};

// A text that is too long is placed at the first character that goes over the limit, counted after
// conversion. With 2 blanks, 12 letters, 3 blanks and 12 letters, the blanks in front go and the
// three become one, giving 25 characters; the last letter is over, and its column in the file is 2
// + 12 + 3 + 12 = 29.
TEST_P(BadFiles, EveryFaultListed) {
    const WordFile f = check(GetParam().bytes);
    // The whole lists are compared, so a message too many, a missing one or a changed order fails
    // as well as a wrong text.
    EXPECT_EQ(f.errors, GetParam().errors);
    EXPECT_TRUE(f.types.empty()) << "a file with faults gives no words";
}

const std::string kAllowed = " non ammesso in una parola (solo lettere, spazi, apostrofo e à è é ì ò ù)";
// Starts with a closing bracket because each case writes the opening one together with the byte it
// expects.
const std::string kNotUtf8 = "): salva il file con la codifica UTF-8";
const std::string kTooManyWords = ": questa è la cinquantunesima";
const std::string kNoLetter = " (solo apostrofi o spazi)";
const std::string kStrayMark =
    "carattere invisibile (U+FEFF), che può stare solo all'inizio del file: cancella la riga e riscrivila";

// Two types of 30 words that are all faults: lines 2 to 31 and 33 to 62.
const std::string kSixtyBadWords =
    "= A\n" + lines(30, [](int) { return "1"; }) + "= B\n" + lines(30, [](int) { return "1"; });

std::vector<std::string> firstFiftyOfSixty() {
    std::vector<std::string> e;
    for (int line = 2; line <= 52; ++line)
        if (line != 32) e.push_back("parole.txt:" + std::to_string(line) + ":1: carattere «1»" + kAllowed);
    // All faults are counted even though only 50 are shown: 30 words in each of two types give 60.
    e.push_back("parole.txt: 60 errori in tutto, qui sono mostrati i primi 50");
    return e;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadCase{"EmptyFile", "", {"parole.txt: il file è vuoto"}},
        BadCase{"OnlyBlankLinesAndMark", "\xEF\xBB\xBF\r\n  \n\t\n", {"parole.txt: il file è vuoto"}},
        BadCase{"OnlyComments", "# elenco\n  # ancora da scrivere\n",
                {"parole.txt: il file non contiene parole, solo commenti"}},
        BadCase{"Digit", "= T\ncasa3\n", {"parole.txt:2:5: carattere «3»" + kAllowed}},
        BadCase{"EveryBadCharacterOfALine", "= T\n  ó-ß casa\n",
                {"parole.txt:2:3: carattere «ó»" + kAllowed, "parole.txt:2:4: carattere «-»" + kAllowed,
                 "parole.txt:2:5: carattere «ß»" + kAllowed}},
        BadCase{"CommentAfterAWord", "= T\nmucca # animale\n", {"parole.txt:2:7: carattere «#»" + kAllowed}},
        BadCase{"ControlCharacterShownByNumber", "= T\nca\x01sa\n", {"parole.txt:2:3: carattere U+0001" + kAllowed}},
        BadCase{"LoneCarriageReturnEndsTheLine", "= T\r\nca\r5a\r\n", {"parole.txt:3:1: carattere «5»" + kAllowed}},
        BadCase{"MarkInsideTheFile", "= T\ncasa\xEF\xBB\xBF\n", {"parole.txt:2:5: " + kStrayMark}},
        BadCase{"MarkNotCountedAsAColumn", "\xEF\xBB\xBF" "cas4\n", {"parole.txt:1:4: carattere «4»" + kAllowed}},
        BadCase{"TwoMarksNotCountedAsColumns", "\xEF\xBB\xBF\xEF\xBB\xBF" "cas4\n", {"parole.txt:1:4: carattere «4»" + kAllowed}},
        BadCase{"MarkAfterTheFirstCharacter", "c\xEF\xBB\xBF" "asa\n", {"parole.txt:1:2: " + kStrayMark}},
        BadCase{"MarkStartingALaterLine", "= T\ncasa\n\xEF\xBB\xBFmela\n", {"parole.txt:3:1: " + kStrayMark}},
        BadCase{"MarkBeforeATitleLeavesItATitle", "= T\ncasa\n \xEF\xBB\xBF= Bosco\nlupo\n", {"parole.txt:3:2: " + kStrayMark}},
        BadCase{"MarkInATitle", "= Bo\xEF\xBB\xBFsco\ncasa\n", {"parole.txt:1:5: " + kStrayMark}},
        BadCase{"MarkAfterTheStartAndABlankLine", "\xEF\xBB\xBF\n\xEF\xBB\xBF" "casa\n", {"parole.txt:2:1: " + kStrayMark}},
        BadCase{"ColumnsCountADecomposedAccentOnce", "= T\ncitta\u0300 5\n", {"parole.txt:2:7: carattere «5»" + kAllowed}},
        BadCase{"DecomposedAccentTheListLacksShownComposed", "= T\nsa\u0301bado u\u0301\n",
                {"parole.txt:2:2: carattere «á»" + kAllowed, "parole.txt:2:8: carattere «ú»" + kAllowed}},
        BadCase{"CombiningAccentOnAConsonant", "= T\nc\u0300asa\n", {"parole.txt:2:2: carattere «\u0300»" + kAllowed}},
        BadCase{"OneCharacter", "= T\n   a  \nuva\n", {"parole.txt:2:4: parola troppo corta: «a» (almeno 2 caratteri)"}},
        BadCase{"OneApostrophe", "= T\n\u2019\n", {"parole.txt:2:1: parola senza nessuna lettera: «\u2019»" + kNoLetter}},
        BadCase{"OnlyApostrophesAndBlanks", "= T\ncasa\n''\n  ' '  \n\u2018\u2019`\n'\u00A0\t'\n",
                {"parole.txt:3:1: parola senza nessuna lettera: «''»" + kNoLetter,
                 "parole.txt:4:3: parola senza nessuna lettera: «' '»" + kNoLetter,
                 "parole.txt:5:1: parola senza nessuna lettera: «\u2018\u2019`»" + kNoLetter,
                 "parole.txt:6:1: parola senza nessuna lettera: «'  '»" + kNoLetter}},
        BadCase{"TwentyFiveCharacters", "= T\nabcdefghijklmnopqrstuvwxy\n",
                {"parole.txt:2:25: parola troppo lunga: 25 caratteri (al massimo 24)"}},
        BadCase{"AccentMakesTwentyFive", "= T\n" + std::string(23, 'z') + "é\n",
                {"parole.txt:2:24: parola troppo lunga: 25 caratteri (al massimo 24)"}},
        BadCase{"LengthCountedAfterJoiningBlanks", "= T\n  " + std::string(12, 'a') + "   " + std::string(12, 'b') + "\n",
                {"parole.txt:2:29: parola troppo lunga: 25 caratteri (al massimo 24)"}},
        BadCase{"Latin1Accent", "= T\nperch\xE9\nmela\n", {"parole.txt:2:6: la riga non è testo UTF-8 (byte 0xE9" + kNotUtf8}},
        BadCase{"OverlongSlash", "= T\na\xC0\xAF" "b\n", {"parole.txt:2:2: la riga non è testo UTF-8 (byte 0xC0" + kNotUtf8}},
        BadCase{"Surrogate", "= T\nà\xED\xA0\x80\n", {"parole.txt:2:2: la riga non è testo UTF-8 (byte 0xED" + kNotUtf8}},
        BadCase{"CutAtLineEnd", "= T\nab\xE2\x82\ncasa\n", {"parole.txt:2:3: la riga non è testo UTF-8 (byte 0xE2" + kNotUtf8}},
        BadCase{"BeyondUnicode", "= T\n\xF4\x90\x80\x80\n", {"parole.txt:2:1: la riga non è testo UTF-8 (byte 0xF4" + kNotUtf8}},
        BadCase{"UnreadableLinesKeepTheirPlace",
                "= Vuoto\n= Cose\xE0\n# note\xE0\n= Pieno\n" + lines(50, word) + "  cos\xE0\n",
                {"parole.txt:1:1: il tipo «Vuoto» non ha nessuna parola",
                 "parole.txt:2:1: il tipo «Cose» non ha nessuna parola",
                 "parole.txt:2:7: la riga non è testo UTF-8 (byte 0xE0" + kNotUtf8,
                 "parole.txt:3:7: la riga non è testo UTF-8 (byte 0xE0" + kNotUtf8,
                 "parole.txt:55:3: più di 50 parole nel tipo «Pieno»" + kTooManyWords,
                 "parole.txt:55:6: la riga non è testo UTF-8 (byte 0xE0" + kNotUtf8}},
        BadCase{"EmptyTitle", "=  \ncasa\n", {"parole.txt:1:1: titolo vuoto dopo il segno ="}},
        BadCase{"TitleOfSixtyOne", "= " + std::string(61, 'T') + "\ncasa\n",
                {"parole.txt:1:63: titolo troppo lungo: 61 caratteri (al massimo 60)"}},
        BadCase{"TitleOverByAStandIn", "= " + std::string(59, 'T') + "È\ncasa\n",
                {"parole.txt:1:62: titolo troppo lungo: 61 caratteri (al massimo 60)"}},
        BadCase{"TitleCharacterTheMenuLacks", "= Animali \xF0\x9F\x90\x84 e \xE2\x82\xAC\ncasa\n",
                {"parole.txt:1:11: carattere «\xF0\x9F\x90\x84» che il menu non può mostrare nel titolo",
                 "parole.txt:1:15: carattere «\xE2\x82\xAC» che il menu non può mostrare nel titolo"}},
        BadCase{"TitleControlCharacters", std::string("= \0Ti\x01tolo\x7F\ncasa\n", 17),
                {"parole.txt:1:3: carattere U+0000 che il menu non può mostrare nel titolo",
                 "parole.txt:1:6: carattere U+0001 che il menu non può mostrare nel titolo",
                 "parole.txt:1:11: carattere U+007F che il menu non può mostrare nel titolo"}},
        BadCase{"TypeWithoutWords", "= Vuoto\n# niente\n= Pieno\ncasa\n",
                {"parole.txt:1:1: il tipo «Vuoto» non ha nessuna parola"}},
        BadCase{"LastTypeWithoutWords", "= Pieno\ncasa\n  =  Ultimo  tipo \n",
                {"parole.txt:3:3: il tipo «Ultimo tipo» non ha nessuna parola"}},
        BadCase{"FaultsInLineOrder", "= Vuoto\n= Pieno\nca5a\n",
                {"parole.txt:1:1: il tipo «Vuoto» non ha nessuna parola", "parole.txt:3:3: carattere «5»" + kAllowed}},
        BadCase{"ElevenTypes", lines(11, [](int i) { return "= T" + std::to_string(i) + "\ncasa"; }),
                {"parole.txt:21:1: più di 10 tipi di parole: qui comincia l'undicesimo"}},
        BadCase{"ElevenTypesWithTheUntitledOne",
                "casa\n" + lines(10, [](int i) { return "= T" + std::to_string(i) + "\ncasa"; }),
                {"parole.txt:20:1: più di 10 tipi di parole: qui comincia l'undicesimo"}},
        BadCase{"FiftyOneWords", "= Animali\n" + lines(51, word),
                {"parole.txt:52:1: più di 50 parole nel tipo «Animali»" + kTooManyWords}},
        BadCase{"FiftyOneWordsUntitled", "# nota\n" + lines(52, word),
                {"parole.txt:52:1: più di 50 parole nel tipo «parole»" + kTooManyWords}},
        BadCase{"BadWordsCountTowardsFifty", "= T\n" + lines(49, [](int) { return "x"; }) + "uva\n  casa\n",
                [] {
                    std::vector<std::string> e;
                    for (int line = 2; line <= 50; ++line)
                        e.push_back("parole.txt:" + std::to_string(line) + ":1: parola troppo corta: «x» (almeno 2 caratteri)");
                    e.push_back("parole.txt:52:3: più di 50 parole nel tipo «T»" + kTooManyWords);
                    return e;
                }()},
        BadCase{"SixtyFaultsShowFifty", kSixtyBadWords, firstFiftyOfSixty()},
        BadCase{"TooLarge", "= T\n" + std::string(kWordFileMaxBytes, 'a'),
                {"parole.txt: il file è troppo grande per un elenco di parole (più di 131072 byte)"}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(WordFileLimits, LargestFileThatIsStillRead) {
    const std::string head = "= T\ncasa\n";
    // The head has 9 bytes and the last line end 1, so the rest is filled with blanks up to the
    // limit itself. They form one very long blank line, which no rule on word length may touch.
    // TooLarge goes 4 bytes over the same limit.
    const std::string bytes = head + std::string(kWordFileMaxBytes - head.size() - 1, ' ') + "\n";
    ASSERT_EQ(bytes.size(), kWordFileMaxBytes);
    EXPECT_EQ(check(bytes).errors, std::vector<std::string>{});
}

// ---- Real files ---------------------------------------------------------

class WordFileOnDisk : public ::testing::Test {
  protected:
    // A folder of each test's own: CTest runs the tests of this fixture in
    // parallel processes.
    fs::path folder =
        fs::path(::testing::TempDir()) /
        ("word_file_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()));
    void SetUp() override {
        // A run that was broken off may have left a folder with the same test name and process
        // number, and its files would mix with the new ones.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        // Only UnreadableFile makes this file, and it takes away all its permissions. In the other
        // tests the call fails, and the error code keeps that from throwing.
        fs::permissions(folder / "chiuso.txt", fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }
    // Writes the bytes unchanged, replacing a file of that name, and gives back its full path. The
    // stream is a temporary, so the file is closed and complete before the path is returned.
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = folder / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
};

TEST_F(WordFileOnDisk, GoodFileWithItsHash) {
    const std::string path = write("classe.txt", kTwoTypes);
    const WordFile f = readWordFile(path);
    ASSERT_EQ(f.errors, std::vector<std::string>{});
    EXPECT_EQ(f.types.size(), 2u);
    // The hash is taken over the bytes of the file as they stand, comments and line ends included,
    // not over the words read from it.
    EXPECT_EQ(f.contentHash, fnv1a64(kTwoTypes));
    std::string changed = kTwoTypes;
    changed[changed.size() - 2] = 'e';  // città -> cittè
    // Same path and same length with one byte changed: the hash has to follow the content, not the
    // name or the size.
    EXPECT_NE(readWordFile(write("classe.txt", changed)).contentHash, f.contentHash);
}

// The message starts with the full path that was passed in, not with the bare file name that
// checkWordFile gets in most tests here.
TEST_F(WordFileOnDisk, MessagesNameThePathAsGiven) {
    const std::string path = write("sbagliato.txt", "= T\ncasa!\n");
    EXPECT_EQ(readWordFile(path).errors, std::vector<std::string>{path + ":2:5: carattere «!»" + kAllowed});
}

// A file name reaches the terminal in every message: its control bytes are
// shown as \xNN, as the other messages of the program show them, so that
// a name holding an escape sequence cannot change what the terminal does.
TEST_F(WordFileOnDisk, ControlBytesOfTheNameShownEscaped) {
    // Four different control bytes, in sequences that would set a window title and turn the text
    // red if a terminal received them. None of the files has to exist for this: the name is only
    // passed along, and the "missing" case counts on there being no such file.
    const std::string raw = "\x1B]0;titolo\x07\x1B[31mrosso\tparole\x7F";
    const std::string shown = "\\x1B]0;titolo\\x07\\x1B[31mrosso\\x09parole\\x7F";
    // One case for each place where a message is put together with the file name, since each of
    // them has to escape it.
    const struct {
        const char* what;
        WordFile file;
        std::string error;
    } cases[] = {
        {"a fault in a line", checkWordFile(raw, "= T\nca5a\n"), shown + ":2:3: carattere «5»" + kAllowed},
        {"the file as a whole", checkWordFile(raw, "# solo\n"), shown + ": il file non contiene parole, solo commenti"},
        {"too large", checkWordFile(raw, std::string(kWordFileMaxBytes + 1, 'a')),
         shown + ": il file è troppo grande per un elenco di parole (più di 131072 byte)"},
        {"missing", readWordFile((folder / raw).string()), (folder / shown).string() + ": il file non esiste"},
        {"how many more", checkWordFile(raw, kSixtyBadWords),
         shown + ": 60 errori in tutto, qui sono mostrati i primi 50"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.file.errors.empty()) << c.what;
        // The last message is compared because the file of sixty faults gives 51, and the one that
        // tells the total comes last. The other cases give a single message.
        EXPECT_EQ(c.file.errors.back(), c.error) << c.what;
        // Every message is searched, so the fifty placed ones of the long list are covered too.
        // The four bytes are all the control bytes the raw name holds.
        for (const std::string& e : c.file.errors) EXPECT_EQ(e.find_first_of("\x1B\x07\t\x7F"), std::string::npos) << e;
    }
}

TEST_F(WordFileOnDisk, FileFaults) {
    const std::string missing = (folder / "manca.txt").string();
    // A path that goes on below an ordinary file. The system reports this differently from a name
    // that is not there, but the teacher gets the same message.
    const std::string underAFile = write("file.txt", "casa\n") + "/dentro.txt";
    // 5000 bytes over the limit, a real file this time, to go with the endless one below.
    const std::string big = write("grande.txt", std::string(kWordFileMaxBytes + 5000, 'a'));
    // The files are written while this table is filled, before the loop reads the first of them.
    // An empty path leaves nothing before the colon of its message.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {missing, missing + ": il file non esiste"},
        {"", ": il file non esiste"},
        {underAFile, underAFile + ": il file non esiste"},
        {folder.string(), folder.string() + ": è una cartella, non un file di parole"},
        {write("vuoto.txt", ""), folder.string() + "/vuoto.txt: il file è vuoto"},
        {big, big + ": il file è troppo grande per un elenco di parole (più di 131072 byte)"},
    };
    for (const auto& c : cases) {
        const WordFile f = readWordFile(c.path);
        EXPECT_EQ(f.errors, std::vector<std::string>{c.error}) << c.path;
        EXPECT_TRUE(f.types.empty());
    }
}

// An endless file is read only as far as a word file may go.
TEST_F(WordFileOnDisk, EndlessFileReadOnlySoFar) {
    // This device never reports an end, so reading until the end of the file would not return. The
    // reader has to stop by its own count of bytes, and the message is the same as for a large
    // file on disk.
    EXPECT_EQ(
        readWordFile("/dev/zero").errors,
        std::vector<std::string>{"/dev/zero: il file è troppo grande per un elenco di parole (più di 131072 byte)"});
}

// A file the user may not read is not reported as missing. Root reads every
// file, so the check drops to an ordinary user first, in a child of its own;
// the child prints the one message it got.
TEST_F(WordFileOnDisk, UnreadableFile) {
    // The message is expected to name this path, which is also used as part of a regular
    // expression; the square brackets around it show that nothing else was printed in the message.
    const std::string path = write("chiuso.txt", "casa\n");
    fs::permissions(path, fs::perms::none);
    // EXPECT_EXIT runs the block in a child process, so giving up root there leaves the test
    // program as it was. The group is changed before the user, because after setuid the right to
    // change it is gone. Exit code 99 means that root could not be dropped, 1 that there was not
    // exactly one message.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(99);
            const auto errors = readWordFile(path).errors;
            for (const auto& e : errors) std::fprintf(stderr, "[%s]\n", e.c_str());
            std::_Exit(errors.size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "\\[" + path + ": non c'è il permesso di leggere il file\\]");
}

// The lists of examples/parole are good files.
TEST(WordFileExamples, EveryListReadsWithoutFaults) {
    // Counted so that an empty folder, for which the loop checks nothing, does not pass.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(TIRLO_EXAMPLES_DIR "/parole")) {
        const WordFile f = readWordFile(entry.path().string());
        EXPECT_EQ(f.errors, std::vector<std::string>{}) << entry.path();
        EXPECT_FALSE(f.types.empty()) << entry.path();
        ++count;
    }
    EXPECT_GE(count, 2);
}

// ---- Files put together at random -------------------------------------

// Lines of good and bad files put together at random: mostly words,
// titles, comments and blank lines, now and then a piece that breaks a
// rule. Whatever comes of them, a good result keeps every rule and a bad
// one is a list of well-formed messages.
const std::string kGoodPieces[] = {
    "mucca",
    "l'oca",
    "L\xE2\x80\x99",
    "perch\xC3\xA9",
    "CITT\xC3\x80",
    "\xC3\x88",
    "gatto",
    "scialacqua il patrimonio",
    "zz",
    "a",
    "`",
    "\t",
    "\xC2\xA0",
    "citta\xCC\x80",
};
// Pieces that often cause a fault but not always: a "#" inside a comment is harmless, and a CR
// just splits its line in two. The NUL needs the explicit length, because a string made from the
// literal alone would be empty.
const std::string kBadPieces[] = {
    "3",
    "-",
    "\xE2\x82\xAC",
    "\xF0\x9F\x90\x84",
    "\xE9",
    "\xC0\xAF",
    "\xED\xA0\x80",
    "\xE2\x82",
    std::string("\0", 1),
    "\xC3\xB3",
    "\r",
    "\xEF\xBB\xBF",
    "=",
    "#",
    "\xCC\x81",
};

// The array size is deduced from the argument, and the bounds of the distribution are both
// included, hence N - 1. The reference points into the array passed in, which has to outlive its
// use.
template <std::size_t N>
const std::string& anyOf(const std::string (&pieces)[N], std::mt19937& random) {
    return pieces[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// The generator is passed by reference, so each file goes on from where the last one left it.
// About one file in five starts with a mark, and half of them use CR LF.
std::string randomFile(std::mt19937& random) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text = percent(random) < 20 ? "\xEF\xBB\xBF" : "";
    // One file in ten may have up to 140 lines. At about 12 titles in 100 lines, the short ones
    // seldom pass ten types, while the long ones often can. Zero lines are possible too and give
    // an empty file, or one with only a mark.
    const int lineCount = std::uniform_int_distribution<int>(0, percent(random) < 10 ? 140 : 30)(random);
    const std::string end = percent(random) < 50 ? "\n" : "\r\n";
    for (int i = 0; i < lineCount; ++i) {
        // Out of 100 lines about 12 are titles, 8 comments, 5 blank and 75 words.
        const int kind = percent(random);
        std::string line;
        if (kind < 12) {
            // "Tipo " has 5 characters, so up to 55 letters make a good title of at most 60, and
            // 56 to 60 letters one that is too long.
            line = "= Tipo " + std::string(std::uniform_int_distribution<std::size_t>(0, 60)(random), 'x');
        } else if (kind < 20) {
            line = "# una nota";
        } else if (kind < 25) {
            line = "  ";
        } else {
            const int pieces = std::uniform_int_distribution<int>(1, 3)(random);
            // One to three pieces with a blank between them. Good pieces may still add up to a
            // fault: "a" alone is too short, and the phrase of 24 characters is too long with any
            // other word beside it.
            for (int k = 0; k < pieces; ++k) line += std::string(k ? " " : "") + anyOf(kGoodPieces, random);
        }
        // Put in the middle by bytes, not characters, so it can also cut a letter in two: the È
        // has two bytes, and a piece inserted after the first leaves a line that is not UTF-8.
        if (percent(random) < 3) line.insert(line.size() / 2, anyOf(kBadPieces, random));
        text += line + end;
    }
    return text;
}

// An ASSERT needs a function that returns nothing and ends only that function, not the test. The
// caller therefore asks for failures itself after each file.
void expectGoodResult(const WordFile& f) {
    ASSERT_GE(f.types.size(), 1u);
    ASSERT_LE(f.types.size(), 10u);
    for (const WordFileType& t : f.types) {
        EXPECT_GE(t.title.size(), 1u);
        EXPECT_LE(t.title.size(), 60u);
        // Read as unsigned, since the accented letters of the menu lie above 0x7F and would be
        // negative, and so below 0x20, as a signed char.
        for (unsigned char c : t.title) EXPECT_TRUE(c >= 0x20 && fontHasGlyph(c)) << int(c);
        EXPECT_GE(t.words.size(), 1u);
        EXPECT_LE(t.words.size(), 50u);
        for (const std::string& w : t.words) {
            EXPECT_GE(w.size(), 2u) << w;
            EXPECT_LE(w.size(), 24u) << w;
            EXPECT_EQ(w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ '"), std::string::npos) << w;
            // Blanks and apostrophes are allowed in a word but do not make one, so at least one
            // letter is required besides the check above.
            EXPECT_NE(w.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << w;
            EXPECT_NE(w.front(), ' ');
            EXPECT_NE(w.back(), ' ');
            EXPECT_EQ(w.find("  "), std::string::npos) << w;
        }
    }
}

// Each message is also put back into a small file as a comment: comments are not read for their
// words, but bytes that are not UTF-8 are a fault there too, so a broken message would show.
void expectMessages(const WordFile& f, std::size_t lineCount) {
    EXPECT_TRUE(f.types.empty());
    // 50 faults and the line that tells how many there were in all.
    ASSERT_LE(f.errors.size(), 51u);
    // The whole message has to match, and the dot does not match a line end, so a message that
    // broke over two lines would fail both patterns.
    const std::regex placed("parole\\.txt:([0-9]+):([0-9]+): .+");
    const std::regex whole("parole\\.txt: .+");
    for (const std::string& e : f.errors) {
        std::smatch m;
        if (std::regex_match(e, m, placed)) {
            EXPECT_GE(std::stoul(m[1]), 1u) << e;
            // No fault may be placed beyond the end of the file; the caller counts the lines by
            // itself, without the checker.
            EXPECT_LE(std::stoul(m[1]), lineCount) << e;
            EXPECT_GE(std::stoul(m[2]), 1u) << e;
        } else {
            EXPECT_TRUE(std::regex_match(e, whole)) << e;
        }
        // The messages are UTF-8 for the terminal, whatever the file held.
        EXPECT_EQ(checkWordFile("m.txt", "= T\n# " + e + "\ncasa\n").errors, std::vector<std::string>{}) << e;
    }
}

// CR LF, LF and a CR alone each end one line.
std::size_t lineEnds(const std::string& bytes) {
    // A CR counts only if no LF follows, and a CR LF is counted at its LF, so "a\r\nb\rc\n" has 3.
    // For a CR at the very end of the bytes the comparison gets one character only, differs, and
    // counts it.
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes.compare(i, 2, "\r\n") != 0)) ++n;
    return n;
}

TEST(WordFileRandom, EveryResultKeepsTheRules) {
    // The fixed seed makes a failure come back on the next run. The standard fixes the numbers of
    // the generator but not those of the distributions, so another standard library may build
    // other files.
    std::mt19937 random(18);
    int good = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string bytes = randomFile(random);
        const WordFile f = check(bytes);
        if (f.errors.empty()) {
            ++good;
            expectGoodResult(f);
        } else {
            // One more than the line ends, for text after the last of them; it is also right for a
            // file with no line end at all.
            expectMessages(f, lineEnds(bytes) + 1);
        }
        // Stops at the first file that breaks a rule and prints its number and bytes, instead of
        // going on to repeat the same fault for many others.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "file " << i << ": " << ::testing::PrintToString(bytes);
            return;
        }
    }
    // Both outcomes were met.
    EXPECT_GT(good, 0);
    // If the pieces or the percentages are changed so that all files come out good, or none, one
    // of the two helpers would no longer be used; these limits make that fail.
    EXPECT_LT(good, 3000);
}

// ---- The content hash ---------------------------------------------------

TEST(Fnv1a64, KnownVectors) {
    // With no bytes to mix in, the result is the starting value of 64-bit FNV-1a. One letter tests
    // a single round, and "foobar" that the rounds follow each other in the order of the bytes.
    const struct {
        const char* text;
        std::uint64_t hash;
    } cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
    };
    for (const auto& c : cases) EXPECT_EQ(fnv1a64(c.text), c.hash) << c.text;
}

}  // namespace
