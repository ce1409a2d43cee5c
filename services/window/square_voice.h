// The window's voice: one sample of a band-limited square wave. Apart from
// the window backend so that its bounds can be checked without a sound
// device.
#pragma once

#include <algorithm>
#include <cmath>

// The band-limited step correction of a square wave's edge at phase t for
// a phase step of dt per sample (PolyBLEP), so high notes do not alias.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One sample of the square wave at phase p in [0, 1): high in the first
// half, low in the second, with both edges softened.
inline double squareSample(double p, double dt) {
    // The falling edge's phase runs half a period behind. Its sum must stay
    // below 1 while the square is still high: phase + 0.5 can round up to
    // exactly 1 (0.49999999999999994 + 0.5), and a wrapped phase of 0 would
    // take that sample for the far side of the edge and double it.
    const bool high = p < 0.5;
    const double falling = high ? std::min(p + 0.5, std::nextafter(1.0, 0.0)) : p - 0.5;
    const double value = (high ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(falling, dt);
    // Both corrections stay within the square's swing; the bound holds even
    // where their windows meet, near the top of the range.
    return std::clamp(value, -1.0, 1.0);
}
