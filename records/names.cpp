// The checks of a pupil's name and of a class file, and the folding that
// tells two spellings of one pupil.
#include "records/names.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "services/cp437.h"
#include "services/messages.h"

namespace records {

namespace {

// The combining marks that compose with Latin letters, each with its
// canonical combining class: marks of different classes (above, below,
// attached) may come in either order and mean the same letter.
constexpr char32_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303, kMacron = 0x0304,
                   kBreve = 0x0306, kDotAbove = 0x0307, kDiaeresis = 0x0308, kHookAbove = 0x0309, kRingAbove = 0x030A,
                   kDoubleAcute = 0x030B, kCaron = 0x030C, kDoubleGrave = 0x030F, kInvertedBreve = 0x0311,
                   kHorn = 0x031B, kDotBelow = 0x0323, kDiaeresisBelow = 0x0324, kRingBelow = 0x0325,
                   kCommaBelow = 0x0326, kCedilla = 0x0327, kOgonek = 0x0328, kCircumflexBelow = 0x032D,
                   kBreveBelow = 0x032E, kTildeBelow = 0x0330, kMacronBelow = 0x0331;

// Gives 0 for whatever is not a listed mark, and composed() reads that 0 as "a letter starts
// here". The numbers themselves matter only by their order: attached marks (202, 216) sort before
// those below (220), and those before the ones above (230). A mark added to the constants needs
// its class here too, unless it lies in the range of the default case; otherwise it would be taken
// for a letter.
int combiningClass(char32_t c) {
    switch (c) {
        case kHorn: return 216;
        case kDotBelow:
        case kDiaeresisBelow:
        case kRingBelow:
        case kCommaBelow:
        case kCircumflexBelow:
        case kBreveBelow:
        case kTildeBelow:
        case kMacronBelow: return 220;
        case kCedilla:
        case kOgonek: return 202;
        // Covers the whole span U+0300 to U+0311, so marks in it that have no constant also get
        // 230: they are sorted as marks above, though no pair of the table composes them.
        default: return c >= kGrave && c <= kInvertedBreve ? 230 : 0;
    }
}

// One step of composition. A letter with two marks takes two entries, one after the other: A with
// dot below gives Ạ, and Ạ with circumflex gives Ậ. The base of the second entry must be the
// composed letter of the first, with the mark of the lower class taken first, since composed()
// offers the marks in that order.
struct Composition {
    char32_t base;  // a letter, itself composed or not
    char32_t mark;
    char32_t composed;
};

// Every letter of Latin-1, Latin Extended-A, -B and Additional that Unicode
// composes (NFC) from a letter and one mark; a letter with two marks (Vietnamese
// ấ) is the composed letter of one (â) with the other. Read backwards, the
// table decomposes.
// clang-format off
const Composition kCompositions[] = {
    // grave accent
    {U'A', kGrave, U'À'}, {U'E', kGrave, U'È'}, {U'I', kGrave, U'Ì'}, {U'O', kGrave, U'Ò'}, {U'U', kGrave, U'Ù'},
    {U'a', kGrave, U'à'}, {U'e', kGrave, U'è'}, {U'i', kGrave, U'ì'}, {U'o', kGrave, U'ò'}, {U'u', kGrave, U'ù'},
    {U'Ü', kGrave, U'Ǜ'}, {U'ü', kGrave, U'ǜ'}, {U'N', kGrave, U'Ǹ'}, {U'n', kGrave, U'ǹ'}, {U'Ē', kGrave, U'Ḕ'},
    {U'ē', kGrave, U'ḕ'}, {U'Ō', kGrave, U'Ṑ'}, {U'ō', kGrave, U'ṑ'}, {U'W', kGrave, U'Ẁ'}, {U'w', kGrave, U'ẁ'},
    {U'Â', kGrave, U'Ầ'}, {U'â', kGrave, U'ầ'}, {U'Ă', kGrave, U'Ằ'}, {U'ă', kGrave, U'ằ'}, {U'Ê', kGrave, U'Ề'},
    {U'ê', kGrave, U'ề'}, {U'Ô', kGrave, U'Ồ'}, {U'ô', kGrave, U'ồ'}, {U'Ơ', kGrave, U'Ờ'}, {U'ơ', kGrave, U'ờ'},
    {U'Ư', kGrave, U'Ừ'}, {U'ư', kGrave, U'ừ'}, {U'Y', kGrave, U'Ỳ'}, {U'y', kGrave, U'ỳ'},
    // acute accent
    {U'A', kAcute, U'Á'}, {U'E', kAcute, U'É'}, {U'I', kAcute, U'Í'}, {U'O', kAcute, U'Ó'}, {U'U', kAcute, U'Ú'},
    {U'Y', kAcute, U'Ý'}, {U'a', kAcute, U'á'}, {U'e', kAcute, U'é'}, {U'i', kAcute, U'í'}, {U'o', kAcute, U'ó'},
    {U'u', kAcute, U'ú'}, {U'y', kAcute, U'ý'}, {U'C', kAcute, U'Ć'}, {U'c', kAcute, U'ć'}, {U'L', kAcute, U'Ĺ'},
    {U'l', kAcute, U'ĺ'}, {U'N', kAcute, U'Ń'}, {U'n', kAcute, U'ń'}, {U'R', kAcute, U'Ŕ'}, {U'r', kAcute, U'ŕ'},
    {U'S', kAcute, U'Ś'}, {U's', kAcute, U'ś'}, {U'Z', kAcute, U'Ź'}, {U'z', kAcute, U'ź'}, {U'Ü', kAcute, U'Ǘ'},
    {U'ü', kAcute, U'ǘ'}, {U'G', kAcute, U'Ǵ'}, {U'g', kAcute, U'ǵ'}, {U'Å', kAcute, U'Ǻ'}, {U'å', kAcute, U'ǻ'},
    {U'Æ', kAcute, U'Ǽ'}, {U'æ', kAcute, U'ǽ'}, {U'Ø', kAcute, U'Ǿ'}, {U'ø', kAcute, U'ǿ'}, {U'Ç', kAcute, U'Ḉ'},
    {U'ç', kAcute, U'ḉ'}, {U'Ē', kAcute, U'Ḗ'}, {U'ē', kAcute, U'ḗ'}, {U'Ï', kAcute, U'Ḯ'}, {U'ï', kAcute, U'ḯ'},
    {U'K', kAcute, U'Ḱ'}, {U'k', kAcute, U'ḱ'}, {U'M', kAcute, U'Ḿ'}, {U'm', kAcute, U'ḿ'}, {U'Õ', kAcute, U'Ṍ'},
    {U'õ', kAcute, U'ṍ'}, {U'Ō', kAcute, U'Ṓ'}, {U'ō', kAcute, U'ṓ'}, {U'P', kAcute, U'Ṕ'}, {U'p', kAcute, U'ṕ'},
    {U'Ũ', kAcute, U'Ṹ'}, {U'ũ', kAcute, U'ṹ'}, {U'W', kAcute, U'Ẃ'}, {U'w', kAcute, U'ẃ'}, {U'Â', kAcute, U'Ấ'},
    {U'â', kAcute, U'ấ'}, {U'Ă', kAcute, U'Ắ'}, {U'ă', kAcute, U'ắ'}, {U'Ê', kAcute, U'Ế'}, {U'ê', kAcute, U'ế'},
    {U'Ô', kAcute, U'Ố'}, {U'ô', kAcute, U'ố'}, {U'Ơ', kAcute, U'Ớ'}, {U'ơ', kAcute, U'ớ'}, {U'Ư', kAcute, U'Ứ'},
    {U'ư', kAcute, U'ứ'},
    // circumflex accent
    {U'A', kCircumflex, U'Â'}, {U'E', kCircumflex, U'Ê'}, {U'I', kCircumflex, U'Î'}, {U'O', kCircumflex, U'Ô'},
    {U'U', kCircumflex, U'Û'}, {U'a', kCircumflex, U'â'}, {U'e', kCircumflex, U'ê'}, {U'i', kCircumflex, U'î'},
    {U'o', kCircumflex, U'ô'}, {U'u', kCircumflex, U'û'}, {U'C', kCircumflex, U'Ĉ'}, {U'c', kCircumflex, U'ĉ'},
    {U'G', kCircumflex, U'Ĝ'}, {U'g', kCircumflex, U'ĝ'}, {U'H', kCircumflex, U'Ĥ'}, {U'h', kCircumflex, U'ĥ'},
    {U'J', kCircumflex, U'Ĵ'}, {U'j', kCircumflex, U'ĵ'}, {U'S', kCircumflex, U'Ŝ'}, {U's', kCircumflex, U'ŝ'},
    {U'W', kCircumflex, U'Ŵ'}, {U'w', kCircumflex, U'ŵ'}, {U'Y', kCircumflex, U'Ŷ'}, {U'y', kCircumflex, U'ŷ'},
    {U'Z', kCircumflex, U'Ẑ'}, {U'z', kCircumflex, U'ẑ'}, {U'Ạ', kCircumflex, U'Ậ'}, {U'ạ', kCircumflex, U'ậ'},
    {U'Ẹ', kCircumflex, U'Ệ'}, {U'ẹ', kCircumflex, U'ệ'}, {U'Ọ', kCircumflex, U'Ộ'}, {U'ọ', kCircumflex, U'ộ'},
    // tilde
    {U'A', kTilde, U'Ã'}, {U'N', kTilde, U'Ñ'}, {U'O', kTilde, U'Õ'}, {U'a', kTilde, U'ã'}, {U'n', kTilde, U'ñ'},
    {U'o', kTilde, U'õ'}, {U'I', kTilde, U'Ĩ'}, {U'i', kTilde, U'ĩ'}, {U'U', kTilde, U'Ũ'}, {U'u', kTilde, U'ũ'},
    {U'V', kTilde, U'Ṽ'}, {U'v', kTilde, U'ṽ'}, {U'Â', kTilde, U'Ẫ'}, {U'â', kTilde, U'ẫ'}, {U'Ă', kTilde, U'Ẵ'},
    {U'ă', kTilde, U'ẵ'}, {U'E', kTilde, U'Ẽ'}, {U'e', kTilde, U'ẽ'}, {U'Ê', kTilde, U'Ễ'}, {U'ê', kTilde, U'ễ'},
    {U'Ô', kTilde, U'Ỗ'}, {U'ô', kTilde, U'ỗ'}, {U'Ơ', kTilde, U'Ỡ'}, {U'ơ', kTilde, U'ỡ'}, {U'Ư', kTilde, U'Ữ'},
    {U'ư', kTilde, U'ữ'}, {U'Y', kTilde, U'Ỹ'}, {U'y', kTilde, U'ỹ'},
    // macron
    {U'A', kMacron, U'Ā'}, {U'a', kMacron, U'ā'}, {U'E', kMacron, U'Ē'}, {U'e', kMacron, U'ē'}, {U'I', kMacron, U'Ī'},
    {U'i', kMacron, U'ī'}, {U'O', kMacron, U'Ō'}, {U'o', kMacron, U'ō'}, {U'U', kMacron, U'Ū'}, {U'u', kMacron, U'ū'},
    {U'Ü', kMacron, U'Ǖ'}, {U'ü', kMacron, U'ǖ'}, {U'Ä', kMacron, U'Ǟ'}, {U'ä', kMacron, U'ǟ'}, {U'Ȧ', kMacron, U'Ǡ'},
    {U'ȧ', kMacron, U'ǡ'}, {U'Æ', kMacron, U'Ǣ'}, {U'æ', kMacron, U'ǣ'}, {U'Ǫ', kMacron, U'Ǭ'}, {U'ǫ', kMacron, U'ǭ'},
    {U'Ö', kMacron, U'Ȫ'}, {U'ö', kMacron, U'ȫ'}, {U'Õ', kMacron, U'Ȭ'}, {U'õ', kMacron, U'ȭ'}, {U'Ȯ', kMacron, U'Ȱ'},
    {U'ȯ', kMacron, U'ȱ'}, {U'Y', kMacron, U'Ȳ'}, {U'y', kMacron, U'ȳ'}, {U'G', kMacron, U'Ḡ'}, {U'g', kMacron, U'ḡ'},
    {U'Ḷ', kMacron, U'Ḹ'}, {U'ḷ', kMacron, U'ḹ'}, {U'Ṛ', kMacron, U'Ṝ'}, {U'ṛ', kMacron, U'ṝ'},
    // breve
    {U'A', kBreve, U'Ă'}, {U'a', kBreve, U'ă'}, {U'E', kBreve, U'Ĕ'}, {U'e', kBreve, U'ĕ'}, {U'G', kBreve, U'Ğ'},
    {U'g', kBreve, U'ğ'}, {U'I', kBreve, U'Ĭ'}, {U'i', kBreve, U'ĭ'}, {U'O', kBreve, U'Ŏ'}, {U'o', kBreve, U'ŏ'},
    {U'U', kBreve, U'Ŭ'}, {U'u', kBreve, U'ŭ'}, {U'Ȩ', kBreve, U'Ḝ'}, {U'ȩ', kBreve, U'ḝ'}, {U'Ạ', kBreve, U'Ặ'},
    {U'ạ', kBreve, U'ặ'},
    // dot above
    {U'C', kDotAbove, U'Ċ'}, {U'c', kDotAbove, U'ċ'}, {U'E', kDotAbove, U'Ė'}, {U'e', kDotAbove, U'ė'},
    {U'G', kDotAbove, U'Ġ'}, {U'g', kDotAbove, U'ġ'}, {U'I', kDotAbove, U'İ'}, {U'Z', kDotAbove, U'Ż'},
    {U'z', kDotAbove, U'ż'}, {U'A', kDotAbove, U'Ȧ'}, {U'a', kDotAbove, U'ȧ'}, {U'O', kDotAbove, U'Ȯ'},
    {U'o', kDotAbove, U'ȯ'}, {U'B', kDotAbove, U'Ḃ'}, {U'b', kDotAbove, U'ḃ'}, {U'D', kDotAbove, U'Ḋ'},
    {U'd', kDotAbove, U'ḋ'}, {U'F', kDotAbove, U'Ḟ'}, {U'f', kDotAbove, U'ḟ'}, {U'H', kDotAbove, U'Ḣ'},
    {U'h', kDotAbove, U'ḣ'}, {U'M', kDotAbove, U'Ṁ'}, {U'm', kDotAbove, U'ṁ'}, {U'N', kDotAbove, U'Ṅ'},
    {U'n', kDotAbove, U'ṅ'}, {U'P', kDotAbove, U'Ṗ'}, {U'p', kDotAbove, U'ṗ'}, {U'R', kDotAbove, U'Ṙ'},
    {U'r', kDotAbove, U'ṙ'}, {U'S', kDotAbove, U'Ṡ'}, {U's', kDotAbove, U'ṡ'}, {U'Ś', kDotAbove, U'Ṥ'},
    {U'ś', kDotAbove, U'ṥ'}, {U'Š', kDotAbove, U'Ṧ'}, {U'š', kDotAbove, U'ṧ'}, {U'Ṣ', kDotAbove, U'Ṩ'},
    {U'ṣ', kDotAbove, U'ṩ'}, {U'T', kDotAbove, U'Ṫ'}, {U't', kDotAbove, U'ṫ'}, {U'W', kDotAbove, U'Ẇ'},
    {U'w', kDotAbove, U'ẇ'}, {U'X', kDotAbove, U'Ẋ'}, {U'x', kDotAbove, U'ẋ'}, {U'Y', kDotAbove, U'Ẏ'},
    {U'y', kDotAbove, U'ẏ'}, {U'ſ', kDotAbove, U'ẛ'},
    // diaeresis
    {U'A', kDiaeresis, U'Ä'}, {U'E', kDiaeresis, U'Ë'}, {U'I', kDiaeresis, U'Ï'}, {U'O', kDiaeresis, U'Ö'},
    {U'U', kDiaeresis, U'Ü'}, {U'a', kDiaeresis, U'ä'}, {U'e', kDiaeresis, U'ë'}, {U'i', kDiaeresis, U'ï'},
    {U'o', kDiaeresis, U'ö'}, {U'u', kDiaeresis, U'ü'}, {U'y', kDiaeresis, U'ÿ'}, {U'Y', kDiaeresis, U'Ÿ'},
    {U'H', kDiaeresis, U'Ḧ'}, {U'h', kDiaeresis, U'ḧ'}, {U'Õ', kDiaeresis, U'Ṏ'}, {U'õ', kDiaeresis, U'ṏ'},
    {U'Ū', kDiaeresis, U'Ṻ'}, {U'ū', kDiaeresis, U'ṻ'}, {U'W', kDiaeresis, U'Ẅ'}, {U'w', kDiaeresis, U'ẅ'},
    {U'X', kDiaeresis, U'Ẍ'}, {U'x', kDiaeresis, U'ẍ'}, {U't', kDiaeresis, U'ẗ'},
    // hook above
    {U'A', kHookAbove, U'Ả'}, {U'a', kHookAbove, U'ả'}, {U'Â', kHookAbove, U'Ẩ'}, {U'â', kHookAbove, U'ẩ'},
    {U'Ă', kHookAbove, U'Ẳ'}, {U'ă', kHookAbove, U'ẳ'}, {U'E', kHookAbove, U'Ẻ'}, {U'e', kHookAbove, U'ẻ'},
    {U'Ê', kHookAbove, U'Ể'}, {U'ê', kHookAbove, U'ể'}, {U'I', kHookAbove, U'Ỉ'}, {U'i', kHookAbove, U'ỉ'},
    {U'O', kHookAbove, U'Ỏ'}, {U'o', kHookAbove, U'ỏ'}, {U'Ô', kHookAbove, U'Ổ'}, {U'ô', kHookAbove, U'ổ'},
    {U'Ơ', kHookAbove, U'Ở'}, {U'ơ', kHookAbove, U'ở'}, {U'U', kHookAbove, U'Ủ'}, {U'u', kHookAbove, U'ủ'},
    {U'Ư', kHookAbove, U'Ử'}, {U'ư', kHookAbove, U'ử'}, {U'Y', kHookAbove, U'Ỷ'}, {U'y', kHookAbove, U'ỷ'},
    // ring above
    {U'A', kRingAbove, U'Å'}, {U'a', kRingAbove, U'å'}, {U'U', kRingAbove, U'Ů'}, {U'u', kRingAbove, U'ů'},
    {U'w', kRingAbove, U'ẘ'}, {U'y', kRingAbove, U'ẙ'},
    // double acute accent
    {U'O', kDoubleAcute, U'Ő'}, {U'o', kDoubleAcute, U'ő'}, {U'U', kDoubleAcute, U'Ű'}, {U'u', kDoubleAcute, U'ű'},
    // caron
    {U'C', kCaron, U'Č'}, {U'c', kCaron, U'č'}, {U'D', kCaron, U'Ď'}, {U'd', kCaron, U'ď'}, {U'E', kCaron, U'Ě'},
    {U'e', kCaron, U'ě'}, {U'L', kCaron, U'Ľ'}, {U'l', kCaron, U'ľ'}, {U'N', kCaron, U'Ň'}, {U'n', kCaron, U'ň'},
    {U'R', kCaron, U'Ř'}, {U'r', kCaron, U'ř'}, {U'S', kCaron, U'Š'}, {U's', kCaron, U'š'}, {U'T', kCaron, U'Ť'},
    {U't', kCaron, U'ť'}, {U'Z', kCaron, U'Ž'}, {U'z', kCaron, U'ž'}, {U'A', kCaron, U'Ǎ'}, {U'a', kCaron, U'ǎ'},
    {U'I', kCaron, U'Ǐ'}, {U'i', kCaron, U'ǐ'}, {U'O', kCaron, U'Ǒ'}, {U'o', kCaron, U'ǒ'}, {U'U', kCaron, U'Ǔ'},
    {U'u', kCaron, U'ǔ'}, {U'Ü', kCaron, U'Ǚ'}, {U'ü', kCaron, U'ǚ'}, {U'G', kCaron, U'Ǧ'}, {U'g', kCaron, U'ǧ'},
    {U'K', kCaron, U'Ǩ'}, {U'k', kCaron, U'ǩ'}, {U'Ʒ', kCaron, U'Ǯ'}, {U'ʒ', kCaron, U'ǯ'}, {U'j', kCaron, U'ǰ'},
    {U'H', kCaron, U'Ȟ'}, {U'h', kCaron, U'ȟ'},
    // double grave accent
    {U'A', kDoubleGrave, U'Ȁ'}, {U'a', kDoubleGrave, U'ȁ'}, {U'E', kDoubleGrave, U'Ȅ'}, {U'e', kDoubleGrave, U'ȅ'},
    {U'I', kDoubleGrave, U'Ȉ'}, {U'i', kDoubleGrave, U'ȉ'}, {U'O', kDoubleGrave, U'Ȍ'}, {U'o', kDoubleGrave, U'ȍ'},
    {U'R', kDoubleGrave, U'Ȑ'}, {U'r', kDoubleGrave, U'ȑ'}, {U'U', kDoubleGrave, U'Ȕ'}, {U'u', kDoubleGrave, U'ȕ'},
    // inverted breve
    {U'A', kInvertedBreve, U'Ȃ'}, {U'a', kInvertedBreve, U'ȃ'}, {U'E', kInvertedBreve, U'Ȇ'},
    {U'e', kInvertedBreve, U'ȇ'}, {U'I', kInvertedBreve, U'Ȋ'}, {U'i', kInvertedBreve, U'ȋ'},
    {U'O', kInvertedBreve, U'Ȏ'}, {U'o', kInvertedBreve, U'ȏ'}, {U'R', kInvertedBreve, U'Ȓ'},
    {U'r', kInvertedBreve, U'ȓ'}, {U'U', kInvertedBreve, U'Ȗ'}, {U'u', kInvertedBreve, U'ȗ'},
    // horn
    {U'O', kHorn, U'Ơ'}, {U'o', kHorn, U'ơ'}, {U'U', kHorn, U'Ư'}, {U'u', kHorn, U'ư'},
    // dot below
    {U'B', kDotBelow, U'Ḅ'}, {U'b', kDotBelow, U'ḅ'}, {U'D', kDotBelow, U'Ḍ'}, {U'd', kDotBelow, U'ḍ'},
    {U'H', kDotBelow, U'Ḥ'}, {U'h', kDotBelow, U'ḥ'}, {U'K', kDotBelow, U'Ḳ'}, {U'k', kDotBelow, U'ḳ'},
    {U'L', kDotBelow, U'Ḷ'}, {U'l', kDotBelow, U'ḷ'}, {U'M', kDotBelow, U'Ṃ'}, {U'm', kDotBelow, U'ṃ'},
    {U'N', kDotBelow, U'Ṇ'}, {U'n', kDotBelow, U'ṇ'}, {U'R', kDotBelow, U'Ṛ'}, {U'r', kDotBelow, U'ṛ'},
    {U'S', kDotBelow, U'Ṣ'}, {U's', kDotBelow, U'ṣ'}, {U'T', kDotBelow, U'Ṭ'}, {U't', kDotBelow, U'ṭ'},
    {U'V', kDotBelow, U'Ṿ'}, {U'v', kDotBelow, U'ṿ'}, {U'W', kDotBelow, U'Ẉ'}, {U'w', kDotBelow, U'ẉ'},
    {U'Z', kDotBelow, U'Ẓ'}, {U'z', kDotBelow, U'ẓ'}, {U'A', kDotBelow, U'Ạ'}, {U'a', kDotBelow, U'ạ'},
    {U'E', kDotBelow, U'Ẹ'}, {U'e', kDotBelow, U'ẹ'}, {U'I', kDotBelow, U'Ị'}, {U'i', kDotBelow, U'ị'},
    {U'O', kDotBelow, U'Ọ'}, {U'o', kDotBelow, U'ọ'}, {U'Ơ', kDotBelow, U'Ợ'}, {U'ơ', kDotBelow, U'ợ'},
    {U'U', kDotBelow, U'Ụ'}, {U'u', kDotBelow, U'ụ'}, {U'Ư', kDotBelow, U'Ự'}, {U'ư', kDotBelow, U'ự'},
    {U'Y', kDotBelow, U'Ỵ'}, {U'y', kDotBelow, U'ỵ'},
    // diaeresis below
    {U'U', kDiaeresisBelow, U'Ṳ'}, {U'u', kDiaeresisBelow, U'ṳ'},
    // ring below
    {U'A', kRingBelow, U'Ḁ'}, {U'a', kRingBelow, U'ḁ'},
    // comma below
    {U'S', kCommaBelow, U'Ș'}, {U's', kCommaBelow, U'ș'}, {U'T', kCommaBelow, U'Ț'}, {U't', kCommaBelow, U'ț'},
    // cedilla
    {U'C', kCedilla, U'Ç'}, {U'c', kCedilla, U'ç'}, {U'G', kCedilla, U'Ģ'}, {U'g', kCedilla, U'ģ'},
    {U'K', kCedilla, U'Ķ'}, {U'k', kCedilla, U'ķ'}, {U'L', kCedilla, U'Ļ'}, {U'l', kCedilla, U'ļ'},
    {U'N', kCedilla, U'Ņ'}, {U'n', kCedilla, U'ņ'}, {U'R', kCedilla, U'Ŗ'}, {U'r', kCedilla, U'ŗ'},
    {U'S', kCedilla, U'Ş'}, {U's', kCedilla, U'ş'}, {U'T', kCedilla, U'Ţ'}, {U't', kCedilla, U'ţ'},
    {U'E', kCedilla, U'Ȩ'}, {U'e', kCedilla, U'ȩ'}, {U'D', kCedilla, U'Ḑ'}, {U'd', kCedilla, U'ḑ'},
    {U'H', kCedilla, U'Ḩ'}, {U'h', kCedilla, U'ḩ'},
    // ogonek
    {U'A', kOgonek, U'Ą'}, {U'a', kOgonek, U'ą'}, {U'E', kOgonek, U'Ę'}, {U'e', kOgonek, U'ę'}, {U'I', kOgonek, U'Į'},
    {U'i', kOgonek, U'į'}, {U'U', kOgonek, U'Ų'}, {U'u', kOgonek, U'ų'}, {U'O', kOgonek, U'Ǫ'}, {U'o', kOgonek, U'ǫ'},
    // circumflex accent below
    {U'D', kCircumflexBelow, U'Ḓ'}, {U'd', kCircumflexBelow, U'ḓ'}, {U'E', kCircumflexBelow, U'Ḙ'},
    {U'e', kCircumflexBelow, U'ḙ'}, {U'L', kCircumflexBelow, U'Ḽ'}, {U'l', kCircumflexBelow, U'ḽ'},
    {U'N', kCircumflexBelow, U'Ṋ'}, {U'n', kCircumflexBelow, U'ṋ'}, {U'T', kCircumflexBelow, U'Ṱ'},
    {U't', kCircumflexBelow, U'ṱ'}, {U'U', kCircumflexBelow, U'Ṷ'}, {U'u', kCircumflexBelow, U'ṷ'},
    // breve below
    {U'H', kBreveBelow, U'Ḫ'}, {U'h', kBreveBelow, U'ḫ'},
    // tilde below
    {U'E', kTildeBelow, U'Ḛ'}, {U'e', kTildeBelow, U'ḛ'}, {U'I', kTildeBelow, U'Ḭ'}, {U'i', kTildeBelow, U'ḭ'},
    {U'U', kTildeBelow, U'Ṵ'}, {U'u', kTildeBelow, U'ṵ'},
    // macron below
    {U'B', kMacronBelow, U'Ḇ'}, {U'b', kMacronBelow, U'ḇ'}, {U'D', kMacronBelow, U'Ḏ'}, {U'd', kMacronBelow, U'ḏ'},
    {U'K', kMacronBelow, U'Ḵ'}, {U'k', kMacronBelow, U'ḵ'}, {U'L', kMacronBelow, U'Ḻ'}, {U'l', kMacronBelow, U'ḻ'},
    {U'N', kMacronBelow, U'Ṉ'}, {U'n', kMacronBelow, U'ṉ'}, {U'R', kMacronBelow, U'Ṟ'}, {U'r', kMacronBelow, U'ṟ'},
    {U'T', kMacronBelow, U'Ṯ'}, {U't', kMacronBelow, U'ṯ'}, {U'Z', kMacronBelow, U'Ẕ'}, {U'z', kMacronBelow, U'ẕ'},
    {U'h', kMacronBelow, U'ẖ'},
};
// clang-format on

std::uint64_t pairKey(char32_t base, char32_t mark) { return static_cast<std::uint64_t>(base) << 32 | mark; }

// Looks up one pair, and returns 0 when the two do not compose, which composed() tests as false.
// The map is built from kCompositions on the first call and kept for the later ones. The key holds
// the base in its upper 32 bits and the mark in its lower: A (0x41) with grave (0x300) is
// 0x4100000300, so two different pairs cannot share a key.
char32_t composedOf(char32_t base, char32_t mark) {
    static const std::unordered_map<std::uint64_t, char32_t> composed = [] {
        std::unordered_map<std::uint64_t, char32_t> map;
        for (const Composition& c : kCompositions) map.emplace(pairKey(c.base, c.mark), c.composed);
        return map;
    }();
    auto found = composed.find(pairKey(base, mark));
    return found == composed.end() ? 0 : found->second;
}

// The same table read the other way, from the composed letter to its entry, or null for a
// character that has no parts. The pointers lead into kCompositions, which lasts as long as the
// program, so callers need not free or copy anything.
const Composition* decompositionOf(char32_t letter) {
    static const std::unordered_map<char32_t, const Composition*> parts = [] {
        std::unordered_map<char32_t, const Composition*> map;
        for (const Composition& c : kCompositions) map.emplace(c.composed, &c);
        return map;
    }();
    auto found = parts.find(letter);
    return found == parts.end() ? nullptr : found->second;
}

// Takes a letter apart down to its bare base by calling itself on the base of each entry. For Ậ it
// finds Ạ with circumflex, then A with dot below, and appends A, dot below, circumflex. It ends
// because each base carries one mark fewer than the letter made from it.
void appendDecomposed(char32_t c, std::u32string& out) {
    if (const Composition* parts = decompositionOf(c)) {
        // The base goes out before its mark: a mark belongs to the letter written before it, and
        // composed() counts on that order.
        appendDecomposed(parts->base, out);
        out.push_back(parts->mark);
    } else {
        out.push_back(c);
    }
}

// Unicode's canonical composition (NFC) as far as the Latin letters go:
// decomposed, the marks put in their canonical order, composed again.
std::u32string composed(const std::u32string& text) {
    // Letters that come composed are taken apart as well, because a further mark may have to go in
    // before one they already hold: â followed by a dot below must become ạ with a circumflex, the
    // only way the table reaches ậ.
    std::u32string parts;
    for (char32_t c : text) appendDecomposed(c, parts);
    // An insertion sort of the marks behind each letter. A letter has class 0, so it is not moved
    // itself, and no mark moves past it to another letter. The comparison is strict, so marks of
    // one class keep the order they were written in, which carries meaning. Example: a, circumflex
    // (230), dot below (220) becomes a, dot below, circumflex.
    for (std::size_t i = 1; i < parts.size(); ++i)
        for (std::size_t j = i;
             j > 0 && combiningClass(parts[j]) != 0 && combiningClass(parts[j - 1]) > combiningClass(parts[j]); --j)
            std::swap(parts[j], parts[j - 1]);
    std::u32string out;
    // The place in `out` of the latest letter, the one that marks may still join; npos until there
    // is one, so that a mark at the very start of the text is kept as it stands.
    std::size_t starter = std::u32string::npos;
    // The class of the character last appended to `out`. A mark that was absorbed into its letter
    // is not appended and leaves this unchanged, since it no longer stands between the letter and
    // the next mark.
    int lastClass = 0;
    for (char32_t c : parts) {
        const int cls = combiningClass(c);
        // A mark composes with the letter before it unless a mark of its own
        // class or a higher one stands between them.
        const bool reaches =
            starter != std::u32string::npos && (out.size() == starter + 1 || (lastClass != 0 && lastClass < cls));
        // Two cases. With c, dot below, caron there is no pair for c and dot below, so the dot
        // stays in `out`; the caron (230) is of a higher class than the dot (220), reaches the c
        // and makes č, followed by the dot. With b, acute, dot above the acute stays, and the dot
        // above, of the same class 230, is held back although ḃ is in the table.
        if (cls != 0 && reaches) {
            if (char32_t letter = composedOf(out[starter], c)) {
                // The letter is replaced where it stands, so the next mark is tried against the
                // composed letter; this is how ạ goes on to become ậ.
                out[starter] = letter;
                continue;
            }
        }
        // Noted before the append, so that it is the index the letter is about to get. Marks that
        // found no pair fall through to here too and are kept behind their letter, so nothing of
        // the text is lost.
        if (cls == 0) starter = out.size();
        lastClass = cls;
        out.push_back(c);
    }
    return out;
}

// Small letters of the capitals of the Latin blocks, by runs: from `first`
// to `last`, every `step`-th code point, each moved as far as `first` is
// from `firstSmall`.
struct CaseRun {
    // Both ends belong to the run. A run of one letter has `first` equal to `last`.
    char32_t first, last, firstSmall;
    // 1 where the capitals follow one another, 2 where capitals and small letters alternate. In
    // the run from Ā (0x100) to Į (0x12E), Ă (0x102) is 2 away and moves to ă (0x103); ă itself is
    // 3 away, which 2 does not divide, and is left alone.
    int step;
};
// clang-format off
const CaseRun kCaseRuns[] = {
    {U'A', U'Z', U'a', 1}, {U'À', U'Ö', U'à', 1}, {U'Ø', U'Þ', U'ø', 1}, {U'Ā', U'Į', U'ā', 2},
    {U'Ĳ', U'Ķ', U'ĳ', 2}, {U'Ĺ', U'Ň', U'ĺ', 2}, {U'Ŋ', U'Ŷ', U'ŋ', 2}, {U'Ÿ', U'Ÿ', U'ÿ', 1},
    {U'Ź', U'Ž', U'ź', 2}, {U'Ɓ', U'Ɓ', U'ɓ', 1}, {U'Ƃ', U'Ƅ', U'ƃ', 2}, {U'Ɔ', U'Ɔ', U'ɔ', 1},
    {U'Ƈ', U'Ƈ', U'ƈ', 1}, {U'Ɖ', U'Ɗ', U'ɖ', 1}, {U'Ƌ', U'Ƌ', U'ƌ', 1}, {U'Ǝ', U'Ǝ', U'ǝ', 1},
    {U'Ə', U'Ə', U'ə', 1}, {U'Ɛ', U'Ɛ', U'ɛ', 1}, {U'Ƒ', U'Ƒ', U'ƒ', 1}, {U'Ɠ', U'Ɠ', U'ɠ', 1},
    {U'Ɣ', U'Ɣ', U'ɣ', 1}, {U'Ɩ', U'Ɩ', U'ɩ', 1}, {U'Ɨ', U'Ɨ', U'ɨ', 1}, {U'Ƙ', U'Ƙ', U'ƙ', 1},
    {U'Ɯ', U'Ɯ', U'ɯ', 1}, {U'Ɲ', U'Ɲ', U'ɲ', 1}, {U'Ɵ', U'Ɵ', U'ɵ', 1}, {U'Ơ', U'Ƥ', U'ơ', 2},
    {U'Ʀ', U'Ʀ', U'ʀ', 1}, {U'Ƨ', U'Ƨ', U'ƨ', 1}, {U'Ʃ', U'Ʃ', U'ʃ', 1}, {U'Ƭ', U'Ƭ', U'ƭ', 1},
    {U'Ʈ', U'Ʈ', U'ʈ', 1}, {U'Ư', U'Ư', U'ư', 1}, {U'Ʊ', U'Ʋ', U'ʊ', 1}, {U'Ƴ', U'Ƶ', U'ƴ', 2},
    {U'Ʒ', U'Ʒ', U'ʒ', 1}, {U'Ƹ', U'Ƹ', U'ƹ', 1}, {U'Ƽ', U'Ƽ', U'ƽ', 1}, {U'Ǆ', U'Ǆ', U'ǆ', 1},
    {U'ǅ', U'ǅ', U'ǆ', 1}, {U'Ǉ', U'Ǉ', U'ǉ', 1}, {U'ǈ', U'ǈ', U'ǉ', 1}, {U'Ǌ', U'Ǌ', U'ǌ', 1},
    {U'ǋ', U'Ǜ', U'ǌ', 2}, {U'Ǟ', U'Ǯ', U'ǟ', 2}, {U'Ǳ', U'Ǳ', U'ǳ', 1}, {U'ǲ', U'Ǵ', U'ǳ', 2},
    {U'Ƕ', U'Ƕ', U'ƕ', 1}, {U'Ƿ', U'Ƿ', U'ƿ', 1}, {U'Ǹ', U'Ȟ', U'ǹ', 2}, {U'Ƞ', U'Ƞ', U'ƞ', 1},
    {U'Ȣ', U'Ȳ', U'ȣ', 2}, {U'Ⱥ', U'Ⱥ', U'ⱥ', 1}, {U'Ȼ', U'Ȼ', U'ȼ', 1}, {U'Ƚ', U'Ƚ', U'ƚ', 1},
    {U'Ⱦ', U'Ⱦ', U'ⱦ', 1}, {U'Ɂ', U'Ɂ', U'ɂ', 1}, {U'Ƀ', U'Ƀ', U'ƀ', 1}, {U'Ʉ', U'Ʉ', U'ʉ', 1},
    {U'Ʌ', U'Ʌ', U'ʌ', 1}, {U'Ɇ', U'Ɏ', U'ɇ', 2}, {U'Ḁ', U'Ẕ', U'ḁ', 2}, {U'ẞ', U'ẞ', U'ß', 1},
    {U'Ạ', U'Ỿ', U'ạ', 2},
};
// clang-format on

// One character in small letters as the comparison of names takes it:
// the German sharp s as "ss" (Unicode's case folding), the long s as s,
// the Turkish capital I with a dot as i.
void appendFolded(char32_t c, std::u32string& out) {
    // These cases are settled before the runs because they are not a plain move to another code
    // point: one letter may become two, so that "Strauß" and "STRAUSS" fold alike, and the
    // typographic apostrophe becomes the plain one, so that the two ways of typing O'Neil name one
    // pupil. The long s with a dot is one character here, as foldedName composes the text before
    // it folds it.
    switch (c) {
        case U'ß':
        case U'ẞ': out += U"ss"; return;
        case U'ſ': out += U's'; return;
        case U'ẛ': out += U'ṡ'; return;
        case U'İ': out += U'i'; return;
        case U'\u2019': out += U'\''; return;
        default: break;
    }
    // The first run that holds the character decides. Small letters, digits, signs and characters
    // outside the Latin blocks match none and go out unchanged.
    for (const CaseRun& run : kCaseRuns)
        if (c >= run.first && c <= run.last && (c - run.first) % run.step == 0) {
            // The distance from `first` is taken before `firstSmall` is added, so the unsigned sum
            // also holds where the small letter has the lower code: Ÿ (0x178) gives 0 + 0xFF,
            // which is ÿ.
            out += static_cast<char32_t>(c - run.first + run.firstSmall);
            return;
        }
    out += c;
}

// Decodes one UTF-8 character at text[i], moving i past it; -1 when the
// bytes there are not well-formed UTF-8.
long nextCodePoint(const std::string& text, std::size_t& i) {
    // The caller must see to it that i is inside the text. At least this one byte is consumed even
    // when the result is -1, so a loop over the text always gets on.
    unsigned char first = static_cast<unsigned char>(text[i++]);
    if (first < 0x80) return first;
    // The number of bytes that must follow. Bytes 0x80 to 0xC1 cannot begin a character and give
    // -1. Those from 0xF5 up come out of this expression as 2, which is why the next line tests
    // for them again.
    int extra = first >= 0xF0 && first < 0xF5 ? 3 : first >= 0xE0 ? 2 : first >= 0xC2 && first < 0xE0 ? 1 : -1;
    if (extra < 0 || first >= 0xF5) return -1;
    // Keeps the data bits of the first byte: five for one following byte, four for two, three for
    // three. For é (C3 A9) 0xC3 leaves 3, and 3 shifted by six bits with the 0x29 of the second
    // byte makes 0xE9.
    long code = first & (0x3F >> extra);
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size()) return -1;
        unsigned char next = static_cast<unsigned char>(text[i]);
        // Returns with i still on the byte that does not fit, so that a lenient reader takes it as
        // the start of the next character: after a lone 0xC3, a following "A" is kept.
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    // The least code that needs each number of following bytes. A smaller one was written longer
    // than it must be (E0 80 80 would be 0) and is refused, as are the surrogates and codes above
    // 0x10FFFF; otherwise one character could come in several spellings.
    static const long kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return -1;
    return code;
}

// The code points of UTF-8 text; false at the first malformed byte. With
// `lenient`, a malformed byte is kept as the replacement character instead.
bool decoded(const std::string& utf8, std::u32string& out, bool lenient = false) {
    // The loop has no step of its own, as nextCodePoint moves i. Characters are appended to `out`
    // without clearing it, and on false those before the bad byte are left in it, so the result is
    // to be used only on true.
    for (std::size_t i = 0; i < utf8.size();) {
        const long c = nextCodePoint(utf8, i);
        if (c < 0 && !lenient) return false;
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return true;
}

// The way back from decoded(), character by character. checkPupilName and foldedName work on code
// points inside and use this to hand out UTF-8 again.
std::string encoded(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) out += utf8Of(c);
    return out;
}

// The letters of the Latin alphabets: ASCII, Latin-1 Supplement (but the
// multiplication and division signs), Latin Extended-A and -B and Latin
// Extended Additional.
bool isLetter(char32_t c) {
    // Combining marks are not letters here. A mark that composed() could not join to its letter
    // therefore makes checkPupilName refuse the name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x1E00 && c <= 0x1EFF);
}

// Both forms pass in a name and stay as typed; only appendFolded makes them equal, for the
// comparison.
bool isApostrophe(char32_t c) { return c == '\'' || c == 0x2019; }

// Wider than what checkPupilName lets through, which is the plain blank alone: foldedName is also
// given names out of records, and there a tab or a no-break space (0xA0) must count as a blank
// too.
bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// Works on bytes, before any decoding: in UTF-8 a blank or tab byte does not occur inside a longer
// character. Text of nothing but blanks gives the empty string. A carriage return or no-break
// space is not trimmed, so parseClassFile takes the former off itself.
std::string trimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Trims, decodes and composes the name, then tests its characters, that it has a letter, and its
// length; the first test that fails gives the message. `ok` and `name` are set only at the end,
// when all have passed. The name keeps its capitals and inner blanks as typed; whether it is the
// same pupil as another is left to foldedName.
NameCheck checkPupilName(const std::string& utf8) {
    NameCheck check;
    std::u32string text;
    // Strict decoding: a name that is to be stored must be proper text, whereas foldedName accepts
    // damaged bytes.
    if (!decoded(trimBlanks(utf8), text)) {
        check.message = Message{tr("The name holds bytes that are not UTF-8 text")};
        return check;
    }
    // Must come before the tests below. An e followed by a combining acute becomes the letter é;
    // uncomposed, the mark would be refused as a strange character, and it would count towards the
    // length.
    text = composed(text);
    bool letter = false;
    for (char32_t c : text) {
        if (!isLetter(c) && c != ' ' && c != '-' && c != '.' && !isApostrophe(c)) {
            check.message = Message{tr("A name may hold only letters, blanks, apostrophes, hyphens and full stops")};
            return check;
        }
        letter = letter || isLetter(c);
    }
    // Catches names such as "-." and also the empty name, for which the loop above has nothing to
    // refuse.
    if (!letter) {
        check.message = Message{tr("A name needs at least one letter")};
        return check;
    }
    // Counts characters and not bytes: é is one, though it takes two bytes in UTF-8. A name of
    // exactly kLongestName characters passes.
    if (text.size() > static_cast<std::size_t>(kLongestName)) {
        const std::string most = std::to_string(kLongestName);
        check.message = Message{tr("The name is too long (at most %s characters)", {most})};
        return check;
    }
    check.name = encoded(text);
    check.ok = true;
    return check;
}

// The key by which two spellings are one pupil: composed, in small letters, blanks trimmed and
// each run of them made one. "  Anna \t MARIA " gives "anna maria". Accents stay, so "José" and
// "Jose" are two pupils. It does not check the name and gives a key for any input, the empty
// string for blanks alone. The result is for comparing, not for showing.
std::string foldedName(const std::string& utf8) {
    std::u32string text;
    // Lenient, so the return value needs no test: it cannot be false, and malformed bytes go into
    // the key as the replacement character.
    decoded(utf8, text, true);
    std::u32string folded;
    bool blank = false;
    for (char32_t c : composed(text)) {
        if (isBlank(c)) {
            // A blank is only remembered here and written when another character follows. Blanks
            // at the start are dropped because nothing has been folded yet, those at the end
            // because nothing comes after them.
            blank = !folded.empty();
            continue;
        }
        if (blank) folded += U' ';
        blank = false;
        appendFolded(c, folded);
    }
    return encoded(folded);
}

// Goes over the sessions twice: first to find, for each folded name, the spelling of the session
// that started earliest, then to write it into all of them. The order of the sessions does not
// change. With "anna" at 200, "Anna" at 100 and "ANNA" at a negative start, all three become
// "Anna".
void giveFirstSpellings(std::vector<SessionRow>& sessions) {
    struct First {
        // Negative when epochOf gave no usable time; such a start gives way to any that is 0 or
        // more.
        long long start;
        std::string spelling;
    };
    std::unordered_map<std::string, First> first;
    // The folded name of sessions[i] at the same index i, kept so that the second pass need not
    // fold every name again.
    std::vector<std::string> keys;
    keys.reserve(sessions.size());
    for (const SessionRow& session : sessions) {
        keys.push_back(foldedName(session.pupil));
        const long long start = epochOf(session.started);
        auto known = first.emplace(keys.back(), First{start, session.pupil});
        // emplace leaves an entry that is there already as it is, and `second` tells whether this
        // one was new. A later session takes over only with a usable start that is strictly
        // earlier, or when the entry has none. With equal starts, or none usable, the session that
        // comes first in the vector keeps its spelling.
        if (!known.second && start >= 0 && (known.first->second.start < 0 || start < known.first->second.start))
            known.first->second = {start, session.pupil};
    }
    for (std::size_t i = 0; i < sessions.size(); ++i) sessions[i].pupil = first[keys[i]].spelling;
}

// Finds a pupil however the name is typed and returns the spelling of the first matching session
// in the order of the vector, or the empty string when there is none. Once giveFirstSpellings has
// run, all sessions of the pupil bear one spelling and it does not matter which is met first.
std::string spellingIn(const std::vector<SessionRow>& sessions, const std::string& name) {
    const std::string key = foldedName(name);
    for (const SessionRow& session : sessions)
        if (foldedName(session.pupil) == key) return session.pupil;
    return "";
}

// Reads one name per line, with "#" starting a remark. It does not stop at a bad line but collects
// a message for each, so that a teacher can mend the file in one go. Good names are put in the
// list even when other lines fail, so callers must look at `ok` before they use `names`.
ClassList parseClassFile(const std::string& content) {
    ClassList list;
    std::string text = content;
    // The byte order mark some editors put before UTF-8 text. Left in, it would be part of the
    // first name and have it refused.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::size_t start = 0;
    int lineNumber = 0;
    // How many names came after the class was full; it serves to give that message once and not
    // for every further line.
    int tooMany = 0;
    std::vector<std::string> folded;  // the names taken, folded
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line feed. `start` then becomes one more than the size, which
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and remarks are skipped, so that the number in a message is
        // the one an editor shows.
        ++lineNumber;
        // For files with Windows line ends. It has to happen before the trimming, which does not
        // take a carriage return for a blank and would leave it, and any blanks before it, in the
        // name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Without a "#" find gives npos, and substr then takes the whole line. "Anna # front row"
        // leaves "Anna". Nothing of a name is lost by this, as checkPupilName does not allow "#".
        line = trimBlanks(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::string where = std::to_string(lineNumber);
        NameCheck check = checkPupilName(line);
        // The order of the cases decides the message: a name repeated after the class is full is
        // reported as repeated, not as one too many.
        if (!check.ok) {
            list.messages.push_back({tr("Line %s: %s", {where, check.message.text})});
        } else if (std::find(folded.begin(), folded.end(), foldedName(check.name)) != folded.end()) {
            // "Anna" and "anna" would be one pupil's records for two children.
            list.messages.push_back(Message{tr("Line %s: the name %s is there already", {where, check.name})});
        } else if (list.names.size() == static_cast<std::size_t>(kClassSize)) {
            // The line named is that of the first name beyond kClassSize. Names from there on are
            // not put in `folded` either, so a repeat among them is not reported.
            if (tooMany++ == 0)
                list.messages.push_back(
                    Message{tr("Line %s: more than %s names", {where, std::to_string(kClassSize)})});
        } else {
            // The checked name is stored, trimmed and composed, not the raw line. Its folded form
            // goes in with it, so the two lists stay of equal length.
            list.names.push_back(check.name);
            folded.push_back(foldedName(check.name));
        }
    }
    // A file that is empty or has only blank lines and remarks gives no message in the loop, and
    // would otherwise pass as a good class of nobody. When lines were refused, their own messages
    // are enough.
    if (list.names.empty() && list.messages.empty())
        list.messages.push_back(Message{tr("The class file holds no names")});
    list.ok = list.messages.empty();
    return list;
}

}  // namespace records
