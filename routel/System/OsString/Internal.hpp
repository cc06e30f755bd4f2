#pragma once
// The platform's strings: conversions, units and the literal `osstr`.
#include <routel/System/OsString/Internal/Hidden.hpp>
#include <routel/System/OsString/Internal/Types/Hidden.hpp>
