#pragma once
// Windows strings: the types, conversions, units and the literal `pstr` (routel::Windows).
#include <routel/System/OsString/Internal/Types/Hidden.hpp>
#include <routel/System/OsString/Windows/Hidden.hpp>
