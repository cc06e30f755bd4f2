#pragma once
// `Zipwise`, `Align` and `Unalign` with their operations (see Data/Zipwise.hpp).
#include <zipwise/Data/Zipwise/Internal.hpp>
