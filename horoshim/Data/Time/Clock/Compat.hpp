#pragma once
// The calendar library's clocks and durations, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Clock.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
