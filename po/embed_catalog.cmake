# cmake -DMO=FILE -DSOURCE=FILE -P embed_catalog.cmake: writes SOURCE, a C++
# file that holds the bytes of the catalog MO as tirloItalianCatalog, with
# its size, for services/messages.cpp in the browser pages.
file(READ ${MO} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Twenty bytes a line.
string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
file(WRITE ${SOURCE} "// Made by po/embed_catalog.cmake from ${MO}: do not edit.
#include <cstddef>

extern \"C\" const unsigned char tirloItalianCatalog[] = {
    ${bytes}
};
extern \"C\" const std::size_t tirloItalianCatalogSize = ${size};
")
