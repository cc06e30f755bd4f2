// The two checks, the failure messages with their call-site records, the byte-count rules
// and the bit layout functions.
#include "array_support.hpp"

#include <limits>

using namespace gridlo;
using gridlo_test::catchError;
using gridlo_test::messageOf;
using gridlo_test::Pos;
using gridlo_test::PosConfig;

namespace {

// Checks that a failure carries exactly one call-site entry, named "error", with the given start
// line and column. The fatal size assertion guards entries[0]; it leaves only this helper, and the
// calling test goes on.
void expectSite(const platform::ErrorCall& e, std::int64_t line, std::int64_t col) {
  const auto entries = e.callStack().entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, platform::ascii("error"));
  const platform::SrcLoc& loc = entries[0].second;
  EXPECT_EQ(loc.srcLocModule, platform::ascii("Data.Array.Base"));
  EXPECT_EQ(loc.srcLocFile, platform::ascii("Data/Array/Base"));
  EXPECT_EQ(loc.srcLocPackage, platform::ascii("gridlo"));
  EXPECT_EQ(loc.srcLocStartLine, line);
  EXPECT_EQ(loc.srcLocStartCol, col);
}

TEST(ArrayChecks, RangeSizeOfBounds) {
  EXPECT_EQ(safeRangeSize<Int>({1, 0}), 0);
  EXPECT_EQ(safeRangeSize<Int>({0, 0}), 1);
  EXPECT_EQ(safeRangeSize<Int>({-3, 3}), 7);
  // The size is overridden to -1 while offsets stay honest, so the failure comes from the size
  // test alone.
  PosConfig::Scope negative(0, -1);
  const auto e = catchError([] { safeRangeSize<Pos>({Pos{0}, Pos{4}}); });
  EXPECT_EQ(platform::toUtf8(e.message()), "Negative range size");
  expectSite(e, 99, 40);
}

// An index must pass two tests: the index class accepts it for the bounds, then its offset must
// lie in 0 .. n-1. The cases below pass the first and fail the second.
TEST(ArrayChecks, SafeIndexChecksTheOffsetAgainstTheCount) {
  EXPECT_EQ(safeIndex<Int>({0, 4}, 5, 4), 4);
  {
    // Index 3 is within the bounds 0 .. 4, but the count passed is only 3, so offset 3 is one past
    // the end.
    const auto e = catchError([] { safeIndex<Int>({0, 4}, 3, 3); });
    EXPECT_EQ(platform::toUtf8(e.message()), "Error in array index; 3 not in range [0..3)");
    expectSite(e, 107, 31);
  }
  // With skew 1, Pos 4 is in range but gets offset 4 - 0 + 1 = 5, equal to the count.
  PosConfig::Scope skewed(1, std::nullopt);
  EXPECT_EQ(messageOf([] { safeIndex<Pos>({Pos{0}, Pos{4}}, 5, Pos{4}); }), "Error in array index; 5 not in range [0..5)");
  // Pos 0 now gets offset -1, which covers the lower limit. The scope above also resets this
  // direct assignment when the test ends.
  PosConfig::skew = -1;
  EXPECT_EQ(messageOf([] { safeIndex<Pos>({Pos{0}, Pos{4}}, 5, Pos{0}); }), "Error in array index; -1 not in range [0..5)");
}

TEST(ArrayChecks, IndexOutsideTheBoundsFailsInTheIndexClass) {
  // The index class rejects 5 before any offset exists, so the message is its own and not the
  // array's.
  EXPECT_EQ(messageOf([] { safeIndex<Int>({0, 4}, 5, 5); }), "Ix{Int}.index: Index (5) out of range ((0,4))");
  const auto a = listArray<UArray<Int, Int>>({0, 4}, {Int{1}, Int{2}, Int{3}, Int{4}, Int{5}});
  EXPECT_EQ(messageOf([&] { at(a, -1); }), "Ix{Int}.index: Index (-1) out of range ((0,4))");
}

