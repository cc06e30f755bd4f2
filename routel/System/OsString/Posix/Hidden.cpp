/*
 * Moves text, raw bytes and units into and out of POSIX strings by working on the wrapped byte
 * string; the pair that takes a text encoding runs inside catchCoding, which turns a coding
 * failure into a Left.
 */
#include <routel/System/OsString/Posix/Hidden.hpp>

#include <cstring>

namespace routel::Posix {

Either<EncodingException, PosixString> encodeWith(const TextEncoding& enc, std::u32string_view s) {
  return routel::detail::catchCoding([&] { return PosixString{routel::detail::encodeThrough(enc, s)}; });
}
Either<EncodingException, String> decodeWith(const TextEncoding& enc, const PosixString& p) {
  const ShortByteString& b = p.getPosixString;
  return routel::detail::catchCoding([&] { return routel::detail::decodeThrough(enc, b.data(), b.size()); });
}
PosixString encodeFS(std::u32string_view s) { return PosixString{encodeWithBasePosix(s)}; }
String decodeFS(const PosixString& p) { return decodeWithBasePosix(p.getPosixString); }

PosixString fromBytesPure(const platform::ByteString& b) {
  return PosixString{ShortByteString::pack(std::span<const Word8>(b.data(), b.size()))};
}

PosixString pack(std::span<const PosixChar> units) {
  return PosixString{ShortByteString::create(static_cast<Int>(units.size()), [&](Word8* p) {
    for (std::size_t k = 0; k < units.size(); ++k) p[k] = units[k].getPosixChar;
  })};
}

platform::List<PosixChar> unpack(const PosixString& s) {
  // The closure holds its own copy of the byte string, because the list is produced on demand and
  // may be read after s is gone. The seed is the next index: two bytes give 0, 1, then an end at
  // 2.
  return platform::List<PosixChar>::unfoldr(
      [b = s.getPosixString](std::size_t k) -> std::optional<std::pair<PosixChar, std::size_t>> {
        if (k >= b.size()) return std::nullopt;
        return std::pair{PosixChar{b[k]}, k + 1};
      },
      std::size_t{0});
}

platform::QuasiQuoter pstr() {
  return routel::detail::encodingQuoter([](const String& text) { return encodeWith(platform::utf8(), text); });
}

}  // namespace routel::Posix
