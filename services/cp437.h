// Code page 437: the byte set of every text of the program.
#pragma once

#include <string>

// The Unicode code point a code page 437 byte stands for.
char32_t cp437ToUnicode(unsigned char byte);

// The code page 437 byte of a code point, or -1 when the code page has none.
int unicodeToCp437(char32_t codePoint);

// UTF-8 text to code page 437 bytes; characters the code page lacks are
// dropped. Malformed UTF-8 sequences are dropped too.
std::string utf8ToCp437(const std::string& utf8);

// Code page 437 bytes as UTF-8, every byte as the character it stands for.
std::string cp437ToUtf8(const std::string& bytes);

// One code point as UTF-8.
std::string utf8Of(char32_t codePoint);
