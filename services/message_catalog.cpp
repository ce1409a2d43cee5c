// The .mo file: a header of 32-bit words (the magic number 0x950412de in
// the byte order of the machine that wrote it, the revision, the number of
// strings, the offsets of the originals' and the translations' tables),
// then for each string its length and its offset. An original of a plural
// message is its singular and its plural joined by a zero byte; so is each
// form of its translation. The header's own entry has the empty original.
#include "services/message_catalog.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

}  // namespace

bool MessageCatalog::read(const unsigned char* bytes, std::size_t size) {
    entries_.clear();
    if (size < 20) return false;
    const auto word = [&](std::size_t at, bool swapped) {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned shift = swapped ? 8u * (3 - i) : 8u * i;
            w |= static_cast<std::uint32_t>(bytes[at + i]) << shift;
        }
        return w;
    };
    bool swapped = false;
    if (word(0, false) == kMagic)
        swapped = false;
    else if (word(0, false) == kMagicSwapped)
        swapped = true;
    else
        return false;
    if (word(4, swapped) >> 16 > 1) return false;  // a major revision this reader does not know
    const std::uint64_t count = word(8, swapped), originals = word(12, swapped), translations = word(16, swapped);
    if (originals + count * 8 > size || translations + count * 8 > size) return false;
    // A string of the table at `table`, entry `i`: in the bytes, with the
    // zero byte that ends it.
    const auto string = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
        const std::uint64_t length = word(table + i * 8, swapped), offset = word(table + i * 8 + 4, swapped);
        if (offset + length >= size || bytes[offset + length] != 0) return false;
        out = std::string_view(reinterpret_cast<const char*>(bytes + offset), length);
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!string(originals, i, original) || !string(translations, i, translation)) {
            entries_.clear();
            return false;
        }
        if (original.empty()) continue;  // the header
        entries_.emplace_back(original.substr(0, original.find('\0')), translation);
    }
    // msgfmt writes the originals in order already; a catalog made another
    // way is put in order here.
    std::sort(entries_.begin(), entries_.end());
    return true;
}

const std::string_view* MessageCatalog::translationOf(std::string_view english) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), english,
                                     [](const auto& entry, std::string_view e) { return entry.first < e; });
    return it == entries_.end() || it->first != english ? nullptr : &it->second;
}

const char* MessageCatalog::find(std::string_view english) const {
    const std::string_view* translation = translationOf(english);
    return translation ? translation->data() : nullptr;
}

const char* MessageCatalog::findPlural(std::string_view singular, unsigned long count) const {
    const std::string_view* translation = translationOf(singular);
    if (!translation) return nullptr;
    const std::string_view forms = *translation;
    if (count == 1) return forms.data();
    const std::size_t zero = forms.find('\0');
    // A catalog with one form only for a plural message: that one.
    return zero == std::string_view::npos ? forms.data() : forms.data() + zero + 1;
}

std::vector<std::string> MessageCatalog::messages() const {
    std::vector<std::string> out;
    for (const auto& entry : entries_) out.emplace_back(entry.first);
    return out;
}
