#pragma once
// Byte arrays read as 16-bit units: the layer under the Windows strings.
//
// A unit string is a `ShortByteString` of even byte count; unit k is bytes 2k (low) and
// 2k+1 (high) on every host. This module packs and unpacks lists of units, reads and writes
// single units, gives the raw array steps (allocate, fill, copy, compare, trim) the unit
// operations are built from, the failure helpers whose texts they share, and the
// conversions to and from wide C strings (arrays of 16-bit units in host order).
//
// Failure texts:
//   odd length    "Uneven number of bytes: 3. This is not a Word16 bytestream."
//   module        "System.OsPath.Data.ByteString.Short.<name>: <message>"
//   empty input   the module text with "empty ShortByteString"
//   index         the module text of "index" with "error in array index: 5 not in range [0..3]"
//                 (the upper number is the unit count, as the shared texts print it)
// The module failures carry the chain of calls that led to them, innermost first: the
// stop itself, the helper, and the operation with its caller's location.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Primitive/ByteArray.hpp>
#include <platform/Data/String.hpp>
#include <platform/System/CallStack.hpp>

namespace routel {

using platform::CallStack;
using platform::Char;
using platform::Int;
using platform::ShortByteString;
using platform::String;
using Word8 = std::uint8_t;
using Word16 = std::uint16_t;

// The immutable and the mutable byte array of a construction.
using BA = platform::ByteArray;
using MBA = platform::MutableByteArray;

// The unit 0 that ends terminated wide C strings.
inline constexpr Word16 _nul = 0;

// ---- failures -------------------------------------------------------------------------------
// The odd-length failure (ErrorCall; its call stack holds the one entry of the stop).
[[noreturn]] void oddLengthError(std::size_t byteCount);
// The string itself when its byte count is even; otherwise the odd-length failure.
const ShortByteString& assertEven(const ShortByteString& s);
inline void checkEven(const ShortByteString& s) {
  if (s.size() & 1u) oddLengthError(s.size());
}
String moduleErrorMsg(std::string_view name, std::u32string_view message);
[[noreturn]] void moduleError(std::string_view name, std::u32string_view message, const CallStack& cs);
// Raises an IOError of kind UserError with the module text as description.
[[noreturn]] void moduleErrorIO(std::string_view name, std::u32string_view message);
[[noreturn]] void errorEmptySBS(std::string_view name, const CallStack& cs);
[[noreturn]] void indexError(const ShortByteString& s, Int i, const CallStack& cs);
// The caller's stack for an operation of this layer: one entry naming the operation at
// its call site.
CallStack operationCall(std::string_view name, const std::source_location& where);

// ---- single units -------------------------------------------------------------------------
constexpr std::pair<Word8, Word8> encodeWord16LERaw(Word16 w) noexcept {
  return {static_cast<Word8>(w & 0xFF), static_cast<Word8>(w >> 8)};
}
constexpr Word16 decodeWord16LERaw(Word8 low, Word8 high) noexcept {
  return static_cast<Word16>(low | (high << 8));
}
// Unit at byte offset i (no bounds check).
inline Word16 indexWord16Array(const BA& a, Int i) noexcept {
  const unsigned char* p = a.contents() + i;
  return decodeWord16LERaw(p[0], p[1]);
}
inline Word8 indexWord8Array(const BA& a, Int i) noexcept { return a.contents()[i]; }
inline void writeWord16Array(const MBA& a, Int i, Word16 w) noexcept {
  unsigned char* p = a.contents() + i;
  p[0] = static_cast<unsigned char>(w & 0xFF);
  p[1] = static_cast<unsigned char>(w >> 8);
}
// Unit k of a unit string (no bounds check).
inline Word16 unitAt(const ShortByteString& s, std::size_t k) noexcept {
  const Word8* p = s.data() + 2 * k;
  return decodeWord16LERaw(p[0], p[1]);
}

// ---- array steps --------------------------------------------------------------------------
inline MBA newByteArray(Int n) { return MBA::newByteArray(n); }
inline MBA newPinnedByteArray(Int n) { return MBA::newPinnedByteArray(n); }
inline BA unsafeFreezeByteArray(const MBA& a) noexcept { return a.unsafeFreeze(); }
inline BA asBA(const ShortByteString& s) noexcept { return s.asBA(); }
using platform::copyByteArray;
using platform::copyMutableByteArray;
using platform::setByteArray;
inline void copyAddrToByteArray(const void* src, const MBA& dst, Int off, Int n) noexcept {
  if (n > 0) std::memcpy(dst.contents() + off, src, static_cast<std::size_t>(n));
}
// Sign of the unsigned comparison of two ranges; 0 at once for the same address.
inline int compareByteArraysOff(const BA& a, Int a0, const BA& b, Int b0, Int n) noexcept {
  return platform::compareByteArrays(a, a0, b, b0, n);
}

// A string of `size` bytes filled by filler(MBA); no copy.
template <class F>
ShortByteString create(Int size, F&& filler) {
  return ShortByteString::create(size, [&](platform::MutableByteArray& m) { filler(static_cast<const MBA&>(m)); });
}
// The first `used` bytes of an array: the array itself when all of it is used.
ShortByteString trimmed(const MBA& m, Int size, Int used);
// filler(MBA) gives (used length, extra value).
template <class F>
auto createAndTrim(Int size, F&& filler) {
  MBA m = newByteArray(size);
  auto [used, extra] = filler(static_cast<const MBA&>(m));
  return std::pair{trimmed(m, size, static_cast<Int>(used)), std::move(extra)};
}
template <class F>
ShortByteString createAndTrimPrime(Int size, F&& filler) {
  MBA m = newByteArray(size);
  Int used = static_cast<Int>(filler(static_cast<const MBA&>(m)));
  return trimmed(m, size, used);
}
// Two arrays of `size` bytes, given to the filler in allocation order; filler gives (u1, u2).
template <class F>
std::pair<ShortByteString, ShortByteString> createAndTrimPrimePrime(Int size, F&& filler) {
  MBA a = newByteArray(size);
  MBA b = newByteArray(size);
  auto [u1, u2] = filler(static_cast<const MBA&>(a), static_cast<const MBA&>(b));
  return {trimmed(a, size, static_cast<Int>(u1)), trimmed(b, size, static_cast<Int>(u2))};
}

// ---- lists of units -----------------------------------------------------------------------
ShortByteString packWord16(std::span<const Word16> units);
inline ShortByteString packWord16(std::initializer_list<Word16> units) {
  return packWord16(std::span<const Word16>(units.begin(), units.size()));
}
// n units; the list must hold exactly n (a disagreeing count stops with the module failure).
ShortByteString packLenWord16(Int n, std::span<const Word16> units);
// The list reversed: the first element becomes the last unit.
ShortByteString packWord16Rev(std::span<const Word16> units);
// L bytes; the first element at bytes L-2, L-1; exactly L/2 elements (checked likewise).
ShortByteString packLenWord16Rev(Int byteCount, std::span<const Word16> units);
// The units in order (a trailing odd byte is ignored).
std::vector<Word16> unpackWord16(const ShortByteString& s);

// ---- scans --------------------------------------------------------------------------------
// Index of the first unit satisfying p, or the unit count; odd-length failure first.
template <class P>
Int findIndexOrLength(P&& p, const ShortByteString& s) {
  checkEven(s);
  std::size_t n = s.size() / 2;
  for (std::size_t k = 0; k < n; ++k)
    if (p(unitAt(s, k))) return static_cast<Int>(k);
  return static_cast<Int>(n);
}
// One past the index of the last unit satisfying p, or 0 (no evenness check; a trailing
// odd byte is not a unit).
template <class P>
Int findFromEndUntil(P&& p, const ShortByteString& s) {
  for (std::size_t k = s.size() / 2; k > 0; --k)
    if (p(unitAt(s, k - 1))) return static_cast<Int>(k);
  return 0;
}

// ---- unit predicates ------------------------------------------------------------------------
bool isSpace(Word16 w);
constexpr Char word16ToChar(Word16 w) noexcept { return static_cast<Char>(w); }

// ---- wide C strings -------------------------------------------------------------------------
// A block of 2n+2 bytes from the C allocator holding the units and a unit 0; the caller
// frees it with std::free. Allocation failure raises an IOError of kind ResourceExhausted.
Word16* newCWString(const ShortByteString& s);
ShortByteString packCWString(const Word16* p);
ShortByteString packCWStringLen(const Word16* p, Int n);
// Temporary buffers of the units (with a terminating 0, or without), released when the
// action ends however it ends.
template <class F>
decltype(auto) useAsCWString(const ShortByteString& s, F&& action) {
  std::size_t n = s.size() / 2;
  std::vector<Word16> buf(n + 1);
  for (std::size_t k = 0; k < n; ++k) buf[k] = unitAt(s, k);
  buf[n] = _nul;
  return std::forward<F>(action)(static_cast<const Word16*>(buf.data()));
}
template <class F>
decltype(auto) useAsCWStringLen(const ShortByteString& s, F&& action) {
  std::size_t n = s.size() / 2;
  std::vector<Word16> buf(n);
  for (std::size_t k = 0; k < n; ++k) buf[k] = unitAt(s, k);
  return std::forward<F>(action)(static_cast<const Word16*>(buf.data()), static_cast<Int>(n));
}

}  // namespace routel
