#pragma once
// The calendar library's ordinal dates, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
