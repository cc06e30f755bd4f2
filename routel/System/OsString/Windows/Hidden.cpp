/*
 * Moves text, raw bytes and 16-bit units into and out of Windows strings, which keep their units
 * as little-endian byte pairs, so the paths that need whole units check the byte count first.
 */
#include <routel/System/OsString/Windows/Hidden.hpp>

#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>

namespace routel::Windows {

Either<EncodingException, WindowsString> encodeWith(const TextEncoding& enc, std::u32string_view s) {
  return routel::detail::catchCoding([&] { return WindowsString{routel::detail::encodeThrough(enc, s)}; });
}
Either<EncodingException, String> decodeWith(const TextEncoding& enc, const WindowsString& p) {
  const ShortByteString& b = p.getWindowsString;
  return routel::detail::catchCoding([&] { return routel::detail::decodeThrough(enc, b.data(), b.size()); });
}
WindowsString encodeFS(std::u32string_view s) { return WindowsString{encodeWithBaseWindows(s)}; }
String decodeFS(const WindowsString& p) { return decodeWithBaseWindows(p.getWindowsString); }

Either<EncodingException, WindowsString> fromBytesChecked(const platform::ByteString& b) {
  WindowsString w{ShortByteString::pack(std::span<const Word8>(b.data(), b.size()))};
  // The decoded text is thrown away; only the success of decoding counts, and the result holds the
  // copied bytes, not a re-encoding of them.
  Either<EncodingException, String> check = decodeWith(ucs2le(), w);
  if (check.isLeft()) return Either<EncodingException, WindowsString>::left(check.leftValue());
  return Either<EncodingException, WindowsString>::right(std::move(w));
}

WindowsString pack(std::span<const WindowsChar> units) {
  std::vector<Word16> raw(units.size());
  for (std::size_t k = 0; k < units.size(); ++k) raw[k] = units[k].getWindowsChar;
  return WindowsString{packWord16(raw)};
}

std::vector<WindowsChar> unpack(const WindowsString& s) {
  const ShortByteString& b = s.getWindowsString;
  // Has to run before the halving below, which would drop the last byte of an odd count unnoticed:
  // 5 bytes would give 2 units.
  checkEven(b);
  std::vector<WindowsChar> out(b.size() / 2);
  for (std::size_t k = out.size(); k > 0; --k) out[k - 1] = WindowsChar{unitAt(b, k - 1)};
  return out;
}

platform::QuasiQuoter pstr() {
  return routel::detail::encodingQuoter([](const String& text) { return encodeWith(platform::utf16le(), text); });
}

}  // namespace routel::Windows
