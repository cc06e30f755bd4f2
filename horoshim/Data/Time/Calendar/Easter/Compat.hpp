#pragma once
// The calendar library's Easter dates, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Calendar/Easter.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
