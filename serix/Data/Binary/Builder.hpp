/*
 * Forwards each call to one platform builder function and keeps no state; the resulting pieces are
 * joined with append, starting from empty where there may be none. The suffix of a numeric writer
 * fixes its byte order, which the bytes themselves do not record, so the reading side has to use
 * the matching order.
 */
#pragma once
// The primitive writes as plain byte builders (the platform's `Builder`), for code that
// composes builders directly. Each writes exactly the bytes of its namesake in
// serix/Data/Binary/Put.hpp. Host order is little-endian here, so the host writers are the
// little-endian ones. There are no floating-point writers here.
#include <cstdint>

#include <platform/Data/ByteString/Builder.hpp>

namespace serix::Builder {


inline platform::Builder singleton(std::uint8_t x) { return platform::word8(x); }
// Most significant byte first: 0x0102 is written as 01 02, where the le and host writers give 02
// 01.
inline platform::Builder putWord16be(std::uint16_t x) { return platform::word16BE(x); }
inline platform::Builder putWord16le(std::uint16_t x) { return platform::word16LE(x); }
inline platform::Builder putWord16host(std::uint16_t x) { return platform::word16LE(x); }
inline platform::Builder putWord32be(std::uint32_t x) { return platform::word32BE(x); }
inline platform::Builder putWord32le(std::uint32_t x) { return platform::word32LE(x); }
inline platform::Builder putWord32host(std::uint32_t x) { return platform::word32LE(x); }
inline platform::Builder putWord64be(std::uint64_t x) { return platform::word64BE(x); }
inline platform::Builder putWord64le(std::uint64_t x) { return platform::word64LE(x); }
inline platform::Builder putWord64host(std::uint64_t x) { return platform::word64LE(x); }
// Signed values are written in two's complement, so -2 gives FF FE here and FE FF in little-endian
// order.
inline platform::Builder putInt16be(std::int16_t x) { return platform::int16BE(x); }
inline platform::Builder putInt16le(std::int16_t x) { return platform::int16LE(x); }
inline platform::Builder putInt16host(std::int16_t x) { return platform::int16LE(x); }
inline platform::Builder putInt32be(std::int32_t x) { return platform::int32BE(x); }
inline platform::Builder putInt32le(std::int32_t x) { return platform::int32LE(x); }
inline platform::Builder putInt32host(std::int32_t x) { return platform::int32LE(x); }
inline platform::Builder putInt64be(std::int64_t x) { return platform::int64BE(x); }
inline platform::Builder putInt64le(std::int64_t x) { return platform::int64LE(x); }
inline platform::Builder putInt64host(std::int64_t x) { return platform::int64LE(x); }
inline platform::Builder putWordhost(platform::Word x) { return platform::word64LE(x); }
// Takes eight bytes whatever the value: 1 is 01 and then seven zero bytes. The counts read in
// Class.cpp are big-endian, so this cannot write them.
inline platform::Builder putInthost(platform::Int x) { return platform::int64LE(x); }
// The width varies with the character: U+0041 takes one byte, U+00E9 takes two, C3 A9.
inline platform::Builder putCharUtf8(platform::Char c) { return platform::charUtf8(c); }
inline platform::Builder putStringUtf8(const platform::String& s) { return platform::stringUtf8(s); }
// Writes the contents without a count, unlike putByteStringValue in Class.cpp, so a reader must
// learn the length some other way.
inline platform::Builder fromByteString(const platform::ByteString& bs) { return platform::byteString(bs); }
inline platform::Builder fromLazyByteString(const platform::LazyByteString& lbs) { return platform::lazyByteString(lbs); }
inline platform::Builder fromShortByteString(const platform::ShortByteString& sbs) { return platform::shortByteString(sbs); }
// Order matters: the bytes of a come before those of b.
inline platform::Builder append(const platform::Builder& a, const platform::Builder& b) { return a.append(b); }
inline platform::Builder empty() { return platform::Builder(); }

}  // namespace serix::Builder
