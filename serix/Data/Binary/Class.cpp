#include <serix/Data/Binary/Class.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace serix {

namespace {
String ascii(const std::string& s) { return String(s.begin(), s.end()); }
constexpr Char maxCodePoint = 0x10FFFF;
constexpr const char32_t* badCodePoint = U"Not a valid Unicode code point!";
}  // namespace

namespace detail {
String noBytesCountMessage(Int n) {
  return ascii("list count " + std::to_string(n) + " out of range for elements of no bytes");
}
String zeroDenominatorMessage() {
  return platform::ArithException(platform::ArithException::RatioZeroDenominator).show();
}
String noBytesTotalMessage(Int n, Int remaining) {
  return ascii("list of " + std::to_string(n) + " elements of no bytes exceeds the " + std::to_string(remaining) +
               " left to this decode");
}
void badCodePointError() { platform::error(String(badCodePoint)); }
void checkCodePoints(const Char* p, std::size_t n) {
  // The largest first (a loop the compiler vectorises), the failing one only if needed.
  Char high = 0;
  for (std::size_t i = 0; i < n; ++i) high = p[i] > high ? p[i] : high;
  if (high > maxCodePoint) platform::error(String(badCodePoint));
}
}  // namespace detail

// ---- Tags ----

namespace {
template <class T, T (*Map)(std::uint8_t, bool&)>
Get<T> tagRead(const char* typeName) {
  std::string name(typeName);
  return Get<T>::make([name](ByteString c, const Cont<T>& k) {
    return getWord8()(std::move(c), Cont<std::uint8_t>([name, k](ByteString rest, std::uint8_t b) -> Internal::Decoder {
                        bool ok = false;
                        T v = Map(b, ok);
                        if (!ok) return Internal::Fail(std::move(rest), ascii("Could not map value " + std::to_string(b) + " to " + name));
                        return k(std::move(rest), v);
                      }));
  });
}
bool mapBool(std::uint8_t b, bool& ok) {
  ok = b <= 1;
  return b == 1;
}
platform::Ordering mapOrdering(std::uint8_t b, bool& ok) {
  ok = b <= 2;
  return b == 0 ? platform::Ordering::LT : b == 1 ? platform::Ordering::EQ : platform::Ordering::GT;
}
}  // namespace

Get<bool> getBoolTag() { return tagRead<bool, &mapBool>("Bool"); }
Get<platform::Ordering> getOrderingTag() { return tagRead<platform::Ordering, &mapOrdering>("Ordering"); }

// ---- Characters ----

namespace {
// Further bytes after the lead byte.
inline std::size_t extraBytes(Word8 lead) noexcept { return lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3; }
// The lenient combination: continuation bytes contribute (b xor 0x80), merged with or.
inline std::uint32_t combine(Word8 lead, const Word8* more, std::size_t n) noexcept {
  switch (n) {
    case 0:
      return lead;
    case 1:
      return (std::uint32_t(lead ^ 0xC0) << 6) | std::uint32_t(more[0] ^ 0x80);
    case 2:
      return (std::uint32_t(lead ^ 0xE0) << 12) | (std::uint32_t(more[0] ^ 0x80) << 6) | std::uint32_t(more[1] ^ 0x80);
    default:
      return (std::uint32_t(lead ^ 0xF0) << 18) | (std::uint32_t(more[0] ^ 0x80) << 12) | (std::uint32_t(more[1] ^ 0x80) << 6) |
             std::uint32_t(more[2] ^ 0x80);
  }
}
// The continuation bytes of a sequence that straddles chunks, one byte at a time, so that input
// ending inside the sequence fails after the last byte there is (the bytes read stay consumed).
Internal::Decoder continuationBytes(Word8 lead, std::size_t n, std::array<Word8, 3> more, std::size_t got, ByteString c,
                                    const Cont<Char>& k) {
  while (got < n && !c.null()) {
    more[got++] = c[0];
    c = c.drop(1);
  }
  if (got < n)
    return getWord8()(std::move(c), Cont<std::uint8_t>([lead, n, more, got, k](ByteString rest, std::uint8_t b) {
                        std::array<Word8, 3> read = more;
                        read[got] = b;
                        return continuationBytes(lead, n, read, got + 1, std::move(rest), k);
                      }));
  std::uint32_t r = combine(lead, more.data(), n);
  if (r > maxCodePoint) return Internal::Fail(std::move(c), String(badCodePoint));
  return k(std::move(c), static_cast<Char>(r));
}
}  // namespace

