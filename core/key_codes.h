// The keys the menu screens tell apart, by the code of the first character
// of keyText (0 to 255) as they read it.
#pragma once

constexpr int kEnterCode = 13;
constexpr int kEscCode = 27;
constexpr int kSpaceBarCode = 32;
// An extended key (a function key, an arrow) is a zero byte and its PC scan
// code.
constexpr int kExtendedKeyCode = 0;
// An empty keyText, which is never a key.
constexpr int kNoKeyCode = -1;
