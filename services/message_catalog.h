// A compiled message catalog (the .mo file that msgfmt makes from a .po
// file) read from memory, for the browser pages, which have no C library's
// gettext and carry the Italian catalog compiled in. The executables use
// the C library's gettext on the same file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MessageCatalog {
  public:
    // Reads the catalog in `bytes`, which must outlive it; false, and an
    // empty catalog, when they are not a catalog of either byte order or
    // an entry lies outside them.
    bool read(const unsigned char* bytes, std::size_t size);

    // The translation of `english`, or nullptr when the catalog has none.
    const char* find(std::string_view english) const;

    // The translation of `singular` for `count` (the catalog's forms: one
    // for 1, the other for any other count, as Italian and English have
    // them), or nullptr when the catalog has none.
    const char* findPlural(std::string_view singular, unsigned long count) const;

    // The English of every message the catalog translates (a plural one
    // by its singular), in no order.
    std::vector<std::string> messages() const;

  private:
    // Each original's singular and its translation (the forms of a plural
    // one after the other, each ending in a zero byte), by the singular.
    std::vector<std::pair<std::string_view, std::string_view>> entries_;
    const std::string_view* translationOf(std::string_view english) const;
};
