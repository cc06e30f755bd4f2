#pragma once
// The one 8-bit operation the platform strings add to short byte strings.
#include <optional>
#include <tuple>

#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>

namespace routel::Short {

// The first two bytes and a new string of the rest; nothing for fewer than two bytes.
std::optional<std::tuple<Word8, Word8, ShortByteString>> uncons2(const ShortByteString& s);

}  // namespace routel::Short
