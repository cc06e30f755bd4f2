#pragma once
// The calendar library's system time, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Clock/System.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
