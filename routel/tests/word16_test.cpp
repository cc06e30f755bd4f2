/*
 * Exercises the 16-bit-unit view of short byte strings, from packing, scanning and C string
 * helpers up to the list-like operations in `W`. Inputs are built either from units or from raw
 * bytes, and one shared three-byte string probes where each operation checks for an even byte
 * count. Error texts are compared exactly, so a change of wording or of check order fails here.
 * `sameArray` assertions go further than equality: they require the result to share the input's
 * array instead of copying it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <platform/Control/Exception.hpp>
#include <platform/System/IO/Error.hpp>
#include <platform/tests/depth_support.hpp>
#include <routel/System/OsPath/Data/ByteString/Short.hpp>
#include <routel/System/OsPath/Data/ByteString/Short/Internal.hpp>
#include <routel/System/OsPath/Data/ByteString/Short/Word16.hpp>

using namespace routel;
namespace W = routel::ShortWord16;

namespace {

using Units = std::vector<Word16>;
// `u` counts in units and `b` in bytes, so `u({1})` equals `b({1, 0})`. Use `b` where byte order
// or an odd length matters.
ShortByteString u(std::initializer_list<Word16> units) { return packWord16(units); }
ShortByteString b(std::initializer_list<Word8> bytes) { return ShortByteString::pack(bytes); }
const ShortByteString odd = ShortByteString::pack({1, 2, 3});
constexpr Word16 S = 0x5C, A = 'a', B = 'b', C = 'c';

std::string failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  // Returned when nothing is thrown, so an expected failure that does not happen is reported as a
  // text mismatch.
  return "no error";
}
const std::string oddText = "Uneven number of bytes: 3. This is not a Word16 bytestream.";

std::vector<ShortByteString> pieces(const platform::List<ShortByteString>& l) { return l.toVector(); }

TEST(Word16Layer, PackingAndUnpackingIsLittleEndian) {
  EXPECT_EQ(u({0x0041, 0x20AC}), b({0x41, 0x00, 0xAC, 0x20}));
  EXPECT_EQ(unpackWord16(b({0x41, 0x00, 0xAC, 0x20})), (Units{0x0041, 0x20AC}));
  EXPECT_EQ(packWord16Rev(Units{1, 2, 3}), u({3, 2, 1}));
  // The count here is in bytes, 6 for three units, while the forward version below takes it in
  // units, 2 for two.
  EXPECT_EQ(packLenWord16Rev(6, Units{1, 2, 3}), u({3, 2, 1}));
  EXPECT_EQ(packLenWord16(2, Units{7, 8}), u({7, 8}));
  EXPECT_TRUE(packWord16(Units{}).null());
  EXPECT_TRUE(unpackWord16(ShortByteString()).empty());
  // Disagreeing counts are refused, never read or written out of bounds.
  EXPECT_THROW(packLenWord16(3, Units{1}), platform::ErrorCall);
  // One unit is 2 bytes, so both counts disagree with it: 3 is not even a whole number of units,
  // and 8 would need four.
  EXPECT_THROW(packLenWord16Rev(3, Units{1}), platform::ErrorCall);
  EXPECT_THROW(packLenWord16Rev(8, Units{1}), platform::ErrorCall);
}

TEST(Word16Layer, FailureTextsAndCallChains) {
  EXPECT_EQ(failure([] { assertEven(odd); }), oddText);
  ShortByteString even = u({1, 2});
  EXPECT_TRUE(assertEven(even).sameArray(even));
  EXPECT_EQ(platform::toUtf8(moduleErrorMsg("tail", U"empty ShortByteString")),
            "System.OsPath.Data.ByteString.Short.tail: empty ShortByteString");
  // The offset must land on the `W::last` call below. Inserting or removing a line between the two
  // breaks the line check on the call chain.
  const int line = __LINE__ + 2;
  try {
    W::last(ShortByteString());
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()), "System.OsPath.Data.ByteString.Short.last: empty ShortByteString");
    auto chain = platform::getCallStack(e.callStack());
    // The chain runs from the innermost call outwards, so its final entry is `last`, carrying the
    // line in this test where it was called.
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].first, U"error");
    EXPECT_EQ(chain[1].first, U"moduleError");
    EXPECT_EQ(chain[2].first, U"errorEmptySBS");
    EXPECT_EQ(chain[3].first, U"last");
    EXPECT_EQ(chain[3].second.srcLocStartLine, line);
  }
  // The IO variant throws an `IOError` of the user kind instead of an `ErrorCall`, with the same
  // module prefix in its description.
  try {
    moduleErrorIO("x", U"y");
    FAIL();
  } catch (const platform::IOError& e) {
    EXPECT_TRUE(platform::isUserError(e));
    EXPECT_EQ(e.ioe_description, U"System.OsPath.Data.ByteString.Short.x: y");
  }
}

TEST(Word16Layer, ScansComparisonsAndTrimming) {
  // With no match the result is the length in units, 2 here, not 4 bytes.
  EXPECT_EQ(findIndexOrLength([](Word16 w) { return w == S; }, u({A, B})), 2);
  EXPECT_EQ(failure([] { findIndexOrLength([](Word16) { return true; }, odd); }), oddText);
  // The result is the position just after the last match: the match at index 1 gives 2, and no
  // match gives 0. The prefix of that length therefore ends with the matching unit.
  EXPECT_EQ(findFromEndUntil([](Word16 w) { return w == S; }, u({A, S, B})), 2);
  EXPECT_EQ(findFromEndUntil([](Word16 w) { return w == S; }, u({A, B})), 0);
  ShortByteString x = b({0x80}), y = b({0x01});
  // Bytes compare as unsigned; as signed values 0x80 would be negative and sort below 0x01.
  EXPECT_GT(compareByteArraysOff(asBA(x), 0, asBA(y), 0, 1), 0);
  EXPECT_EQ(compareByteArraysOff(asBA(x), 0, asBA(x), 0, 1), 0);
  const unsigned char* kept = nullptr;
  // The callback returns how many bytes it used. When that is the whole capacity the buffer itself
  // becomes the result, which the address saved in `kept` proves.
  ShortByteString full = createAndTrimPrime(4, [&](const MBA& m) {
    kept = m.contents();
    setByteArray(m, 0, 4, 7);
    return 4;
  });
  EXPECT_EQ(full.asBA().contents(), kept);
  // Using 2 of 4 bytes keeps just the first two.
  ShortByteString part = createAndTrimPrime(4, [](const MBA& m) {
    setByteArray(m, 0, 4, 7);
    return 2;
  });
  EXPECT_EQ(part, b({7, 7}));
  EXPECT_TRUE(isSpace(0x0020));
  EXPECT_TRUE(isSpace(0x3000));
  // Surrogate units are not spaces, and converting one to a character keeps its value instead of
  // failing or substituting.
  EXPECT_FALSE(isSpace(0xD800));
  EXPECT_EQ(word16ToChar(0xD800), U'\xD800');
  // This namespace works on bytes, so two elements are two bytes; `W::uncons2`, tested further on,
  // removes two units.
  EXPECT_EQ(Short::uncons2(b({1, 2, 3, 4})), (std::tuple{Word8(1), Word8(2), b({3, 4})}));
  EXPECT_EQ(Short::uncons2(b({1, 2})), (std::tuple{Word8(1), Word8(2), ShortByteString()}));
  EXPECT_FALSE(Short::uncons2(b({1})).has_value());
}

TEST(Word16Layer, WideCStrings) {
  Word16* p = newCWString(u({0x48, 0x69}));
  // Two units plus a zero unit as terminator make 6 bytes. The text contains zero bytes, so the
  // comparison needs an explicit length.
  EXPECT_EQ(std::memcmp(p, "\x48\x00\x69\x00\x00\x00", 6), 0);
  EXPECT_EQ(packCWString(p), u({0x48, 0x69}));
  // The buffer belongs to the caller and is released with `std::free`.
  std::free(p);
  p = newCWString(u({0x41, 0, 0x42}));
  // Reading stops at the first zero unit, so an embedded zero cuts the round trip short and 0x42
  // is lost.
  EXPECT_EQ(packCWString(p), u({0x41}));
  std::free(p);
  // A count of zero or less gives the empty string even with a null pointer.
  EXPECT_TRUE(packCWStringLen(nullptr, 0).null());
  EXPECT_TRUE(packCWStringLen(nullptr, -1).null());
  // The callback's count is in units; the pointer is used only inside the callback.
  EXPECT_EQ(useAsCWStringLen(u({5, 6}), [](const Word16* q, Int n) { return packCWStringLen(q, n); }), u({5, 6}));
  // Index 2 lies just past the two units, where the terminator is.
  EXPECT_EQ(useAsCWString(u({5, 6}), [](const Word16* q) { return q[2]; }), 0);
}

TEST(Word16Operations, EndsAndIndices) {
  EXPECT_EQ(W::unpack(b({0x41, 0, 0x42, 0})), (Units{0x41, 0x42}));
  EXPECT_EQ(W::head(u({0x41})), 0x41);
  EXPECT_EQ(W::last(u({0x41})), 0x41);
  EXPECT_TRUE(W::tail(u({1})).null());
  EXPECT_TRUE(W::init(u({1})).null());
  for (const char* name : {"head", "last", "tail", "init"}) {
    std::string text = failure([&] {
      std::string n = name;
      if (n == "head") W::head(ShortByteString());
      if (n == "last") W::last(ShortByteString());
      if (n == "tail") W::tail(ShortByteString());
      if (n == "init") W::init(ShortByteString());
    });
    EXPECT_EQ(text, std::string("System.OsPath.Data.ByteString.Short.") + name + ": empty ShortByteString");
  }
  EXPECT_EQ(W::uncons2(u({1, 2})), (std::tuple{Word16(1), Word16(2), ShortByteString()}));
  EXPECT_FALSE(W::uncons2(u({1})).has_value());
  EXPECT_EQ(W::uncons(u({1})), (std::pair{Word16(1), ShortByteString()}));
  EXPECT_EQ(W::unsnoc(u({1, 2, 3})), (std::pair{u({1, 2}), Word16(3)}));
  EXPECT_EQ(W::cons(9, u({1})), u({9, 1}));
  EXPECT_EQ(W::snoc(u({1}), 9), u({1, 9}));
  ShortByteString s3 = u({A, B, C});
  // The message prints the unit count as its upper end; the last index that succeeds is 2.
  EXPECT_EQ(failure([&] { W::index(s3, 3); }),
            "System.OsPath.Data.ByteString.Short.index: error in array index: 3 not in range [0..3]");
  EXPECT_EQ(failure([&] { W::index(s3, -1); }),
            "System.OsPath.Data.ByteString.Short.index: error in array index: -1 not in range [0..3]");
  EXPECT_EQ(W::index(s3, 2), C);
  EXPECT_FALSE(W::indexMaybe(s3, -1));
  EXPECT_FALSE(W::indexMaybe(s3, 3));
  // A negative index gives no value before the byte count is looked at, whereas `index` below
  // checks the byte count first and reports that instead of the range.
  EXPECT_FALSE(W::indexMaybe(odd, -1));
  EXPECT_EQ(failure([] { W::indexMaybe(odd, 0); }), oddText);
  EXPECT_EQ(failure([] { W::index(odd, -1); }), oddText);
}

TEST(Word16Operations, EveryStringOperationChecksTheByteCountFirst) {
  // Counts predicate calls across the operations that use `p`. It must still be 0 at the end,
  // showing that the odd length is rejected before a unit reaches the predicate.
  int calls = 0;
  auto p = [&](Word16) {
    ++calls;
    return true;
  };
  const std::vector<std::function<void()>> ops = {
      [&] { W::unpack(odd); },          [&] { W::cons(1, odd); },          [&] { W::snoc(odd, 1); },
      [&] { W::uncons(odd); },          [&] { W::uncons2(odd); },          [&] { W::unsnoc(odd); },
      [&] { W::head(odd); },            [&] { W::numWord16(odd); },        [&] { W::map([&](Word16 w) { return p(w) ? w : w; }, odd); },
      [&] { W::reverse(odd); },         [&] { W::all(p, odd); },           [&] { W::any(p, odd); },
      [&] { W::elem(1, odd); },         [&] { W::count(1, odd); },         [&] { W::filter(p, odd); },
      [&] { W::partition(p, odd); },    [&] { W::findIndices(p, odd); },   [&] { W::take(1, odd); },
      [&] { W::takeEnd(1, odd); },      [&] { W::drop(1, odd); },          [&] { W::dropEnd(1, odd); },
      [&] { W::splitAt(1, odd); },      [&] { W::takeWhile(p, odd); },     [&] { W::dropWhileEnd(p, odd); },
      [&] { W::break_(p, odd); },       [&] { W::breakEnd(p, odd); },      [&] { W::spanEnd(p, odd); },
      [&] { W::splitWith(p, odd); },    [&] { W::foldl([](int a, Word16) { return a; }, 0, odd); },
      [&] { W::foldr1Prime([](Word16 a, Word16) { return a; }, odd); },
  };
  for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(failure(ops[i]), oddText) << "operation " << i;
  EXPECT_EQ(calls, 0);
  // splitAt with a count <= 0 and takeWhileEnd check later.
  auto [front, back] = W::splitAt(0, odd);
  // A count of 0 hands the odd bytes over whole as the back part, so the error appears only when
  // that part is unpacked.
  EXPECT_TRUE(front.null());
  EXPECT_EQ(failure([&] { W::unpack(back); }), oddText);
  EXPECT_EQ(failure([] { W::takeWhileEnd([](Word16) { return false; }, odd); }), oddText);
}

TEST(Word16Operations, ConstructionFoldsAndSearches) {
  EXPECT_TRUE(W::replicate(0, 1).null());
  EXPECT_TRUE(W::replicate(-2, 1).null());
  EXPECT_EQ(W::replicate(2, 0x5C), b({0x5C, 0, 0x5C, 0}));
  // Twice this count does not fit in `Int`, so the byte size must be refused rather than wrap to a
  // small allocation.
  EXPECT_THROW(W::replicate(std::numeric_limits<Int>::max(), 1), std::bad_alloc);
  int calls = 0;
  auto counter = [&](Word16 n) -> std::optional<std::pair<Word16, Word16>> {
    ++calls;
    return std::pair{n, Word16(n + 1)};
  };
  // Seeds go 1, 2, 3: two units are produced and the unused seed 3 is returned, without a third
  // call to the generator.
  auto [two, seed] = W::unfoldrN(2, counter, Word16(1));
  EXPECT_EQ(two, u({1, 2}));
  EXPECT_EQ(seed, Word16(3));
  EXPECT_EQ(calls, 2);
  // A huge limit allocates as the units come, not up front.
  auto [few, none] = W::unfoldrN(std::numeric_limits<Int>::max(),
                                 [](Word16 n) -> std::optional<std::pair<Word16, Word16>> {
                                   if (n > 3) return std::nullopt;
                                   return std::pair{n, Word16(n + 1)};
                                 },
                                 Word16(1));
  EXPECT_EQ(few, u({1, 2, 3}));
  // The generator ended by itself at 4, so no seed is left to continue from.
  EXPECT_FALSE(none);
  calls = 0;
  // A zero limit returns the starting seed untouched and never calls the generator.
  auto [zero, kept] = W::unfoldrN(0, counter, Word16(7));
  EXPECT_TRUE(zero.null());
  EXPECT_EQ(kept, Word16(7));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(W::unfoldr([](Word16 n) -> std::optional<std::pair<Word16, Word16>> {
              if (n == 4) return std::nullopt;
              return std::pair{n, Word16(n + 1)};
            }, Word16(1)),
            u({1, 2, 3}));

  ShortByteString s = u({10, 4, 3});
  auto sub = [](Word16 x, Word16 y) { return Word16(x - y); };
  // Subtraction exposes the grouping: from the right 10 - (4 - 3) = 9, from the left (10 - 4) - 3
  // = 3.
  EXPECT_EQ(W::foldr1Prime(sub, s), 9);
  EXPECT_EQ(W::foldr1(sub, s), 9);
  EXPECT_EQ(W::foldl1Prime(sub, s), 3);
  EXPECT_EQ(W::foldl1(sub, s), 3);
  // On empty input the unprimed folds give this generic text, while `foldr1Prime` reports the
  // module-prefixed one.
  EXPECT_EQ(failure([&] { W::foldl1(sub, ShortByteString()); }), "foldl1: empty structure");
  EXPECT_EQ(failure([&] { W::foldr1(sub, ShortByteString()); }), "foldr1: empty structure");
  EXPECT_EQ(failure([&] { W::foldr1Prime(sub, ShortByteString()); }),
            "System.OsPath.Data.ByteString.Short.foldr1': empty ShortByteString");
  EXPECT_EQ(W::foldl([](Int a, Word16 w) { return a * 10 + w; }, Int{0}, u({1, 2, 3})), 123);
  // The right fold meets 3 first, so the digits build up as 3, 32, 321.
  EXPECT_EQ(W::foldrPrime([](Word16 w, Int a) { return a * 10 + w; }, Int{0}, u({1, 2, 3})), 321);
  // The lazy right fold stops where its function stops asking for the rest.
  int visited = 0;
  bool found = W::foldr(
      [&](Word16 w, const auto& rest) {
        // Unit 1 asks for the rest and unit 2 answers without asking, so units 3 and 4 are never
        // visited.
        ++visited;
        return w == 2 || rest();
      },
      false, u({1, 2, 3, 4}));
  EXPECT_TRUE(found);
  EXPECT_EQ(visited, 2);

  EXPECT_TRUE(W::all([](Word16) { return false; }, ShortByteString()));
  EXPECT_FALSE(W::any([](Word16) { return true; }, ShortByteString()));
  EXPECT_EQ(W::count(1, ShortByteString()), 0);
  EXPECT_TRUE(W::elemIndices(1, ShortByteString()).null());
  // Positions are in units: the second 1 is at index 2, though its byte offset is 4.
  EXPECT_EQ(W::elemIndices(1, u({1, 0, 1})).toVector(), (std::vector<Int>{0, 2}));
  EXPECT_EQ(W::count(1, u({1, 0, 1})), 2);
  EXPECT_EQ(W::elemIndex(0, u({1, 0, 1})), 1);
  EXPECT_EQ(W::find([](Word16 w) { return w > 1; }, u({1, 5, 7})), 5);
  ShortByteString empty;
  EXPECT_TRUE(W::filter([](Word16) { return true; }, empty).sameArray(empty));
  ShortByteString keepAll = u({1, 2});
  EXPECT_EQ(W::filter([](Word16) { return true; }, keepAll), keepAll);
  EXPECT_EQ(W::partition([](Word16 w) { return w < 0x80; }, u({0x41, 0x20AC, 0x42})),
            (std::pair{u({0x41, 0x42}), u({0x20AC})}));
  EXPECT_EQ(W::map([](Word16 w) { return Word16(w + 1); }, u({1, 2})), u({2, 3}));
  EXPECT_EQ(W::reverse(u({1, 2, 3})), u({3, 2, 1}));
  // findIndices reads the units only as far as the list is read.
  int tested = 0;
  auto idx = W::findIndices(
      [&](Word16 w) {
        ++tested;
        return w == 1;
      },
      u({0, 1, 0, 1, 0}));
  // Reading the head tests the units 0 and 1 and stops at the match, which gives two predicate
  // calls.
  EXPECT_EQ(idx.head(), 1);
  EXPECT_EQ(tested, 2);
}

// A lazy right fold whose step always asks for the rest nests one call per unit: a million
// units (a hundred thousand under the address sanitizer) fold within the stack guard, in
// order, whether the step combines the rest's value or stops at the last unit.
TEST(Word16Folds, LazyRightFoldOverALongStringNeedsNoDeepStack) {
  constexpr auto n = static_cast<std::size_t>(depth_test::kDeep);
  Units units(n);
  for (std::size_t k = 0; k < n; ++k) units[k] = static_cast<Word16>(k % 7);
  const ShortByteString s = packWord16(units);
  // The units read back to front as a base-7 numeral modulo 2^61 - 1: order matters.
  constexpr std::uint64_t p = (std::uint64_t(1) << 61) - 1;
  // `rest()` is below 2^61, so `rest() * 7 + w` with `w` at most 6 stays below 2^64 and cannot
  // wrap before the reduction.
  auto numeral = [](Word16 w, const auto& rest) -> std::uint64_t { return (rest() * 7 + w) % p; };
  std::uint64_t expected = 0;
  // Going from the last unit to the first repeats the right fold's order with a plain loop, giving
  // a reference value that needs no nesting.
  for (std::size_t k = n; k-- > 0;) expected = (expected * 7 + units[k]) % p;
  EXPECT_EQ(W::foldr(numeral, std::uint64_t{0}, s), expected);
  std::size_t visited = 0;
  auto untilLast = [&](Word16, const auto& rest) {
    ++visited;
    // The last unit returns true without asking for the rest. Stopping short of it would fall
    // through to the initial false.
    return visited == n || rest();
  };
  EXPECT_TRUE(W::foldr(untilLast, false, s));
  EXPECT_EQ(visited, n);
}

TEST(Word16Slicing, CountsSelectNothingOrEverything) {
  ShortByteString abc = u({A, B, C});
  // Doubling this count to get bytes would overflow, so it checks that counts are clamped before
  // they are scaled.
  const Int big = std::numeric_limits<Int>::max();
  EXPECT_EQ(W::take(2, abc), u({A, B}));
  EXPECT_TRUE(W::take(0, abc).null());
  EXPECT_TRUE(W::take(-1, abc).null());
  // A count covering the whole string returns the input's own array, with no copy.
  EXPECT_TRUE(W::take(3, abc).sameArray(abc));
  EXPECT_TRUE(W::take(big, abc).sameArray(abc));
  EXPECT_EQ(W::drop(1, abc), u({B, C}));
  EXPECT_TRUE(W::drop(3, abc).null());
  EXPECT_TRUE(W::drop(big, abc).null());
  EXPECT_TRUE(W::drop(0, abc).sameArray(abc));
  EXPECT_EQ(W::takeEnd(1, abc), u({C}));
  EXPECT_TRUE(W::takeEnd(0, abc).null());
  EXPECT_TRUE(W::takeEnd(big, abc).sameArray(abc));
  EXPECT_EQ(W::dropEnd(1, abc), u({A, B}));
  EXPECT_TRUE(W::dropEnd(0, abc).sameArray(abc));
  EXPECT_TRUE(W::dropEnd(big, abc).null());
  EXPECT_EQ(W::splitAt(1, abc), (std::pair{u({A}), u({B, C})}));
  EXPECT_TRUE(W::splitAt(0, abc).second.sameArray(abc));
  EXPECT_TRUE(W::splitAt(5, abc).first.sameArray(abc));
  EXPECT_TRUE(W::splitAt(big, abc).first.sameArray(abc));
}

TEST(Word16Slicing, PredicatesFromEitherEnd) {
  auto isS = [](Word16 w) { return w == S; };
  auto isBlank = [](Word16 w) { return w == 0x20; };
  // The matching unit starts the second part here, while `breakEnd` below leaves the last match at
  // the end of the first part.
  EXPECT_EQ(W::break_(isS, u({A, S, B})), (std::pair{u({A}), u({S, B})}));
  EXPECT_EQ(W::break_(isS, u({A, B})), (std::pair{u({A, B}), ShortByteString()}));
  EXPECT_EQ(W::break_(isS, u({S, A, B})), (std::pair{ShortByteString(), u({S, A, B})}));
  EXPECT_EQ(W::breakEnd(isS, u({A, S, B, S, C})), (std::pair{u({A, S, B, S}), u({C})}));
  // Without a match `breakEnd` puts everything in the second part, the reverse of `break_`.
  EXPECT_EQ(W::breakEnd(isS, u({A, B, C})), (std::pair{ShortByteString(), u({A, B, C})}));
  EXPECT_EQ(W::spanEnd(isBlank, u({A, B, 0x20, 0x20})), (std::pair{u({A, B}), u({0x20, 0x20})}));
  ShortByteString blanks = u({0x20, 0x20});
  auto se = W::spanEnd(isBlank, blanks);
  EXPECT_TRUE(se.first.null());
  EXPECT_TRUE(se.second.sameArray(blanks));
  EXPECT_EQ(W::dropWhileEnd(isS, u({A, S, S})), u({A}));
  EXPECT_TRUE(W::dropWhileEnd(isS, u({S, S})).null());
  EXPECT_EQ(W::takeWhileEnd(isS, u({A, S, S})), u({S, S}));
  ShortByteString abc = u({A, B, C});
  EXPECT_TRUE(W::takeWhile([](Word16) { return true; }, abc).sameArray(abc));
  EXPECT_TRUE(W::span([](Word16) { return true; }, abc).first.sameArray(abc));
  EXPECT_EQ(W::dropWhile([](Word16 w) { return w == A; }, abc), u({B, C}));
}

TEST(Word16Slicing, SplittingAtSeparators) {
  constexpr Word16 sep = 0x3B;
  struct Case {
    ShortByteString in;
    std::vector<ShortByteString> out;
  };
  // A non-empty input with n separators gives n + 1 pieces, empty ones included, so a lone
  // separator gives two. Empty input gives no pieces at all, not one empty piece.
  const Case cases[] = {
      {u({A, sep, B}), {u({A}), u({B})}},
      {u({A, sep}), {u({A}), ShortByteString()}},
      {u({sep, A}), {ShortByteString(), u({A})}},
      {u({A, sep, sep, B}), {u({A}), ShortByteString(), u({B})}},
      {u({sep}), {ShortByteString(), ShortByteString()}},
      {ShortByteString(), {}},
      {u({A, B}), {u({A, B})}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces(W::split(sep, c.in)), c.out);
  ShortByteString ab = u({A, B});
  EXPECT_TRUE(pieces(W::split(sep, ab))[0].sameArray(ab));
}

TEST(Word16Slicing, SubstringsAtUnitBoundaries) {
  EXPECT_EQ(W::breakSubstring(u({S, S}), u({A, S, S, B})), (std::pair{u({A}), u({S, S, B})}));
  ShortByteString abc = u({A, B, C});
  // An empty pattern matches at the start, so the whole string lands in the second part; a pattern
  // that is not found leaves it in the first.
  auto e = W::breakSubstring(ShortByteString(), abc);
  EXPECT_TRUE(e.first.null());
  EXPECT_TRUE(e.second.sameArray(abc));
  EXPECT_TRUE(W::breakSubstring(u({A, B, C, A}), abc).first.sameArray(abc));
  // Bytes 41 42 occur at byte offset 1 of 00 41 42 00, which is not a unit boundary.
  EXPECT_FALSE(W::isInfixOf(u({0x4241}), u({0x4100, 0x0042})));
  EXPECT_TRUE(W::breakSubstring(u({0x4241}), u({0x4100, 0x0042})).second.null());
  EXPECT_TRUE(W::isInfixOf(ShortByteString(), ShortByteString()));
  // Neither an empty pattern nor one that does not occur raises the odd-length error.
  EXPECT_TRUE(W::isInfixOf(ShortByteString(), odd));
  EXPECT_FALSE(W::isInfixOf(u({0x7777}), odd));
  EXPECT_TRUE(W::isInfixOf(u({B, C}), abc));
  // A match makes the split that reads the back part as units.
  EXPECT_EQ(failure([] { W::isInfixOf(b({3}), odd); }), oddText);
}

}  // namespace
