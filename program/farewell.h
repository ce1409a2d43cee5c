// F10: the farewell screen of the build, then the program ends.
#pragma once

[[noreturn]] void farewell();
