/*
 * Implements the platform strings by unwrapping OsString, calling the routel::Posix operation and
 * wrapping the result again, so bytes and failures are those of the POSIX functions.
 */
#include <routel/System/OsString/Internal/Hidden.hpp>

namespace routel {

Either<EncodingException, OsString> encodeWith(const TextEncoding& posixEnc, const TextEncoding&,
                                               std::u32string_view s) {
  Either<EncodingException, PosixString> r = Posix::encodeWith(posixEnc, s);
  // The two Either types differ in their right side, so a Left has to be rebuilt with the same
  // exception rather than returned as it is.
  if (r.isLeft()) return Either<EncodingException, OsString>::left(r.leftValue());
  return Either<EncodingException, OsString>::right(toOs(r.rightValue()));
}
Either<EncodingException, String> decodeWith(const TextEncoding& posixEnc, const TextEncoding&, const OsString& p) {
  return Posix::decodeWith(posixEnc, p.getOsString);
}
OsString encodeFS(std::u32string_view s) { return toOs(Posix::encodeFS(s)); }
String decodeFS(const OsString& p) { return Posix::decodeFS(p.getOsString); }

OsString pack(std::span<const OsChar> units) {
  // Units are unwrapped into a vector of PosixChar because a span of OsChar cannot be passed as a
  // span of PosixChar.
  std::vector<PosixChar> raw(units.size());
  for (std::size_t k = 0; k < units.size(); ++k) raw[k] = units[k].getOsChar;
  return toOs(Posix::pack(raw));
}

platform::List<OsChar> unpack(const OsString& s) {
  return Posix::unpack(s.getOsString).map([](PosixChar c) { return OsChar{c}; });
}

platform::QuasiQuoter osstr() {
  return detail::encodingQuoter([](const String& text) { return encodeWith(platform::utf8(), platform::utf16le(), text); });
}

}  // namespace routel
