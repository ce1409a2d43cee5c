#include "core/function_keys.h"

#include "services/services.h"

// The handlers of F1 to F10 are bound here, in key order, each bound and
// then enabled at once. None is bound yet: until then the keys reach the
// program as extended keys.
void bindFunctionKeys() {}
