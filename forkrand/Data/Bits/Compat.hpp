#pragma once
// The bit operations the generators use (population count, leading zero bits) are the
// standard ones of <bit>; this header only brings them in.
#include <bit>