Get<Char> getChar() {
  Get<Char> full = Get<Char>::make([](ByteString c, const Cont<Char>& k) -> Internal::Decoder {
    if (!c.null()) {
      std::size_t n = extraBytes(c[0]);
      if (c.size() > n) {
        std::uint32_t r = combine(c[0], c.data() + 1, n);
        ByteString rest = c.drop(static_cast<Int>(n + 1));
        if (r > maxCodePoint) return Internal::Fail(std::move(rest), String(badCodePoint));
        return k(std::move(rest), static_cast<Char>(r));
      }
    }
    return getWord8()(std::move(c), Cont<std::uint8_t>([k](ByteString c1, std::uint8_t lead) -> Internal::Decoder {
                        std::size_t n = extraBytes(lead);
                        if (n == 0) return k(std::move(c1), static_cast<Char>(lead));
                        return continuationBytes(lead, n, {}, 0, std::move(c1), k);
                      }));
  });
  // In place: the lead byte and its continuation bytes in the chunk, a valid code point.
  return full.withInPlace([](const Word8* p, std::size_t avail, std::optional<Char>& out) {
    if (avail == 0) return detail::notInPlace;
    std::size_t n = extraBytes(p[0]);
    if (avail <= n) return detail::notInPlace;
    std::uint32_t r = combine(p[0], p + 1, n);
    if (r > maxCodePoint) return detail::notInPlace;
    out.emplace(static_cast<Char>(r));
    return n + 1;
  });
}

namespace {
String joinStrings(const platform::List<String>& recentFirst, String last) {
  if (recentFirst.null()) return last;
  std::vector<const String*> segs;
  std::size_t total = last.size();
  for (const String& s : recentFirst) {
    segs.push_back(&s);
    total += s.size();
  }
  String out;
  out.reserve(total);
  for (auto it = segs.rbegin(); it != segs.rend(); ++it) out += **it;
  out += last;
  return out;
}
// Reads characters in place while whole sequences lie in the chunk; a sequence that
// straddles chunks goes through getChar.
Internal::Decoder stringLoop(Int left, platform::List<String> segs, ByteString c, const Cont<String>& k) {
  String seg;
  const Word8* p = c.data();
  const std::size_t size = c.size();
  // At most one character per byte of this chunk: bounded by the input, not the count.
  seg.reserve(static_cast<std::uint64_t>(left) < size ? static_cast<std::size_t>(left) : size);
  std::size_t at = 0;
  while (left != 0 && at < size) {
    // Eight ASCII bytes at a time.
    while (left >= 8 && size - at >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p + at, 8);
      if (w & 0x8080808080808080ull) break;
      for (int i = 0; i < 8; ++i) seg.push_back(p[at + i]);
      at += 8;
      left -= 8;
    }
    if (left == 0 || at == size) break;
    Word8 lead = p[at];
    if (lead < 0x80) {
      seg.push_back(lead);
      ++at;
      --left;
      continue;
    }
    std::size_t n = extraBytes(lead);
    if (size - at <= n) break;
    std::uint32_t r = combine(lead, p + at + 1, n);
    at += n + 1;
    if (r > maxCodePoint) return Internal::Fail(c.drop(static_cast<Int>(at)), String(badCodePoint));
    seg.push_back(static_cast<Char>(r));
    --left;
  }
  c = c.drop(static_cast<Int>(at));
  if (left == 0) return k(std::move(c), joinStrings(segs, std::move(seg)));
  if (!seg.empty()) segs = platform::List<String>::cons(std::move(seg), std::move(segs));
  return getChar()(std::move(c), Cont<Char>([left, segs, k](ByteString rest, Char ch) {
                     return stringLoop(left - 1, platform::List<String>::cons(String(1, ch), segs), std::move(rest), k);
                   }));
}
}  // namespace

