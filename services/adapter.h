// The graphics adapter this executable is built for. Each executable assumes
// its own adapter and never detects one while it runs.
#pragma once

#ifndef TIRLO_CGA
#error "TIRLO_CGA must be defined as 0 (VGA build) or 1 (CGA build)"
#endif

enum class Adapter { Vga, Cga };
constexpr Adapter kAdapter = TIRLO_CGA ? Adapter::Cga : Adapter::Vga;
constexpr bool kCgaAdapter = kAdapter == Adapter::Cga;
