#pragma once
// The calendar library's ISO 8601 formats, unchanged, under this layer's namespace.
#include <horolo/Data/Time/Format/ISO8601.hpp>

namespace horoshim {
using namespace horolo;
}  // namespace horoshim
