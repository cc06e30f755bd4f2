// Arrays: exact bytes of both kinds, round trips, and the faults of untrusted bounds, which
// decode and stop only when the array is first used.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using serix_test::enc;
using serix_test::hex;
using serix_test::lazyOf;
using gridlo::Array;
using gridlo::UArray;
using platform::LazyByteString;
using platform::Lazy;

namespace {

// An index whose index class reports u - l + 1 unclamped, so reversed bounds give a
// negative range size.
struct Signed {
  // The bounds tests need an index type of their own, because the specialization below replaces
  // the index arithmetic and must leave `Int` as it is.
  Int v;
  friend bool operator==(const Signed&, const Signed&) = default;
};

}  // namespace

template <>
struct platform::Ix<Signed> {
  using B = std::pair<Signed, Signed>;
  // Bounds 5 and 1 give 1 - 5 + 1 = -3. A clamp to 0 here would turn the reversed bounds into an
  // ordinary empty array and the negative-size test would have nothing to observe.
  static Int rangeSize(const B& b) { return b.second.v - b.first.v + 1; }
  static Int unsafeIndex(const B& b, const Signed& i) { return i.v - b.first.v; }
  static bool inRange(const B& b, const Signed& i) { return b.first.v <= i.v && i.v <= b.second.v; }
  // No range check happens here: an index outside the bounds yields an offset outside the array,
  // so a caller that needs the check must ask `inRange` first.
  static Int index(const B& b, const Signed& i) { return unsafeIndex(b, i); }
};
template <>
struct serix::Binary<Signed> : serix::BinaryDefaults<Signed> {
  // The value is written as a plain `Int` of 8 bytes, so hand-written bytes for `Signed` bounds
  // have the same layout as those for `Int` bounds.
  static Put put(const Signed& s) { return putInt(s.v); }
  static Get<Signed> get() {
    return serix::fmap([](Int v) { return Signed{v}; }, getInt());
  }
};

namespace {

// The decoded cell of a successful decode that consumed exactly `consumed` bytes.
template <class A>
Lazy<A> decodeAll(const std::vector<Word8>& b) {
  // Decoding to a cell keeps a fault in building the array inside that cell; it comes out when the
  // caller forces the result, not from this call.
  auto r = decodeOrFail<Lazy<A>>(lazyOf(b));
  EXPECT_TRUE(r.isRight());
  // `EXPECT_TRUE` records a failure but does not leave the function, and a value has to be
  // returned. The substitute cell throws `std::logic_error` when forced, which `messageOf` does
  // not catch, so it cannot pass for an expected `ErrorCall`.
  if (!r.isRight()) return Lazy<A>::delay([]() -> A { throw std::logic_error("not decoded"); });
  // A successful result holds the unread input, the offset reached and the value, in that order.
  // Comparing the offset with the input size makes leftover bytes a test failure.
  EXPECT_EQ(std::get<1>(r.rightValue()), static_cast<Int64>(b.size()));
  return std::get<2>(r.rightValue());
}
// Runs f and returns the text of the `ErrorCall` it raises. If f returns normally the marker text
// comes back instead, so a missing error shows as a readable mismatch. Exceptions of other types
// pass through.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "<no ErrorCall>";
}
template <class I, class E>
UArray<I, E> uarray(std::pair<I, I> b, const std::vector<E>& xs) {
  return gridlo::listArray<UArray<I, E>>(b, xs);
}
template <class I, class E>
Array<I, E> barray(std::pair<I, I> b, const std::vector<E>& xs) {
  return gridlo::listArray<Array<I, E>>(b, xs);
}
// Elements are read by zero-based position, not by index, so the result does not depend on the
// lower bound or on the index type.
template <class I, class E>
std::vector<E> unboxedElems(const UArray<I, E>& a) {
  std::vector<E> out;
  for (Int k = 0; k < a.count(); ++k) out.push_back(gridlo::IArray<UArray<I, E>>::unsafeAt(a, k));
  return out;
}
// Forces the slots one after another, so an undefined slot raises its error from here. Use it only
// where the input filled all positions.
template <class I, class E>
std::vector<E> boxedElems(const Array<I, E>& a) {
  std::vector<E> out;
  for (Int k = 0; k < a.numElements(); ++k) out.push_back(a.unsafeAt(k).force());
  return out;
}

// Lower bound 0, upper bound 2, count 3, then three one-byte elements: 8 + 8 + 8 + 3 = 27 bytes.
const char* const kExample =
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 03  01 02 03";

}  // namespace

