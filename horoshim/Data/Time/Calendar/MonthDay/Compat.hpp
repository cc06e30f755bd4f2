#pragma once
// The calendar library's month-and-day operations, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Calendar/MonthDay.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
