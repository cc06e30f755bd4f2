#pragma once
// The platform's own operations serve unchanged; nothing is added here: the numeric classes
// and their conversions.
#include <platform/Numeric/Classes.hpp>