Get<String> getStringOfLength(Int n) {
  if (n == 0) return detail::ret(String());
  Int left = detail::countOrUnbounded(n);
  return Get<String>::make([left](ByteString c, const Cont<String>& k) { return stringLoop(left, {}, std::move(c), k); });
}

// ---- Big integers and naturals ----

const Integer& rollZero() {
  static const Integer zero;
  return zero;
}
Integer roll(std::span<const Word8> bytes) {
  if (bytes.empty()) return rollZero();
  return Integer::fromMagnitudeBytesLE(bytes, false);
}
Natural rollNatural(std::span<const Word8> bytes) { return Natural::fromMagnitudeBytesLE(bytes); }
std::vector<Word8> integerToBytesLE(const Integer& n) { return n.magnitudeBytesLE(); }
std::vector<Word8> naturalToBytesLE(const Natural& n) { return n.magnitudeBytesLE(); }

namespace {
// Takes up to `left` bytes of each chunk as it comes (slices, no copy) and asks for the next
// chunk one byte at a time, so input that ends first fails with "not enough bytes" after
// every byte there was: a count is never tested against the input, and a negative count
// reads until the input ends.
Internal::Decoder countedLoop(Int left, platform::List<ByteString> recentFirst, ByteString c, const Cont<ByteString>& k) {
  const Int here = c.length() < left ? c.length() : left;
  if (here > 0) {
    recentFirst = platform::List<ByteString>::cons(c.take(here), std::move(recentFirst));
    c = c.drop(here);
    left -= here;
  }
  if (left == 0) {
    std::vector<ByteString> parts;
    for (const ByteString& b : recentFirst) parts.push_back(b);
    if (parts.size() == 1) return k(std::move(c), std::move(parts[0]));
    std::reverse(parts.begin(), parts.end());
    return k(std::move(c), ByteString::concat(std::span<const ByteString>(parts)));
  }
  return getWord8()(std::move(c), Cont<std::uint8_t>([left, recentFirst, k](ByteString rest, std::uint8_t b) {
                      const Word8 one[1] = {b};
                      return countedLoop(left - 1, platform::List<ByteString>::cons(ByteString::pack(std::span<const Word8>(one)), recentFirst),
                                         std::move(rest), k);
                    }));
}
// n bytes read byte by byte (a negative n: until the input ends, then "not enough bytes").
Get<ByteString> getCounted(Int n) {
  if (n == 0) return detail::ret(ByteString());
  const Int left = detail::countOrUnbounded(n);
  return Get<ByteString>::make([left](ByteString c, const Cont<ByteString>& k) { return countedLoop(left, {}, std::move(c), k); });
}
std::span<const Word8> spanOf(const ByteString& b) { return std::span<const Word8>(b.data(), b.size()); }
// Tag, optional sign, count, then the magnitude bytes; one bounds test for the header.
Put putLarge(bool withSign, bool negative, std::vector<Word8> mag) {
  const std::size_t header = withSign ? 10 : 9;
  std::uint64_t count = mag.size();
  Put head = putBuilder(platform::Builder::boundedWrite(header, [withSign, negative, count](Word8* p) noexcept {
    *p++ = 1;
    if (withSign) *p++ = negative ? 0xFF : 0x01;
    return platform::prim::storeBE<std::uint64_t>(count, p);
  }));
  return serix::mappend(head, putByteString(ByteString::pack(std::span<const Word8>(mag))));
}
}  // namespace

Get<std::vector<Word8>> getWord8List(std::vector<Word8> accumulator, Int n) {
  std::vector<Word8> front(accumulator.rbegin(), accumulator.rend());
  return serix::fmap(
      [front](const ByteString& b) {
        std::vector<Word8> out = front;
        out.insert(out.end(), b.data(), b.data() + b.size());
        return out;
      },
      getCounted(n));
}

Put putInteger(const Integer& n) {
  if (std::optional<Int> v = n.toInt(); v && *v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max()) {
    std::uint32_t bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(*v));
    return putBuilder(platform::Builder::boundedWrite(5, [bits](Word8* p) noexcept {
      *p = 0;
      return platform::prim::storeBE<std::uint32_t>(bits, p + 1);
    }));
  }
  return putLarge(true, n.sign() < 0, n.magnitudeBytesLE());
}