// A bare array can be encoded but is not a full `BinaryType`; reading one has to go through
// `Lazy`, which is what defers bad bounds to the first use.
static_assert(!BinaryType<UArray<Int, Word8>> && BinaryType<Lazy<UArray<Int, Word8>>>);
static_assert(!BinaryType<Array<Int, Int>> && BinaryType<Lazy<Array<Int, Int>>>);

TEST(ArrayFormat, GoldenBytes) {
  struct Case {
    const char* name;
    std::function<std::vector<Word8>()> bytes;
    const char* expected;
  };
  // Bounds take the form of their index type and the count is 8 bytes throughout. `Char` bounds a
  // and b are one byte each, followed by the count 2 and the `Int16` elements FF FF and 00 02.
  // Pair bounds write the whole lower pair, then the whole upper pair: (0,0) to (1,1) covers 2 * 2
  // = 4 flags.
  const Case cases[] = {
      {"unboxed Word8", [] { return enc(uarray<Int, Word8>({0, 2}, {1, 2, 3})); }, kExample},
      {"boxed Word8", [] { return enc(barray<Int, Word8>({0, 2}, {1, 2, 3})); }, kExample},
      {"deferred boxed", [] { return enc(Lazy<Array<Int, Word8>>::delay([] { return barray<Int, Word8>({0, 2}, {1, 2, 3}); })); },
       kExample},
      {"empty (1, 0)", [] { return enc(uarray<Int, Int>({1, 0}, {})); },
       "00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"},
      {"Char bounds, Int16", [] { return enc(uarray<Char, std::int16_t>({U'a', U'b'}, {-1, 2})); },
       "61 62  00 00 00 00 00 00 00 02  FF FF 00 02"},
      {"pair bounds, bool", [] { return enc(uarray<std::pair<std::int8_t, std::int8_t>, bool>({{0, 0}, {1, 1}}, {true, false, false, true})); },
       "00 00 01 01  00 00 00 00 00 00 00 04  01 00 00 01"},
      {"boxed Maybe Word8",
       [] { return enc(barray<Word8, std::optional<Word8>>({7, 8}, {std::nullopt, 9})); },
       "07 08  00 00 00 00 00 00 00 02  00 01 09"},
      {"list of two", [] { return enc(std::vector<UArray<Word8, Word8>>{uarray<Word8, Word8>({0, 0}, {5}), uarray<Word8, Word8>({1, 0}, {})}); },
       "00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 00 00 01 05  01 00 00 00 00 00 00 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes(), hex(c.expected)) << c.name;
}

TEST(ArrayFormat, ExampleReadsAsEitherKind) {
  const auto u = decodeAll<UArray<Int, Word8>>(hex(kExample));
  const auto b = decodeAll<Array<Int, Word8>>(hex(kExample));
  EXPECT_EQ(unboxedElems(u.force()), (std::vector<Word8>{1, 2, 3}));
  EXPECT_EQ(boxedElems(b.force()), (std::vector<Word8>{1, 2, 3}));
  EXPECT_EQ(b.force().bounds(), (std::pair<Int, Int>{0, 2}));
  // No positions: the bounds come back unchanged.
  const auto e = decodeAll<UArray<Int, Int>>(enc(uarray<Int, Int>({1, 0}, {})));
  EXPECT_EQ(e.force().count(), 0);
  EXPECT_EQ(e.force().lowerBound(), 1);
  EXPECT_EQ(e.force().upperBound(), 0);
}

TEST(ArrayFormat, CountAndRangeSizeAreNeverCompared) {
  // Bounds 0..2 with a count of 4: all four elements are consumed, the first three kept.
  const std::string four = "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 04  01 02 03 04";
  // `decodeAll` also checks that all 28 bytes were consumed, so the fourth element is shown to be
  // read although it has no position to go to.
  EXPECT_EQ(unboxedElems(decodeAll<UArray<Int, Word8>>(hex(four)).force()), (std::vector<Word8>{1, 2, 3}));
  EXPECT_EQ(boxedElems(decodeAll<Array<Int, Word8>>(hex(four)).force()), (std::vector<Word8>{1, 2, 3}));
  // A count of 1: the rest is zero unboxed and the undefined element boxed.
  const std::string one =
      "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 2A";
  EXPECT_EQ(unboxedElems(decodeAll<UArray<Int, Int>>(hex(one)).force()), (std::vector<Int>{42, 0, 0}));
  const auto boxed = decodeAll<Array<Int, Int>>(hex(one)).force();
  // An assertion that stops the test, since the slot reads below do no bounds check of their own.
  ASSERT_EQ(boxed.numElements(), 3);
  EXPECT_EQ(boxed.unsafeAt(0).force(), 42);
  EXPECT_EQ(messageOf([&] { (void)boxed.unsafeAt(1).force(); }), "MArray: undefined array element");
}

TEST(ArrayFormat, RoundTrips) {
  // Values are compared, not bytes: the -0.0 in the first array is read back as plain zero, so
  // encoding it again would be no test of equality.
  auto roundU = [](const auto& a) {
    using A = std::decay_t<decltype(a)>;
    const auto back = decodeAll<A>(enc(a)).force();
    EXPECT_TRUE(platform::Eq<A>::eq(back, a));
  };
  roundU(uarray<Int, double>({-3, 1}, {0.5, -0.0, 1e300, 3.25, -7}));
  roundU(uarray<Int, bool>({0, 69}, std::vector<bool>(70, true)));
  // The elements differ in encoded width: h takes one byte, U+00E9 two and U+1F600 four. The
  // reader must therefore find each element's end as it goes.
  roundU(uarray<Char, Char>({U'a', U'e'}, {U'h', U'\u00e9', U'\U0001F600', U'l', U'o'}));
  roundU(uarray<std::pair<Int, Int>, std::int32_t>({{0, 0}, {1, 2}}, {1, -2, 3, -4, 5, -6}));
  roundU(uarray<Word8, float>({3, 2}, {}));
  std::vector<std::uint64_t> many(5000);
  // Unsigned multiplication wraps modulo 2^64, and with an odd multiplier the 5000 values are all
  // distinct, so a swapped or repeated element would be noticed.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = i * 0x9E3779B97F4A7C15ull;
  roundU(uarray<Int, std::uint64_t>({1, 5000}, many));

  const auto words = barray<Int, String>({10, 12}, {U"a", U"", U"\u00fcber"});
  const auto wordsBack = decodeAll<Array<Int, String>>(enc(words)).force();
  EXPECT_EQ(boxedElems(wordsBack), boxedElems(words));
  EXPECT_EQ(wordsBack.bounds(), words.bounds());

  // An array of arrays: the inner arrays are written in full, one after another, and come
  // back as the deferred cells of the outer slots.
  const auto nested = barray<Int, UArray<Int, Word8>>({0, 1}, {uarray<Int, Word8>({0, 1}, {1, 2}), uarray<Int, Word8>({5, 5}, {9})});
  const auto nestedBack = decodeAll<Array<Int, UArray<Int, Word8>>>(enc(nested)).force();
  ASSERT_EQ(nestedBack.numElements(), 2);
  EXPECT_EQ(unboxedElems(nestedBack.unsafeAt(0).force()), (std::vector<Word8>{1, 2}));
  // The inner array keeps its own bounds 5..5; they are not renumbered to start at 0.
  EXPECT_EQ(nestedBack.unsafeAt(1).force().lowerBound(), 5);
  EXPECT_EQ(enc(nestedBack), enc(nested));
}

TEST(ArrayFaults, TruncatedInputRunsOutOfBytes) {
  const std::vector<Word8> full = hex(kExample);
  // The cuts fall inside the lower bound (0 and 5), the upper bound (12) and the count (20), then
  // before the first element (24) and before the last (26).
  for (std::size_t cut : {std::size_t(0), std::size_t(5), std::size_t(12), std::size_t(20), std::size_t(24), std::size_t(26)}) {
    std::vector<Word8> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    auto u = decodeOrFail<Lazy<UArray<Int, Word8>>>(lazyOf(part));
    auto b = decodeOrFail<Lazy<Array<Int, Word8>>>(lazyOf(part));
    // Missing bytes fail the decode itself even for a deferred array: the elements are read at
    // once and only the building of the array waits.
    ASSERT_TRUE(u.isLeft() && b.isLeft()) << cut;
    EXPECT_EQ(std::get<2>(u.leftValue()), U"not enough bytes") << cut;
    EXPECT_EQ(std::get<2>(b.leftValue()), U"not enough bytes") << cut;
  }
  // A negative count reads elements until the input ends.
  auto neg = decodeOrFail<Lazy<UArray<Int, Word8>>>(
      lazyOf(hex("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 02  FF FF FF FF FF FF FF FF  01 02 03")));
  ASSERT_TRUE(neg.isLeft());
  EXPECT_EQ(std::get<2>(neg.leftValue()), U"not enough bytes");
  // Boxed slots of units take no bytes: a negative count is refused, not read forever.
  auto units = decodeOrFail<Lazy<Array<Int, Unit>>>(
      lazyOf(hex("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 02  FF FF FF FF FF FF FF FF")));
  ASSERT_TRUE(units.isLeft());
  // Offset 24 is two bounds and the count, 8 bytes each: the refusal comes straight after the
  // count.
  EXPECT_EQ(std::get<1>(units.leftValue()), 24);
  EXPECT_EQ(std::get<2>(units.leftValue()), U"list count -1 out of range for elements of no bytes");
  const auto three = decodeAll<Array<Int, Unit>>(hex("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 02  00 00 00 00 00 00 00 03"));
  EXPECT_EQ(three.force().numElements(), 3);
}

TEST(ArrayFaults, UntrustedBoundsDecodeAndStopAtFirstUse) {
  struct Case {
    const char* name;
    std::string bytes;
    bool boxed;
    std::string message;
  };
  const std::string zeroCount = "00 00 00 00 00 00 00 00";
  const Case cases[] = {
      // 2^61 + 1 positions of 8 bytes: the byte size does not fit, refused before allocating.
      {"unboxed huge", "00 00 00 00 00 00 00 00  20 00 00 00 00 00 00 00  " + zeroCount, false,
       "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 2305843009213693953"},
      {"boxed huge", "00 00 00 00 00 00 00 00  20 00 00 00 00 00 00 00  " + zeroCount, true,
       "Data.Array.Base.safe_scale: Overflow; scale: " + std::to_string(sizeof(Lazy<Int>)) + ", n: 2305843009213693953"},
      // The full 64-bit range: its size is computed without overflow and does not fit.
      {"unboxed full range", "80 00 00 00 00 00 00 00  7F FF FF FF FF FF FF FF  " + zeroCount, false,
       "Ix.rangeSize: the range size does not fit in Int"},
      {"boxed full range", "80 00 00 00 00 00 00 00  7F FF FF FF FF FF FF FF  " + zeroCount, true,
       "Ix.rangeSize: the range size does not fit in Int"},
  };
  for (const auto& c : cases) {
    // Hides the two array types behind one callable. Each lambda copies the cell, because `a` goes
    // out of scope before `use` runs.
    std::function<void()> use;
    if (c.boxed) {
      const auto a = decodeAll<Array<Int, Int>>(hex(c.bytes));
      EXPECT_FALSE(a.isEvaluated()) << c.name;
      use = [a] { (void)a.force(); };
    } else {
      const auto a = decodeAll<UArray<Int, Int>>(hex(c.bytes));
      EXPECT_FALSE(a.isEvaluated()) << c.name;
      use = [a] { (void)a.force(); };
    }
    EXPECT_EQ(messageOf(use), c.message) << c.name;
    // Forcing a failed cell a second time must raise the same error again, not yield a value or a
    // different message.
    EXPECT_EQ(messageOf(use), c.message) << c.name << " (again)";
  }
}

TEST(ArrayFaults, NegativeRangeSizeStopsAtFirstUse) {
  // Bounds 5 and 1 under an index class that reports -3 positions, with one element.
  const std::vector<Word8> b =
      hex("00 00 00 00 00 00 00 05  00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 07");
  // The 32 bytes hold the bounds, a count of 1 and the element 7, all valid to read; only the size
  // 1 - 5 + 1 = -3 is unusable.
  const auto u = decodeAll<UArray<Signed, Int>>(b);
  const auto x = decodeAll<Array<Signed, Int>>(b);
  EXPECT_EQ(messageOf([&] { (void)u.force(); }), "Negative range size");
  EXPECT_EQ(messageOf([&] { (void)x.force(); }), "Negative range size");
  // The same bytes inside a list decode; only using the element stops.
  std::vector<Word8> listed = hex("00 00 00 00 00 00 00 01");
  // Prefixing a count of 1 turns the same 32 bytes into a list of one array.
  listed.insert(listed.end(), b.begin(), b.end());
  auto r = decodeOrFail<std::vector<Lazy<UArray<Signed, Int>>>>(lazyOf(listed));
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(messageOf([&] { (void)std::get<2>(r.rightValue())[0].force(); }), "Negative range size");
}
