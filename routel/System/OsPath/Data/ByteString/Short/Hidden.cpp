/*
 * Splits two leading bytes from the rest, testing the length before it reads either.
 */
#include <routel/System/OsPath/Data/ByteString/Short/Hidden.hpp>

namespace routel::Short {

std::optional<std::tuple<Word8, Word8, ShortByteString>> uncons2(const ShortByteString& s) {
  if (s.size() < 2) return std::nullopt;
  return std::tuple{s[0], s[1], s.drop(2)};
}

}  // namespace routel::Short