TEST(ArrayChecks, SafeScaleLimits) {
  constexpr Int top = std::numeric_limits<Int>::max();
  struct Case {
    Int scale, n;
    std::optional<Int> bytes;  // nullopt: overflow
  };
  // Positive scales come in pairs around the limit floor((2^63-1) / scale). For scale 4 that is
  // 2305843009213693951, whose product is 2^63 - 4, or top - 3; one more element would reach 2^63.
  // A negative n lies below such a limit, so 5 * -7 simply gives -35.
  const Case cases[] = {
      {4, 2305843009213693951, top - 3},
      {4, 2305843009213693952, std::nullopt},
      {3, top / 3, (top / 3) * 3},
      {3, top / 3 + 1, std::nullopt},
      {8, 1152921504606846975, top - 7},
      {8, 1152921504606846976, std::nullopt},
      {1, top, top},
      {0, top, 0},  // a zero scale never overflows and never divides
      {0, -5, 0},
      {-1, 0, std::nullopt},  // floor((2^63-1) / -1) = -(2^63-1): every larger n overflows
      // floor((2^63-1) / -2) = -4611686018427387904 is accepted (the product wraps), one above is not
      {-2, -4611686018427387903, std::nullopt},
      {-2, -4611686018427387904, std::numeric_limits<Int>::min()},
      {5, -7, -35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " n " << c.n);
    // Tests whether a byte count is present, not whether it is nonzero, so the cases expecting 0
    // still take this branch.
    if (c.bytes) {
      EXPECT_EQ(safe_scale(c.scale, c.n), *c.bytes);
    } else {
      const auto e = catchError([&] { safe_scale(c.scale, c.n); });
      EXPECT_EQ(platform::toUtf8(e.message()), "Data.Array.Base.safe_scale: Overflow; scale: " + std::to_string(c.scale) +
                                                   ", n: " + std::to_string(c.n));
      // The record does not depend on scale or n, so one shared value can be compared for each
      // overflow.
      EXPECT_EQ(e.callStack(), scaleOverflowCallSite());
    }
  }
  const auto site = scaleOverflowCallSite().entries();
  ASSERT_EQ(site.size(), 1u);
  EXPECT_EQ(site[0].second.srcLocStartLine, 1418);
  EXPECT_EQ(site[0].second.srcLocStartCol, 20);
  EXPECT_EQ(site[0].second.srcLocEndCol, 25);
}

