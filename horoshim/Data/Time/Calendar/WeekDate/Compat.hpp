#pragma once
// The calendar library's week dates, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Calendar/WeekDate.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
