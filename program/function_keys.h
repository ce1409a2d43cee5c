// The function-key table: each key bound to its handler and enabled.
#pragma once

struct Lesson;

// The handlers act on `lesson`, which must outlive the bindings.
void bindFunctionKeys(Lesson& lesson);

// From the farewell on the function keys are ordinary keys: each ends the
// farewell's wait like any other key, none opens a screen any more.
void releaseFunctionKeys();