Get<Integer> getInteger() {
  return serix::bind(getWord8(), [](std::uint8_t tag) -> Get<Integer> {
    if (tag == 0) return serix::fmap([](std::int32_t v) { return Integer(v); }, getInt32be());
    return serix::bind(getWord8(), [](std::uint8_t sign) {
      return serix::bind(getInt(), [sign](Int count) {
        return serix::fmap([sign](const ByteString& b) { return Integer::fromMagnitudeBytesLE(spanOf(b), sign != 1); }, getCounted(count));
      });
    });
  });
}

Put putNatural(const Natural& n) {
  if (std::optional<Word> w = n.toWord()) {
    Word v = *w;
    return putBuilder(platform::Builder::boundedWrite(9, [v](Word8* p) noexcept {
      *p = 0;
      return platform::prim::storeBE<std::uint64_t>(v, p + 1);
    }));
  }
  return putLarge(false, false, n.magnitudeBytesLE());
}

Get<Natural> getNatural() {
  return serix::bind(getWord8(), [](std::uint8_t tag) -> Get<Natural> {
    if (tag == 0) return serix::fmap([](std::uint64_t v) { return Natural(v); }, getWord64be());
    return serix::bind(getInt(), [](Int count) {
      return serix::fmap([](const ByteString& b) { return Natural::fromMagnitudeBytesLE(spanOf(b)); }, getCounted(count));
    });
  });
}

// ---- Floating point ----

namespace {
template <class F, int Digits, int InfExp>
std::pair<Integer, Int> decompose(F x) {
  if (std::isnan(x)) return {Integer(-(std::int64_t(3) << (Digits - 2))), InfExp};
  if (std::isinf(x)) return {Integer(x < 0 ? -(std::int64_t(1) << (Digits - 1)) : (std::int64_t(1) << (Digits - 1))), InfExp};
  if (x == 0) return {Integer(0), 0};
  int e = 0;
  F f = std::frexp(x, &e);
  auto m = static_cast<std::int64_t>(std::ldexp(f, Digits));
  return {Integer(m), Int(e) - Digits};
}
}  // namespace

std::pair<Integer, Int> decodeDouble(double x) { return decompose<double, 53, 972>(x); }
std::pair<Integer, Int> decodeFloat(float x) { return decompose<float, 24, 105>(x); }

namespace {
// m * 2^e in the binary format that `round` gives; far beyond its range in either direction
// the result saturates before any arithmetic on e.
template <class F, class Round>
F encodeScaled(const Integer& m, Int e, Round round) {
  if (m.isZero()) return F(0);
  bool negative = m.sign() < 0;
  Integer mag = abs(m);
  Int bits = bitLength(mag);
  constexpr Int far = 1 << 20;
  if (e > far || (e > 0 && bits > far - e)) return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
  if (e < -far - bits) return negative ? -F(0) : F(0);
  return round(mag, e, false, negative);
}
}  // namespace

double encodeDouble(const Integer& m, Int e) { return encodeScaled<double>(m, e, platform::detail::roundScaledToDouble); }
// Rounded once, straight to single precision: going through double first would round twice.
float encodeFloat(const Integer& m, Int e) { return encodeScaled<float>(m, e, platform::detail::roundScaledToFloat); }

Put putDouble(double x) {
  auto [m, e] = decodeDouble(x);
  return serix::mappend(putInteger(m), putInt(e));
}
Put putFloat(float x) {
  auto [m, e] = decodeFloat(x);
  return serix::mappend(putInteger(m), putInt(e));
}
// ---- Lists of floating-point numbers, in place ----

