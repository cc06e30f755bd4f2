#pragma once
// The calendar library's local times and zones, unchanged, under this layer's namespace.
#include <horolo/Data/Time/LocalTime.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
