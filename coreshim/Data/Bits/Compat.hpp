#pragma once
// The platform's own operations serve unchanged; nothing is added here.
#include <platform/Data/Bits.hpp>
