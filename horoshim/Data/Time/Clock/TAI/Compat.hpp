#pragma once
// The calendar library's TAI time, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Clock/TAI.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
