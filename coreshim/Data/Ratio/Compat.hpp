#pragma once
// The platform's own operations serve unchanged; nothing is added here.
#include <platform/Data/Ratio.hpp>
#include <platform/Numeric/Classes.hpp>