TEST(ArrayChecks, FixedWidthScales) {
  // 1152921504606846975 is 2^60 - 1; times 8 that is 2^63 - 8, which equals the largest Int minus
  // 7.
  EXPECT_EQ(dOUBLE_SCALE(1152921504606846975), std::numeric_limits<Int>::max() - 7);
  EXPECT_EQ(wORD_SCALE(1152921504606846975), std::numeric_limits<Int>::max() - 7);
  EXPECT_EQ(fLOAT_SCALE(2305843009213693951), std::numeric_limits<Int>::max() - 3);
  EXPECT_EQ(messageOf([] { dOUBLE_SCALE(1152921504606846976); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976");
  EXPECT_EQ(messageOf([] { wORD_SCALE(1152921504606846976); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976");
  EXPECT_EQ(messageOf([] { fLOAT_SCALE(2305843009213693952); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
  // Called directly, the function raises without testing n, so even a small negative count is
  // reported, with a plain minus sign.
  EXPECT_EQ(messageOf([] { scaleOverflow8(-3); }), "Data.Array.Base.safe_scale: Overflow; scale: 8, n: -3");
}

// Every element type's overflow limit, reached through newArray_ with bounds that give the
// count, before anything is allocated.
TEST(ArrayChecks, ElementCountLimitsPerWidth) {
  // The tag argument only carries the element type; its value is never used.
  auto overflowOf = [](auto tag, Int n) {
    using E = decltype(tag);
    // Bounds 0 .. n-1 hold exactly n elements, so the n in the message matches the argument.
    return messageOf([n] { MArray<STUArray<RealWorld, Int, E>>::newArray_({0, n - 1}); });
  };
  const std::string prefix = "Data.Array.Base.safe_scale: Overflow; scale: ";
  // 4611686018427387904 is 2^62, the first count whose two-byte elements need 2^63 bytes.
  EXPECT_EQ(overflowOf(std::uint16_t{}, 4611686018427387904), prefix + "2, n: 4611686018427387904");
  EXPECT_EQ(overflowOf(std::int16_t{}, 4611686018427387904), prefix + "2, n: 4611686018427387904");
  EXPECT_EQ(overflowOf(float{}, 2305843009213693952), prefix + "4, n: 2305843009213693952");
  EXPECT_EQ(overflowOf(char32_t{}, 2305843009213693952), prefix + "4, n: 2305843009213693952");
  EXPECT_EQ(overflowOf(std::int32_t{}, 2305843009213693952), prefix + "4, n: 2305843009213693952");
  EXPECT_EQ(overflowOf(double{}, 1152921504606846976), prefix + "8, n: 1152921504606846976");
  EXPECT_EQ(overflowOf(Int{}, 1152921504606846976), prefix + "8, n: 1152921504606846976");
  // Pointers and stable pointers are scaled as 8-byte cells, so they share the limit of double and
  // Int.
  EXPECT_EQ(overflowOf(static_cast<void*>(nullptr), 1152921504606846976), prefix + "8, n: 1152921504606846976");
  EXPECT_EQ(overflowOf(StablePtr{}, 1152921504606846976), prefix + "8, n: 1152921504606846976");
  // One-byte cells have no overflow test: the allocator refuses the size instead.
  try {
    // The upper bound max - 1 gives a count of max, which as a byte count still fits in Int. An
    // ErrorCall must therefore not mention safe_scale, and bad_alloc is accepted too.
    MArray<STUArray<RealWorld, Int, std::uint8_t>>::newArray_({0, std::numeric_limits<Int>::max() - 1});
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()).find("safe_scale"), std::string::npos);
  } catch (const std::bad_alloc&) {
  }
}

TEST(ArrayChecks, BoolLayoutFunctions) {
  struct Case {
    Int n, bytes;
  };
  // Bits are rounded up to whole 8-byte words: 65 bits need 2 words, or 16 bytes, and 1000 bits
  // need 16 words, or 128 bytes. The largest Int needs 2^57 words, or 2^60 bytes; adding 63 to it
  // before dividing would overflow.
  for (const Case c : {Case{0, 0}, {1, 8}, {64, 8}, {65, 16}, {128, 16}, {129, 24}, {1000, 128},
                       {std::numeric_limits<Int>::max(), Int{1} << 60}}) {
    EXPECT_EQ(bOOL_SCALE(c.n), c.bytes) << c.n;
  }
  EXPECT_EQ(bOOL_INDEX(63), 0);
  EXPECT_EQ(bOOL_INDEX(64), 1);
  // The word index rounds down; a division that truncates toward zero would give 0 for -1.
  EXPECT_EQ(bOOL_INDEX(-1), -1);
  EXPECT_EQ(bOOL_BIT(63), Word{1} << 63);
  // The bit position wraps within a word: bit 64 is bit 0 of the next word.
  EXPECT_EQ(bOOL_BIT(64), Word{1});
  // The complement mask has every bit set except bit 1, so an AND with it clears just that bit.
  EXPECT_EQ(bOOL_NOT_BIT(1), ~Word{2});
}

TEST(ArrayChecks, UndefinedElementMessageAndRecord) {
  // Copying the placeholder does not force it; the failure is raised only by force below.
  Lazy<int> bottom = arrEleBottom;
  const auto e = catchError([&] { bottom.force(); });
  EXPECT_EQ(platform::toUtf8(e.message()), "MArray: undefined array element");
  expectSite(e, 823, 16);
  // One shared value: copies are harmless, any element type works.
  Lazy<std::string> other = arrEleBottom;
  EXPECT_EQ(messageOf([&] { other.force(); }), "MArray: undefined array element");
}

}  // namespace
