#pragma once
// POSIX strings: the types, conversions, units and the literal `pstr` (routel::Posix).
#include <routel/System/OsString/Internal/Types/Hidden.hpp>
#include <routel/System/OsString/Posix/Hidden.hpp>
