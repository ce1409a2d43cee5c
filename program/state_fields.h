// Every field of the lesson's state (core/state.h) by name, each with what
// the replay tool's `state` prints for it and how its `set` gives it a
// value: the one table through which tools look at a lesson and change it.
#pragma once

#include <string>
#include <vector>

struct Lesson;

struct StateField {
    const char* name;
    // The value as `state` prints it after the name: a number as the
    // shortest decimal of its single-precision value, a text quoted.
    std::string (*shown)(const Lesson& lesson);
    // Exactly one of these is set: a number field takes the number `set`
    // gives, a text field the text.
    void (*setNumber)(Lesson& lesson, float value);
    void (*setText)(Lesson& lesson, const std::string& value);
};

const std::vector<StateField>& stateFields();
