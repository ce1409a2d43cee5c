// Every field of the shared records and of the exercise's program-wide
// values, by name, for tools that look at or set the program's state.
#pragma once

#include <string>
#include <vector>

struct StateField {
    const char* name;
    float* number;      // set for a numeric field
    std::string* text;  // set for a text field
};

const std::vector<StateField>& stateFields();
