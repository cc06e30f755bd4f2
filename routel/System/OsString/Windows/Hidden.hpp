#pragma once
// Conversions between character strings and Windows strings, units, and the literal `pstr`.
//
//   encodeUtf<M>, decodeUtf<M>  strict UTF-16LE; a failure is throwM of EncodingException in M
//   encodeWith, decodeWith      a given text encoding; a failure is Left (never raised); the
//                               byte count is left to the encoding
//   encodeFS, decodeFS          UTF-16 units (surrogates pass unpaired); never fail
//   fromBytes<M>                the bytes copied, checked with "UCS-2LE": an odd byte count
//                               is throwM of EncodingException
//   pack, unpack                units, low byte first (unpack stops on an odd byte count)
//   toChar, unsafeFromChar      a unit as the character of its code; the low 16 bits of a code
//   pstr()                      the literal quoter (strict UTF-16LE)
//   "…"_pstr                    (namespace routel::Windows::literals) the same, checked while
//                               the program is compiled
#include <span>
#include <string_view>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <routel/System/OsPath/Encoding/Internal/Hidden.hpp>
#include <routel/System/OsString/Internal/Types/Hidden.hpp>

namespace routel::Windows {

Either<EncodingException, WindowsString> encodeWith(const TextEncoding& enc, std::u32string_view s);
Either<EncodingException, String> decodeWith(const TextEncoding& enc, const WindowsString& p);
WindowsString encodeFS(std::u32string_view s);
String decodeFS(const WindowsString& p);

template <class M>
auto encodeUtf(std::u32string_view s) {
  return routel::detail::returnOrThrow<M>(encodeWith(platform::utf16le(), s),
                                          platform::callSite(U"throwM", "routel", "System.OsString.Windows.Hidden"));
}
template <class M>
auto decodeUtf(const WindowsString& p) {
  return routel::detail::returnOrThrow<M>(decodeWith(platform::utf16le(), p),
                                          platform::callSite(U"throwM", "routel", "System.OsString.Windows.Hidden"));
}
// The copied bytes, or the check's failure.
Either<EncodingException, WindowsString> fromBytesChecked(const platform::ByteString& b);
template <class M>
auto fromBytes(const platform::ByteString& b) {
  return routel::detail::returnOrThrow<M>(fromBytesChecked(b),
                                          platform::callSite(U"throwM", "routel", "System.OsString.Windows.Hidden"));
}

WindowsString pack(std::span<const WindowsChar> units);
inline WindowsString pack(std::initializer_list<WindowsChar> units) {
  return pack(std::span<const WindowsChar>(units.begin(), units.size()));
}
std::vector<WindowsChar> unpack(const WindowsString& s);
constexpr Char toChar(WindowsChar c) noexcept { return c.getWindowsChar; }
constexpr WindowsChar unsafeFromChar(Char c) noexcept { return WindowsChar{static_cast<Word16>(c & 0xFFFF)}; }

platform::QuasiQuoter pstr();

namespace literals {
template <routel::detail::Utf8Literal L>
WindowsString operator""_pstr() {
  return WindowsString{packWord16(std::span<const Word16>(L.utf16, L.units))};
}
}  // namespace literals

}  // namespace routel::Windows
