#pragma once
// Conversions between character strings and POSIX strings, units, and the literal `pstr`.
//
//   encodeUtf<M>, decodeUtf<M>  strict UTF-8; a failure is throwM of EncodingException in M
//   encodeWith, decodeWith      a given text encoding; a failure is Left (never raised)
//   encodeFS, decodeFS          the file-system encoding; its IOError passes unchanged
//   fromBytes<M>                any bytes, copied
//   pack, unpack                units (unpack yields its list on demand)
//   toChar, unsafeFromChar      a byte as its Latin-1 character; the low 8 bits of a code
//   pstr()                      the literal quoter: expression position only; a text that
//                               strict UTF-8 refuses fails with "Cannot decode input: …"
//   "…"_pstr                    (namespace routel::Posix::literals) the same, checked while
//                               the program is compiled
#include <span>
#include <string_view>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/List.hpp>
#include <routel/System/OsPath/Encoding/Internal/Hidden.hpp>
#include <routel/System/OsString/Internal/Types/Hidden.hpp>

namespace routel::Posix {

Either<EncodingException, PosixString> encodeWith(const TextEncoding& enc, std::u32string_view s);
Either<EncodingException, String> decodeWith(const TextEncoding& enc, const PosixString& p);
PosixString encodeFS(std::u32string_view s);
String decodeFS(const PosixString& p);

template <class M>
auto encodeUtf(std::u32string_view s) {
  return routel::detail::returnOrThrow<M>(encodeWith(platform::utf8(), s),
                                          platform::callSite(U"throwM", "routel", "System.OsString.Posix.Hidden"));
}
template <class M>
auto decodeUtf(const PosixString& p) {
  return routel::detail::returnOrThrow<M>(decodeWith(platform::utf8(), p),
                                          platform::callSite(U"throwM", "routel", "System.OsString.Posix.Hidden"));
}
PosixString fromBytesPure(const platform::ByteString& b);
template <class M>
auto fromBytes(const platform::ByteString& b) {
  return platform::Monad<M>::return_(fromBytesPure(b));
}

PosixString pack(std::span<const PosixChar> units);
inline PosixString pack(std::initializer_list<PosixChar> units) {
  return pack(std::span<const PosixChar>(units.begin(), units.size()));
}
platform::List<PosixChar> unpack(const PosixString& s);
constexpr Char toChar(PosixChar c) noexcept { return c.getPosixChar; }
constexpr PosixChar unsafeFromChar(Char c) noexcept { return PosixChar{static_cast<Word8>(c & 0xFF)}; }

platform::QuasiQuoter pstr();

namespace literals {
template <routel::detail::Utf8Literal L>
PosixString operator""_pstr() {
  return PosixString{ShortByteString::pack(L.utf8())};
}
}  // namespace literals

}  // namespace routel::Posix
