// Character arrays, unchecked access, the loop and folds, array-size failures and lengths
// that are not the strings' lengths.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include <levena/Text/Levena/ArrayUtilities.hpp>
#include <levena/Text/Levena/MonadUtilities.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Data/Kind.hpp>

#include "levena_support.hpp"

namespace {

using namespace levena_test;
using namespace levena;

struct ArrayCase {
  String s;
  Int len;
  Int count;
  String contents;
};

TEST(StringToArray, BoundsCountAndContents) {
  const ArrayCase cases[] = {
      {U"abc", 3, 3, U"abc"},
      {U"ab", 4, 4, String(U"ab") + Char{0} + Char{0}},
      {U"", 0, 0, U""},
      {U"", -5, 0, U""},
      {U"abcdef", 2, 2, U"ab"},  // surplus characters are ignored
      {U"\U0001F600\U0010FFFF", 2, 2, U"\U0001F600\U0010FFFF"},
  };
  for (const ArrayCase& c : cases) {
    platform::runST([&](auto s) {
      const auto a = stringToArray(s, c.s, c.len);
      using T = gridlo::MArray<std::remove_cvref_t<decltype(a)>>;
      EXPECT_EQ(T::getBounds(a), (gridlo::Bounds<Int>{1, c.len}));
      EXPECT_EQ(T::getNumElements(a), c.count);
      const auto read = unsafeReadArrayPrime(a);
      String got;
      for (Int i = 1; i <= c.count; ++i) got.push_back(read(i));
      EXPECT_EQ(got, c.contents);
      return 0;
    });
  }
}

TEST(StringToArray, UncheckedAccessGoesThroughTheBounds) {
  platform::runST([](auto s) {
    const auto a = stringToArray(s, U"xyz", 3);
    unsafeWriteArray(a, Int{1}, U'p');  // offset 0
    unsafeWriteArrayPrime(a)(Int{3}, U'q');
    using T = gridlo::MArray<std::remove_cvref_t<decltype(a)>>;
    EXPECT_EQ(T::unsafeRead(a, 0), U'p');
    EXPECT_EQ(unsafeReadArray(a, Int{2}), U'y');
    EXPECT_EQ(unsafeReadArray(a, Int{3}), U'q');
    return 0;
  });
}

TEST(StringToArray, OverlargeCountFailsBeforeAllocating) {
  const Int n = Int{1} << 61;
  const std::string msg = errorMessage([n] { platform::runST([n](auto s) { return stringToArray(s, U"", n).count(); }); });
  EXPECT_EQ(msg, "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
  // The failure carries the array library's own call-site record.
  try {
    platform::runST([n](auto s) { return stringToArray(s, U"", n).count(); });
    ADD_FAILURE() << "no failure";
  } catch (const platform::ErrorCall& e) {
    EXPECT_TRUE(e.callStack() == gridlo::scaleOverflowCallSite());
  }
}

TEST(MonadUtilities, LoopRunsInOrderAndFoldsThreadTheAccumulator) {
  using platform::Unit;
  for (auto [from, to, expected] : std::vector<std::tuple<Int, Int, std::vector<Int>>>{
           {1, 0, {}}, {3, 3, {3}}, {1, 3, {1, 2, 3}}}) {
    std::vector<Int> seen;
    platform::runST([&](auto s) {
      using S = typename decltype(s)::state;
      return loopM_<platform::STTag<S>>(from, to, [&](Int i) {
        return platform::makeST<S>([&seen, i] {
          seen.push_back(i);
          return Unit{};
        });
      });
    });
    EXPECT_EQ(seen, expected);
  }
  const auto step = [](Int acc, Int x) -> std::optional<Int> {
    if (x < 0) return std::nullopt;
    return acc * 10 + x;
  };
  EXPECT_EQ(foldM<platform::MaybeTag>(step, Int{7}, std::vector<Int>{}), std::optional<Int>(7));
  EXPECT_EQ(foldM<platform::MaybeTag>(step, Int{0}, std::vector<Int>{1, 2, 3}), std::optional<Int>(123));
  EXPECT_EQ(foldM<platform::MaybeTag>(step, Int{0}, std::vector<Int>{1, -2, 3}), std::nullopt);
  const auto k = [](Int acc) { return std::optional<Int>(acc + 1); };
  EXPECT_EQ(foldMK<platform::MaybeTag>(step, Int{4}, std::vector<Int>{}, k), std::optional<Int>(5));
  EXPECT_EQ(foldMK<platform::MaybeTag>(step, Int{0}, std::vector<Int>{4, 2}, k), std::optional<Int>(43));
}

// Array counts beyond what fits are refused before anything is allocated, whatever the
// strings; the counts are those the lengths give.
TEST(ArraySizes, OverlargeCountsFailCleanly) {
  const auto& u = defaultEditCosts();
  const Int big = Int{1} << 31;
  const std::string overflow8 = "Data.Array.Base.safe_scale: Overflow; scale: 8, n: ";
  // (2^31 + 1)^2 entries.
  EXPECT_EQ(errorMessage([&] { SquareSTUArray::levenshteinDistanceWithLengths(u, big, big, U"", U""); }),
            overflow8 + "4611686022722355201");
  EXPECT_EQ(errorMessage([&] { SquareSTUArray::restrictedDamerauLevenshteinDistanceWithLengths(u, big, big, U"", U""); }),
            overflow8 + "4611686022722355201");
  // (2^32 + 1)^2 entries leave the 64-bit range with a small positive remainder: refused,
  // never allocated as that remainder.
  EXPECT_EQ(errorMessage([&] { SquareSTUArray::levenshteinDistanceWithLengths(u, 2 * big, 2 * big, U"ab", U"ba"); }),
            overflow8 + "9223372036854775807");
  // 3 * 2^63 entries: a negative 64-bit remainder.
  EXPECT_EQ(errorMessage([&] { SquareSTUArray::levenshteinDistanceWithLengths(u, 3 * big - 1, 2 * big - 1, U"", U""); }),
            "Negative range size");
  // The character arrays are tried first, X before Y.
  const Int tooMany = Int{1} << 61;
  EXPECT_EQ(errorMessage([&] { SquareSTUArray::levenshteinDistanceWithLengths(u, tooMany, tooMany + 1, U"", U""); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
  EXPECT_EQ(errorMessage([&] { STUArray::levenshteinDistanceWithLengths(u, 1, tooMany + 1, U"", U""); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693953");
  // A row of 2^60 + 1 entries.
  const Int rowLen = Int{1} << 60;
  EXPECT_EQ(errorMessage([&] { STUArray::levenshteinDistanceWithLengths(u, rowLen, 0, U"", U""); }),
            overflow8 + "1152921504606846977");
  EXPECT_EQ(errorMessage([&] { STUArray::restrictedDamerauLevenshteinDistanceWithLengths(u, rowLen, 0, U"", U""); }),
            overflow8 + "1152921504606846977");
}

// Lengths that are not the strings' lengths give some distance, never an access outside
// the arrays (the sanitizer build checks that).
TEST(WithLengths, WrongLengthsStayInsideTheArrays) {
  const auto& u = defaultEditCosts();
  const String longer = String(100, U'a') + U"bc";
  using P = Int (*)(const EditCosts&, Int, Int, const String&, const String&);
  const P programmes[] = {SquareSTUArray::levenshteinDistanceWithLengths, SquareSTUArray::restrictedDamerauLevenshteinDistanceWithLengths,
                          STUArray::levenshteinDistanceWithLengths, STUArray::restrictedDamerauLevenshteinDistanceWithLengths};
  for (P f : programmes) {
    // Shorter lengths: the prefixes are compared.
    EXPECT_EQ(f(u, 2, 3, U"abcdef", U"abc"), 1);
    EXPECT_EQ(f(u, 0, 2, longer, U"xy"), 2);
    // Longer and negative lengths: computed without a fault.
    (void)f(u, 9, 4, U"ab", U"ba");
    EXPECT_EQ(f(u, -3, -7, longer, longer), 0);
  }
  // The bit vectors only take the first m pattern characters into the masks.
  EXPECT_EQ(Bits::levenshteinDistanceWithLengths(3, 40, longer, longer.substr(0, 40)), 37);
  (void)Bits::levenshteinDistanceWithLengths(10, 10, longer, longer);
  (void)Bits::restrictedDamerauLevenshteinDistanceWithLengths(64, 64, longer, longer + longer);
  (void)Bits::restrictedDamerauLevenshteinDistanceWithLengths(80, 90, U"ab", U"ba");
  EXPECT_EQ(errorMessage([] { Bits::levenshteinDistanceWithLengths(-1, 3, U"ab", U"abc"); }), "Negative exponent");
  EXPECT_EQ(errorMessage([] { Bits::restrictedDamerauLevenshteinDistanceWithLengths(-1, 70, U"ab", U"abc"); }),
            "Negative exponent");
  EXPECT_THROW(Bits::levenshteinDistanceWithLengths(0, 3, U"ab", U"abc"), platform::ArithException);
  EXPECT_THROW(Bits::restrictedDamerauLevenshteinDistanceWithLengths(0, 70, U"ab", U"abc"), platform::ArithException);
  // A claimed length wider than a big integer holds overflows as the big-integer mask would,
  // instead of asking for the memory of its vectors (it raised std::bad_alloc).
  constexpr Int huge = std::numeric_limits<Int>::max();
  EXPECT_THROW(Bits::levenshteinDistanceWithLengths(huge, huge, U"ab", U"abc"), platform::ArithException);
  EXPECT_THROW(Bits::restrictedDamerauLevenshteinDistanceWithLengths(Int{1} << 40, huge, U"ab", U"abc"),
               platform::ArithException);
  // An empty pattern gives the text's length as given, an empty text the pattern's.
  EXPECT_EQ(Bits::levenshteinDistanceWithLengths(5, 9, U"", U"abc"), 9);
  EXPECT_EQ(Bits::levenshteinDistanceWithLengths(2, 9, U"ab", U""), 2);
}

}  // namespace
