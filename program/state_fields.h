// Every field of the shared state (core/state.h), the records and the
// program-wide values, by name, for tools that look at or set it.
#pragma once

#include <string>
#include <vector>

struct StateField {
    const char* name;
    float* number;      // set for a numeric field
    std::string* text;  // set for a text field
};

const std::vector<StateField>& stateFields();