namespace {
// The mantissa and exponent of decompose, in machine integers (every mantissa fits).
template <class F, int Digits, int InfExp>
std::pair<std::int64_t, std::int64_t> decomposeMachine(F x) noexcept {
  if (std::isnan(x)) return {-(std::int64_t(3) << (Digits - 2)), InfExp};
  if (std::isinf(x)) return {x < 0 ? -(std::int64_t(1) << (Digits - 1)) : (std::int64_t(1) << (Digits - 1)), InfExp};
  if (x == 0) return {0, 0};
  // A normal number's mantissa is its stored fraction with the hidden bit, its exponent the
  // stored one less the bias and the fraction's width: read from the bits.
  using U = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
  constexpr int fractionBits = Digits - 1, bias = (1 << (sizeof(F) * 8 - Digits - 1)) - 1;
  const U bits = std::bit_cast<U>(x);
  const auto stored = static_cast<std::int64_t>((bits >> fractionBits) & ((U(1) << (sizeof(F) * 8 - Digits)) - 1));
  if (stored != 0) {
    const auto m = static_cast<std::int64_t>((bits & ((U(1) << fractionBits) - 1)) | (U(1) << fractionBits));
    return {x < 0 ? -m : m, stored - bias - fractionBits};
  }
  int e = 0;
  F f = std::frexp(x, &e);
  return {static_cast<std::int64_t>(std::ldexp(f, Digits)), std::int64_t(e) - Digits};
}
// The bytes of putInteger(m) then putInt(e); at most 26.
Word8* storeMantissaExponent(std::int64_t m, std::int64_t e, Word8* p) noexcept {
  if (m >= std::numeric_limits<std::int32_t>::min() && m <= std::numeric_limits<std::int32_t>::max()) {
    *p++ = 0;
    p = platform::prim::storeBE<std::uint32_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(m)), p);
  } else {
    std::uint64_t mag = m < 0 ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
    const int count = (std::bit_width(mag) + 7) / 8;
    *p++ = 1;
    *p++ = m < 0 ? 0xFF : 0x01;
    p = platform::prim::storeBE<std::uint64_t>(static_cast<std::uint64_t>(count), p);
    for (int i = 0; i < count; ++i) *p++ = static_cast<Word8>(mag >> (8 * i));
  }
  return platform::prim::storeBE<std::uint64_t>(static_cast<std::uint64_t>(e), p);
}
struct StoreDouble {
  Word8* operator()(const double& x, Word8* p) const noexcept {
    auto [m, e] = decomposeMachine<double, 53, 972>(x);
    return storeMantissaExponent(m, e, p);
  }
};
struct StoreFloat {
  Word8* operator()(const float& x, Word8* p) const noexcept {
    auto [m, e] = decomposeMachine<float, 24, 105>(x);
    return storeMantissaExponent(m, e, p);
  }
};

std::uint64_t loadBE64(const Word8* p) noexcept { return detail::loadBE<std::uint64_t>(p); }
// encodeDouble(m, e) for |m| < 2^53, where m is exact as a double and one scaling rounds
// correctly; exponents beyond any finite or non-zero result are clamped first.
double scaleExact(std::int64_t m, std::int64_t e) noexcept {
  if (m == 0) return 0.0;
  // Where 2^e is a normal double, one multiplication by it is the same single correctly
  // rounded scaling, without the library call.
  if (e >= -1022 && e <= 1023) return static_cast<double>(m) * std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
  const std::int64_t clamped = e > 2200 ? 2200 : e < -2200 ? -2200 : e;
  return std::ldexp(static_cast<double>(m), static_cast<int>(clamped));
}
template <class F>
F fromMantissaExponent(std::int64_t m, std::int64_t e) noexcept {
  const double d = scaleExact(m, e);
  if constexpr (std::is_same_v<F, double>) {
    return d;
  } else {
    if (std::fabs(d) >= 0x1.ffffffp+127) return d < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(d);
  }
}
// One value read in place at p (size bytes available): its byte count, or 0 when the value
// does not lie wholly in the chunk or is not a mantissa below 2^53 (the general reader
// takes it then).
template <class F>
std::size_t readInPlace(const Word8* p, std::size_t size, F& out) noexcept {
  if (size < 13) return 0;
  if (p[0] == 0) {
    const auto m = static_cast<std::int32_t>(detail::loadBE<std::uint32_t>(p + 1));
    out = fromMantissaExponent<F>(m, static_cast<std::int64_t>(loadBE64(p + 5)));
    return 13;
  }
  const auto count = static_cast<std::int64_t>(loadBE64(p + 2));
  if (count < 0 || count > 7) return 0;
  const std::size_t n = static_cast<std::size_t>(count);
  if (size < 18 + n) return 0;
  // The n magnitude bytes are followed by the exponent's eight, so eight bytes can be loaded
  // from the magnitude's start; those past the magnitude are masked off. The sign is applied
  // without a branch: the signs of real data are as good as random.
  const std::uint64_t mag = detail::loadLE<std::uint64_t>(p + 10) & ((std::uint64_t(1) << (8 * n)) - 1);
  if (mag >= (std::uint64_t(1) << 53)) return 0;
  const std::uint64_t negative = 0 - std::uint64_t(p[1] != 1);  // all ones for a negative sign
  const auto m = static_cast<std::int64_t>((mag ^ negative) - negative);
  out = fromMantissaExponent<F>(m, static_cast<std::int64_t>(loadBE64(p + 10 + n)));
  return 18 + n;
}
// A float reader with the in-place read above; lists of them read in place per chunk.
template <class F>
Get<F> withFloatInPlace(const Get<F>& full) {
  return full.withInPlace([](const Word8* p, std::size_t avail, std::optional<F>& out) {
    F x;
    const std::size_t used = readInPlace<F>(p, avail, x);
    if (used == 0) return detail::notInPlace;
    out.emplace(x);
    return used;
  });
}
template <class F>
Get<std::vector<F>> floatListOfLength(Get<F> one, Int n) {
  if (n == 0) return detail::ret(std::vector<F>());
  return serix::replicateM(detail::countOrUnbounded(n), one);
}
}  // namespace

