/*
 * Builds, reads, cuts and searches strings of 16-bit units stored low byte first. An operation
 * typically checks that the byte count is even, then works in unit positions, reading units in
 * place or filling a new string. Cuts such as tail, take and splitAt come down to slice, which
 * takes a half-open unit range; counts given by callers are clamped to the string before they
 * reach it. Searches for a single unit mostly delegate to the header's predicate templates, while
 * substring search compares raw bytes at unit positions.
 */
#include <routel/System/OsPath/Data/ByteString/Short/Word16/Hidden.hpp>

#include <cstring>
#include <new>

#include <platform/Control/Exception.hpp>

namespace routel::ShortWord16 {

namespace detail {
ShortByteString slice(const ShortByteString& s, std::size_t from, std::size_t to) {
  // The test is on bytes, so an odd string never counts as fully covered: with 5 bytes and to = 2,
  // 4 >= 5 fails and a copy is made.
  if (from == 0 && 2 * to >= s.size()) return s;
  // Must precede the unsigned subtraction below, which would wrap for to < from. The tail of a
  // one-unit string arrives here as the range [1, 1).
  if (to <= from) return ShortByteString();
  return ShortByteString::create(static_cast<Int>(2 * (to - from)),
                                 [&](Word8* p) { std::memcpy(p, s.data() + 2 * from, 2 * (to - from)); });
}
void emptyListFold(std::string_view text) { platform::error(String(text.begin(), text.end())); }
}  // namespace detail

using detail::slice;
using detail::units;

ShortByteString singleton(Word16 w) { return packWord16({w}); }

std::vector<Word16> unpack(const ShortByteString& s) {
  // unpackWord16 would silently drop a trailing odd byte, so the check has to come first.
  checkEven(s);
  return unpackWord16(s);
}

ShortByteString replicate(Int c, Word16 w) {
  if (c <= 0) return ShortByteString();
  Int bytes;
  // The byte size is computed with an overflow test because a wrapped product could allocate a
  // small array that the loop then overruns.
  if (__builtin_mul_overflow(c, Int{2}, &bytes)) throw std::bad_alloc();
  return create(bytes, [&](const MBA& m) {
    for (Int k = 0; k < c; ++k) writeWord16Array(m, 2 * k, w);
  });
}

ShortByteString cons(Word16 w, const ShortByteString& s) {
  checkEven(s);
  return ShortByteString::create(static_cast<Int>(s.size() + 2), [&](Word8* p) {
    p[0] = static_cast<Word8>(w & 0xFF);
    p[1] = static_cast<Word8>(w >> 8);
    if (!s.null()) std::memcpy(p + 2, s.data(), s.size());
  });
}

ShortByteString snoc(const ShortByteString& s, Word16 w) {
  checkEven(s);
  return ShortByteString::create(static_cast<Int>(s.size() + 2), [&](Word8* p) {
    if (!s.null()) std::memcpy(p, s.data(), s.size());
    p[s.size()] = static_cast<Word8>(w & 0xFF);
    p[s.size() + 1] = static_cast<Word8>(w >> 8);
  });
}

std::optional<std::pair<Word16, ShortByteString>> uncons(const ShortByteString& s) {
  checkEven(s);
  if (s.null()) return std::nullopt;
  return std::pair{unitAt(s, 0), slice(s, 1, units(s))};
}

std::optional<std::tuple<Word16, Word16, ShortByteString>> uncons2(const ShortByteString& s) {
  checkEven(s);
  if (units(s) < 2) return std::nullopt;
  return std::tuple{unitAt(s, 0), unitAt(s, 1), slice(s, 2, units(s))};
}

std::optional<std::pair<ShortByteString, Word16>> unsnoc(const ShortByteString& s) {
  checkEven(s);
  if (s.null()) return std::nullopt;
  // At least 1 here: a single byte would give 0 units and make n - 1 wrap, but checkEven has
  // already stopped it.
  std::size_t n = units(s);
  return std::pair{slice(s, 0, n - 1), unitAt(s, n - 1)};
}

Word16 head(const ShortByteString& s, Here where) {
  checkEven(s);
  if (s.null()) errorEmptySBS("head", operationCall("head", where));
  return unitAt(s, 0);
}
Word16 last(const ShortByteString& s, Here where) {
  checkEven(s);
  if (s.null()) errorEmptySBS("last", operationCall("last", where));
  return unitAt(s, units(s) - 1);
}
ShortByteString tail(const ShortByteString& s, Here where) {
  checkEven(s);
  if (s.null()) errorEmptySBS("tail", operationCall("tail", where));
  return slice(s, 1, units(s));
}
ShortByteString init(const ShortByteString& s, Here where) {
  checkEven(s);
  if (s.null()) errorEmptySBS("init", operationCall("init", where));
  return slice(s, 0, units(s) - 1);
}

Int numWord16(const ShortByteString& s) {
  checkEven(s);
  return static_cast<Int>(units(s));
}

Word16 index(const ShortByteString& s, Int i, Here where) {
  checkEven(s);
  if (i < 0 || static_cast<std::size_t>(i) >= units(s)) indexError(s, i, operationCall("index", where));
  return unitAt(s, static_cast<std::size_t>(i));
}

std::optional<Word16> indexMaybe(const ShortByteString& s, Int i) {
  if (i < 0) return std::nullopt;
  checkEven(s);
  if (static_cast<std::size_t>(i) >= units(s)) return std::nullopt;
  return unitAt(s, static_cast<std::size_t>(i));
}

ShortByteString reverse(const ShortByteString& s) {
  checkEven(s);
  std::size_t n = units(s);
  return create(static_cast<Int>(s.size()), [&](const MBA& m) {
    // Units swap places while the two bytes inside each keep their order. With n = 3, unit 0 goes
    // to byte 4 and unit 2 to byte 0.
    for (std::size_t k = 0; k < n; ++k) writeWord16Array(m, static_cast<Int>(2 * (n - 1 - k)), unitAt(s, k));
  });
}

bool elem(Word16 w, const ShortByteString& s) { return findIndex([w](Word16 u) { return u == w; }, s).has_value(); }
std::optional<Int> elemIndex(Word16 w, const ShortByteString& s) {
  return findIndex([w](Word16 u) { return u == w; }, s);
}
platform::List<Int> elemIndices(Word16 w, const ShortByteString& s) {
  // w is captured by value because the list is produced on demand and keeps the predicate after
  // this call returns.
  return findIndices([w](Word16 u) { return u == w; }, s);
}
Int count(Word16 w, const ShortByteString& s) {
  checkEven(s);
  Int c = 0;
  for (std::size_t k = 0, n = units(s); k < n; ++k) c += unitAt(s, k) == w;
  return c;
}

namespace {
// A count clamped to [0, n].
std::size_t clampCount(Int c, std::size_t n) {
  if (c <= 0) return 0;
  // The cast keeps the value, since negative counts have already left. For n = 4, the counts -1, 2
  // and 9 give 0, 2 and 4.
  if (static_cast<std::uint64_t>(c) >= n) return n;
  return static_cast<std::size_t>(c);
}
}  // namespace

ShortByteString take(Int c, const ShortByteString& s) {
  checkEven(s);
  return slice(s, 0, clampCount(c, units(s)));
}
ShortByteString takeEnd(Int c, const ShortByteString& s) {
  checkEven(s);
  std::size_t n = units(s);
  // With 5 units and c = 2 this is [3, 5). The clamp keeps n - count from wrapping when c exceeds
  // n.
  return slice(s, n - clampCount(c, n), n);
}
ShortByteString drop(Int c, const ShortByteString& s) {
  checkEven(s);
  std::size_t n = units(s);
  return slice(s, clampCount(c, n), n);
}
ShortByteString dropEnd(Int c, const ShortByteString& s) {
  checkEven(s);
  std::size_t n = units(s);
  return slice(s, 0, n - clampCount(c, n));
}
std::pair<ShortByteString, ShortByteString> splitAt(Int c, const ShortByteString& s) {
  if (c <= 0) return {ShortByteString(), s};
  checkEven(s);
  std::size_t n = units(s), k = clampCount(c, n);
  return {slice(s, 0, k), slice(s, k, n)};
}

platform::List<ShortByteString> split(Word16 w, const ShortByteString& s) {
  return splitWith([w](Word16 u) { return u == w; }, s);
}

namespace {
// The first unit position k where the pattern's bytes start, if any.
std::optional<std::size_t> findPattern(const ShortByteString& t, const ShortByteString& s) {
  std::size_t m = t.size(), L = s.size();
  // k steps by whole units, so bytes 01 02 are not found in 00 01 02 00, where they straddle two
  // units. Adding m on the left, instead of subtracting it from L, avoids wrapping when the
  // pattern is longer than s. An empty pattern matches at 0, even in an empty string.
  for (std::size_t k = 0; 2 * k + m <= L; ++k)
    if (m == 0 || std::memcmp(s.data() + 2 * k, t.data(), m) == 0) return k;
  return std::nullopt;
}
}  // namespace

std::pair<ShortByteString, ShortByteString> breakSubstring(const ShortByteString& pattern, const ShortByteString& s) {
  std::optional<std::size_t> k = findPattern(pattern, s);
  if (!k) return {s, ShortByteString()};
  // A match at unit 0 gives (empty, s) with no evenness check, because splitAt returns early for a
  // count of 0.
  return splitAt(static_cast<Int>(*k), s);
}

bool isInfixOf(const ShortByteString& pattern, const ShortByteString& s) {
  if (pattern.null()) return true;
  // Without a match an odd s simply gives false. After a match at a later unit splitAt checks s
  // itself; after one at unit 0 it returns s unchecked as the back part, so the check on that part
  // is what stops an odd string.
  std::optional<std::size_t> k = findPattern(pattern, s);
  if (!k) return false;
  // The back part of the split is read as units, which checks the byte count.
  checkEven(splitAt(static_cast<Int>(*k), s).second);
  return true;
}

}  // namespace routel::ShortWord16
