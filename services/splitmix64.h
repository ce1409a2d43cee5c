// splitmix64: small, fast and well mixed. The program's random numbers come
// from it (services.cpp), and so do the soak driver's choices.
#pragma once

#include <cstdint>

// The next number of the sequence whose state is `state`, which it moves on.
inline std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
