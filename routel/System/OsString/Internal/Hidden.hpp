#pragma once
// Conversions between character strings and the platform's strings (`OsString`, the POSIX
// forms on this platform), units, and the literal `osstr`. Every operation is the POSIX one
// of the same name with its string wrapped in or taken out of OsString; the two-encoding
// forms of encodeWith and decodeWith use the first (POSIX) encoding and ignore the second.
#include <span>
#include <string_view>

#include <routel/System/OsString/Posix/Hidden.hpp>

namespace routel {

inline OsString toOs(PosixString p) noexcept { return OsString{std::move(p)}; }

Either<EncodingException, OsString> encodeWith(const TextEncoding& posixEnc, const TextEncoding& windowsEnc,
                                               std::u32string_view s);
Either<EncodingException, String> decodeWith(const TextEncoding& posixEnc, const TextEncoding& windowsEnc,
                                             const OsString& p);
OsString encodeFS(std::u32string_view s);
String decodeFS(const OsString& p);

template <class M>
auto encodeUtf(std::u32string_view s) {
  Either<EncodingException, PosixString> r = Posix::encodeWith(platform::utf8(), s);
  Either<EncodingException, OsString> os = r.isLeft() ? Either<EncodingException, OsString>::left(r.leftValue())
                                                      : Either<EncodingException, OsString>::right(toOs(r.rightValue()));
  return detail::returnOrThrow<M>(os, platform::callSite(U"throwM", "routel", "System.OsString.Internal.Hidden"));
}
template <class M>
auto decodeUtf(const OsString& p) {
  return detail::returnOrThrow<M>(Posix::decodeWith(platform::utf8(), p.getOsString),
                                  platform::callSite(U"throwM", "routel", "System.OsString.Internal.Hidden"));
}
template <class M>
auto fromBytes(const platform::ByteString& b) {
  return platform::Monad<M>::return_(toOs(Posix::fromBytesPure(b)));
}

OsString pack(std::span<const OsChar> units);
inline OsString pack(std::initializer_list<OsChar> units) {
  return pack(std::span<const OsChar>(units.begin(), units.size()));
}
platform::List<OsChar> unpack(const OsString& s);
constexpr Char toChar(OsChar c) noexcept { return Posix::toChar(c.getOsChar); }
constexpr OsChar unsafeFromChar(Char c) noexcept { return OsChar{Posix::unsafeFromChar(c)}; }

platform::QuasiQuoter osstr();

namespace literals {
template <detail::Utf8Literal L>
OsString operator""_osstr() {
  return OsString{PosixString{ShortByteString::pack(L.utf8())}};
}
}  // namespace literals

}  // namespace routel
