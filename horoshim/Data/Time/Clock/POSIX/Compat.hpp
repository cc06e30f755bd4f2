#pragma once
// The calendar library's POSIX time, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Clock/POSIX.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
