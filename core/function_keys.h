// The function-key table: each key bound to its handler and enabled.
#pragma once

void bindFunctionKeys();
