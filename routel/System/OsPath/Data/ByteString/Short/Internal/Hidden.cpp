/*
 * Packs 16-bit units into byte strings, two bytes per unit with the low byte first, unpacks them
 * again, and builds the errors for such operations. Packing sizes the buffer with unitBytes and
 * fills it with one of two writers; the packLen variants check the count, then call the plain
 * ones. Reading goes through unitAt, with half the byte count, rounded down, as the length.
 */
#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>

#include <cstdlib>
#include <cstring>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Char.hpp>
#include <platform/System/IO/Error.hpp>
#include <platform/Text/Show.hpp>

namespace routel {

namespace {
constexpr std::string_view package = "routel";
constexpr std::string_view moduleName = "System.OsPath.Data.ByteString.Short.Internal.Hidden";

String ascii(std::string_view s) { return String(s.begin(), s.end()); }
void appendDecimalSigned(Int v, String& out) {
  if (v < 0) {
    out.push_back(U'-');
    // Negating in unsigned arithmetic also works for the smallest Int, whose magnitude 2^63 does
    // not fit in Int.
    platform::appendDecimal(0 - static_cast<std::uint64_t>(v), out);
  } else {
    platform::appendDecimal(static_cast<std::uint64_t>(v), out);
  }
}
// The default argument is evaluated at each call of here, so the frame records that place.
CallStack here(std::string_view name, const CallStack& older,
               std::source_location where = std::source_location::current()) {
  return platform::pushCallStack({ascii(name), platform::srcLoc(package, moduleName, where)}, older);
}
}  // namespace

void oddLengthError(std::size_t byteCount) {
  String msg = U"Uneven number of bytes: ";
  platform::appendDecimal(byteCount, msg);
  msg += U". This is not a Word16 bytestream.";
  platform::error(std::move(msg), here("error", CallStack()));
}

const ShortByteString& assertEven(const ShortByteString& s) {
  checkEven(s);
  return s;
}

String moduleErrorMsg(std::string_view name, std::u32string_view message) {
  String s = U"System.OsPath.Data.ByteString.Short.";
  s += ascii(name);
  s += U": ";
  s += message;
  return s;
}

void moduleError(std::string_view name, std::u32string_view message, const CallStack& cs) {
  // Frames are pushed from the inside out: moduleError goes onto cs first, then error.
  platform::error(moduleErrorMsg(name, message), here("error", here("moduleError", cs)));
}

void moduleErrorIO(std::string_view name, std::u32string_view message) {
  platform::IOError e = platform::mkIOError(platform::IOErrorType::UserError, String(), nullptr, std::nullopt);
  e.ioe_description = moduleErrorMsg(name, message);
  platform::throwIO(e);
}

void errorEmptySBS(std::string_view name, const CallStack& cs) {
  moduleError(name, U"empty ShortByteString", here("errorEmptySBS", cs));
}

void indexError(const ShortByteString& s, Int i, const CallStack& cs) {
  String msg = U"error in array index: ";
  appendDecimalSigned(i, msg);
  msg += U" not in range [0..";
  platform::appendDecimal(s.size() / 2, msg);
  msg += U"]";
  moduleError("index", msg, here("indexError", cs));
}

CallStack operationCall(std::string_view name, const std::source_location& where) {
  return platform::pushCallStack({ascii(name), platform::srcLoc("", "", where)}, CallStack());
}

// Keeps the first used bytes of a buffer of size bytes. A full buffer is frozen as it is, so m
// must not be written afterwards; a shorter result is copied into a new string.
ShortByteString trimmed(const MBA& m, Int size, Int used) {
  if (used >= size) return ShortByteString(m.unsafeFreeze());
  if (used <= 0) return ShortByteString();
  return ShortByteString::create(used, [&](Word8* p) { std::memcpy(p, m.contents(), static_cast<std::size_t>(used)); });
}

namespace {
Int unitBytes(std::size_t n) {
  Int b;
  // The first test keeps the cast to Int in range, the second catches overflow in the doubling; 3
  // units give 6 bytes.
  if (n > static_cast<std::size_t>(INT64_MAX) || __builtin_mul_overflow(static_cast<Int>(n), Int{2}, &b))
    throw std::bad_alloc();
  return b;
}
void writeUnits(Word8* p, std::span<const Word16> units) {
  for (Word16 w : units) {
    *p++ = static_cast<Word8>(w & 0xFF);
    *p++ = static_cast<Word8>(w >> 8);
  }
}
// Walks down from the end of the buffer, so the units are reversed but each keeps its low byte
// first: 0x0102, 0x0304 become 04 03 02 01.
void writeUnitsReversed(Word8* p, std::size_t bytes, std::span<const Word16> units) {
  Word8* q = p + bytes;
  for (Word16 w : units) {
    q -= 2;
    q[0] = static_cast<Word8>(w & 0xFF);
    q[1] = static_cast<Word8>(w >> 8);
  }
}
}  // namespace

ShortByteString packWord16(std::span<const Word16> units) {
  return ShortByteString::create(unitBytes(units.size()), [&](Word8* p) { writeUnits(p, units); });
}

ShortByteString packLenWord16(Int n, std::span<const Word16> units) {
  if (n < 0 || static_cast<std::size_t>(n) != units.size())
    moduleError("packLenWord16", U"unit count disagrees with the list", CallStack());
  return packWord16(units);
}

ShortByteString packWord16Rev(std::span<const Word16> units) {
  Int bytes = unitBytes(units.size());
  return ShortByteString::create(bytes, [&](Word8* p) { writeUnitsReversed(p, static_cast<std::size_t>(bytes), units); });
}

ShortByteString packLenWord16Rev(Int byteCount, std::span<const Word16> units) {
  // This count is in bytes, not units. The odd test is needed because 7 / 2 is 3 and would
  // otherwise match three units.
  if (byteCount < 0 || (byteCount & 1) != 0 || static_cast<std::size_t>(byteCount / 2) != units.size())
    moduleError("packLenWord16Rev", U"byte count disagrees with the list", CallStack());
  return packWord16Rev(units);
}

std::vector<Word16> unpackWord16(const ShortByteString& s) {
  std::size_t n = s.size() / 2;
  std::vector<Word16> out(n);
  for (std::size_t k = n; k > 0; --k) out[k - 1] = unitAt(s, k - 1);
  return out;
}

bool isSpace(Word16 w) {
  // Surrogates are not characters, so they are answered before the cast to Char.
  if (w >= 0xD800 && w <= 0xDFFF) return false;
  return platform::isSpace(static_cast<Char>(w));
}

Word16* newCWString(const ShortByteString& s) {
  std::size_t n = s.size() / 2;
  // Two extra bytes hold the closing zero unit: 3 units take 8 bytes. The caller owns the memory
  // and releases it with free.
  auto* p = static_cast<Word16*>(std::malloc(2 * n + 2));
  if (!p) {
    platform::IOError e =
        platform::mkIOError(platform::IOErrorType::ResourceExhausted, U"newCWString", nullptr, std::nullopt);
    e.ioe_description = U"out of memory";
    platform::throwIO(e);
  }
  for (std::size_t k = 0; k < n; ++k) p[k] = unitAt(s, k);
  p[n] = _nul;
  return p;
}

ShortByteString packCWString(const Word16* p) {
  // Counts up to the first zero unit, which is left out, so p must be terminated.
  std::size_t n = 0;
  while (p[n] != _nul) ++n;
  return packWord16(std::span<const Word16>(p, n));
}

ShortByteString packCWStringLen(const Word16* p, Int n) {
  // A count of zero or less returns before p is used; otherwise zero units within the range are
  // kept.
  if (n <= 0) return ShortByteString();
  return packWord16(std::span<const Word16>(p, static_cast<std::size_t>(n)));
}

}  // namespace routel
