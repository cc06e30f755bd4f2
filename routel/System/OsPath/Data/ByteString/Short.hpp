#pragma once
// Short byte strings as the platform strings use them (the 8-bit helper `uncons2`).
#include <routel/System/OsPath/Data/ByteString/Short/Hidden.hpp>
