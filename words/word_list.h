// The word list and its sequential reader.
#pragma once

#include <string>
#include <vector>

constexpr int kWordCount = 500;  // items 1 to 500; type t is items 50t+1 to 50t+50

// Items 1 to 500 at indices 0 to 499, then the end items "END" and "0".
const std::vector<std::string>& storedItems();

// Sets the read position to item 1.
void rewindWordList();
// The item at the read position; the position moves on by one item.
std::string readItem();
