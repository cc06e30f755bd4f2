#pragma once
// The 16-bit unit layer under the Windows strings.
#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>