namespace detail {
Put putDoubleList(const std::vector<double>& xs) {
  return packedList(std::make_shared<const std::vector<double>>(xs), 26, StoreDouble{});
}
Put putFloatList(const std::vector<float>& xs) { return packedList(std::make_shared<const std::vector<float>>(xs), 26, StoreFloat{}); }
}  // namespace detail
Get<std::vector<double>> getDoubleListOfLength(Int n) { return floatListOfLength<double>(getDouble(), n); }
Get<std::vector<float>> getFloatListOfLength(Int n) { return floatListOfLength<float>(getFloat(), n); }

Get<double> getDouble() {
  return withFloatInPlace(serix::liftA2([](const Integer& m, Int e) { return encodeDouble(m, e); }, getInteger(), getInt()));
}
Get<float> getFloat() {
  return withFloatInPlace(serix::liftA2([](const Integer& m, Int e) { return encodeFloat(m, e); }, getInteger(), getInt()));
}

// ---- Byte strings ----

Put putByteStringValue(const ByteString& bs) { return serix::mappend(putInt(bs.length()), putByteString(bs)); }
Get<ByteString> getByteStringValue() {
  Get<ByteString> full = serix::bind(getInt(), [](Int n) { return getByteString(n); });
  // In place: the count and all its bytes in the chunk; the value is a slice of the chunk,
  // as the full decoder's is (empty for a count of 0 or less).
  return full.withInPlace([](const Word8* p, std::size_t avail, std::optional<ByteString>& out) {
    if (avail < sizeof(Int)) return detail::notInPlace;
    const Int n = static_cast<Int>(detail::loadBE<std::uint64_t>(p));
    if (n <= 0) {
      out.emplace();
      return sizeof(Int);
    }
    if (avail - sizeof(Int) < static_cast<std::uint64_t>(n)) return detail::notInPlace;
    std::optional<ByteString> slice = detail::inPlaceSlice(p + sizeof(Int), static_cast<std::size_t>(n));
    if (!slice) return detail::notInPlace;
    out = std::move(slice);
    return sizeof(Int) + static_cast<std::size_t>(n);
  });
}
Put putLazyByteStringValue(const platform::LazyByteString& bs) { return serix::mappend(putInt(bs.length()), putLazyByteString(bs)); }
Get<platform::LazyByteString> getLazyByteStringValue() {
  return serix::bind(getInt(), [](Int n) { return getLazyByteString(n); });
}
Put putShortByteStringValue(const platform::ShortByteString& bs) {
  return serix::mappend(putInt(static_cast<Int>(bs.length())), putShortByteString(bs));
}
Get<platform::ShortByteString> getShortByteStringValue() {
  return serix::fmap([](const ByteString& b) { return platform::ShortByteString::toShort(b); }, getByteStringValue());
}

}  // namespace serix
