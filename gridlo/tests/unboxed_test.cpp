// Unboxed arrays: cells of every element type, construction, bit-packed Booleans, copies
// and shared storage, and the storage bound on checked access.
#include "array_support.hpp"

#include <atomic>
#include <cmath>
#include <limits>

#include <gridlo/Data/Array/ST.hpp>
#include <gridlo/Data/Array/Unboxed.hpp>

using namespace gridlo;
using gridlo_test::messageOf;
using gridlo_test::Pos;
using gridlo_test::PosConfig;

namespace {

using SM = RealWorld;
template <class E>
using MU = STUArray<SM, Int, E>;
template <class E>
using U = UArray<Int, E>;

int sampleFunction(int x) { return x + 1; }
int anotherFunction(int x) { return x - 1; }
using FnPtr = int (*)(int);

// One element type with its width and two distinct values.
template <class E>
struct Sample;
// Defines Sample<T> with the cell width in bytes and two test values. T is pasted as text in front
// of a function name, so a function pointer has to come in through an alias such as FnPtr. The
// closing semicolon is left to the place of use.
#define GRIDLO_SAMPLE(T, W, A, B) \
  template <>                     \
  struct Sample<T> {              \
    static constexpr Int width = W; \
    static T a() { return A; }    \
    static T b() { return B; }    \
  }
GRIDLO_SAMPLE(char32_t, 4, U'\x10FFFF', U'a');
GRIDLO_SAMPLE(Int, 8, std::numeric_limits<Int>::min(), -1);
GRIDLO_SAMPLE(Word, 8, std::numeric_limits<Word>::max(), 7);
// The address is just a bit pattern to store and load; nothing reads through it. The width of 8
// assumes 64-bit pointers.
GRIDLO_SAMPLE(int*, 8, reinterpret_cast<int*>(std::uintptr_t{0x1000}), nullptr);
GRIDLO_SAMPLE(FnPtr, 8, &sampleFunction, &anotherFunction);
// -0.0f equals 0.0f under ==, so this sample means something only because the tests compare bits.
GRIDLO_SAMPLE(float, 4, -0.0f, std::numeric_limits<float>::infinity());
GRIDLO_SAMPLE(double, 8, -1.5, std::numeric_limits<double>::denorm_min());
GRIDLO_SAMPLE(StablePtr, 8, StablePtr{reinterpret_cast<void*>(std::uintptr_t{0x20})}, StablePtr{});
GRIDLO_SAMPLE(std::int8_t, 1, -128, 127);
GRIDLO_SAMPLE(std::int16_t, 2, -32768, 5);
GRIDLO_SAMPLE(std::int32_t, 4, std::numeric_limits<std::int32_t>::min(), 9);
GRIDLO_SAMPLE(std::uint8_t, 1, 255, 1);
GRIDLO_SAMPLE(std::uint16_t, 2, 65535, 2);
GRIDLO_SAMPLE(std::uint32_t, 4, 4294967295u, 3);
#undef GRIDLO_SAMPLE

template <class E>
class UnboxedCells : public testing::Test {};
using CellTypes = testing::Types<char32_t, Int, Word, int*, FnPtr, float, double, StablePtr, std::int8_t,
                                 std::int16_t, std::int32_t, std::uint8_t, std::uint16_t, std::uint32_t>;
// Runs the typed test below once for each type in the list. A type added there also needs a Sample
// specialisation.
TYPED_TEST_SUITE(UnboxedCells, CellTypes);

// Compares the bytes, so it tells -0.0 from +0.0 and would accept two identical NaNs. It reads
// sizeof x bytes from both arguments, which therefore must not differ in size.
bool sameBits(const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TYPED_TEST(UnboxedCells, StoreLoadZeroAndLayout) {
  using E = TypeParam;
  using S = Sample<E>;
  using T = MArray<MU<E>>;
  // The lower bound of 1 keeps index and offset apart: writeArray at index 3 below fills the cell
  // at offset 2.
  const auto m = T::newArray_({1, 3});
  // The cells lie next to each other with nothing between or after them: three 2-byte cells take 6
  // bytes.
  EXPECT_EQ(m.storage().size(), 3 * S::width);
  const E zero{};
  for (Int k = 0; k < 3; ++k) EXPECT_TRUE(sameBits(T::unsafeRead(m, k), zero));
  writeArray(m, 1, S::a());
  writeArray(m, 3, S::b());
  EXPECT_TRUE(sameBits(readArray(m, 1), S::a()));
  EXPECT_TRUE(sameBits(readArray(m, 3), S::b()));
  // cell k occupies bytes k*w .. k*w+w-1
  E direct;
  // Reads cell 2 straight from the storage, without the array operations. This catches a wrong
  // layout that a matching pair of read and write would hide.
  std::memcpy(static_cast<void*>(&direct), m.data() + 2 * S::width, sizeof(E));
  EXPECT_TRUE(sameBits(direct, S::b()));
  const auto filled = T::newArray({0, 4}, S::a());
  for (Int k = 0; k < 5; ++k) EXPECT_TRUE(sameBits(T::unsafeRead(filled, k), S::a()));
  const auto frozen = freeze<U<E>>(filled);
  EXPECT_TRUE(sameBits(at(frozen, 4), S::a()));
}

// An element that raises an error when evaluated, so a test can tell whether newArray looked at
// it.
Lazy<Int> failing() {
  return Lazy<Int>::delay([]() -> Int { platform::error(std::string_view("element evaluated")); });
}

TEST(Unboxed, NewArrayEvaluatesTheElementOnlyForANonEmptyRange) {
  // The bounds (1,0) leave no cell to fill, so the element is not forced. With (1,1) in the next
  // line there is one cell, and the error appears.
  EXPECT_EQ(MArray<MU<Int>>::newArray({1, 0}, failing()).count(), 0);
  EXPECT_EQ(messageOf([] { MArray<MU<Int>>::newArray({1, 1}, failing()); }), "element evaluated");
  EXPECT_EQ(IArray<U<Int>>::unsafeAccumArray([](Int x, Int) { return x; }, failing(), {0, -1},
                                             std::vector<std::pair<Int, Int>>{})
                .count(),
            0);
  // Booleans evaluate the initial value first, also for an empty range.
  const Lazy<bool> badBool = Lazy<bool>::delay([]() -> bool { platform::error(std::string_view("bool evaluated")); });
  // Booleans differ from Int here: the initial value is forced although the range is empty.
  EXPECT_EQ(messageOf([&] { MArray<MU<bool>>::newArray({1, 0}, badBool); }), "bool evaluated");
  EXPECT_EQ(messageOf([&] {
              IArray<U<bool>>::unsafeAccumArray([](bool x, bool) { return x; }, badBool, {1, 0},
                                                std::vector<std::pair<Int, bool>>{});
            }),
            "bool evaluated");
}

TEST(Unboxed, ZeroCells) {
  const auto d = MArray<MU<double>>::newArray_({0, 1});
  // The bits are compared because == would also accept -0.0.
  EXPECT_TRUE(sameBits(MArray<MU<double>>::unsafeRead(d, 0), +0.0));
  EXPECT_EQ(MArray<MU<int*>>::unsafeRead(MArray<MU<int*>>::newArray_({0, 0}), 0), nullptr);
  EXPECT_EQ(MArray<MU<char32_t>>::unsafeRead(MArray<MU<char32_t>>::newArray_({0, 0}), 0), U'\0');
}

TEST(Unboxed, SignedAndUnsignedViewsOfOneByte) {
  auto m = MArray<MU<std::int8_t>>::newArray({0, 0}, std::int8_t{-1});
  EXPECT_EQ(readArray(m, 0), -1);
  // Both arrays use the same byte, 0xFF: it reads as -1 when signed and 255 when unsigned. The
  // cast converts no value.
  EXPECT_EQ(readArray(castSTUArray<std::uint8_t>(m), 0), 255);
  EXPECT_EQ(m.data()[0], 0xFF);
}

TEST(Unboxed, UnsafeArrayLaterPairWinsAndEveryElementIsEvaluated) {
  int evaluated = 0;
  // v is captured by value, since the parameter is gone by the time the Lazy runs. The counter is
  // captured by reference so that all elements add to the same one.
  auto counted = [&](Int v) { return Lazy<Int>::delay([&evaluated, v] { ++evaluated; return v; }); };
  std::vector<std::pair<Int, Lazy<Int>>> pairs{{1, counted(10)}, {1, counted(20)}};
  const auto a = IArray<U<Int>>::unsafeArray({0, 4}, pairs);
  EXPECT_EQ(elems(a), (std::vector<Int>{0, 20, 0, 0, 0}));
  // The first pair is overwritten by the second but still evaluated, so an error in an overwritten
  // element would not be hidden.
  EXPECT_EQ(evaluated, 2);
}

TEST(Unboxed, ReplaceAndAccumLeaveTheSourceUnchanged) {
  const auto zeros = listArray<U<Int>>({0, 3}, std::vector<Int>(4, 0));
  // The pairs hold offsets, and both go to offset 2: 0 + 5 + 7 = 12.
  const auto acc = IArray<U<Int>>::unsafeAccum([](Int x, Int y) { return x + y; }, zeros,
                                               std::vector<std::pair<Int, Int>>{{2, 5}, {2, 7}});
  EXPECT_EQ(elems(acc), (std::vector<Int>{0, 0, 12, 0}));
  const auto rep = update(zeros, {std::pair<Int, Int>{0, 9}, {0, 8}});
  EXPECT_EQ(elems(rep), (std::vector<Int>{8, 0, 0, 0}));
  EXPECT_EQ(elems(zeros), (std::vector<Int>(4, 0)));
  // Without pairs the function never runs, and each cell keeps the initial value 3.
  const auto filled = IArray<U<Int>>::unsafeAccumArray([](Int x, Int y) { return x * y; }, Int{3}, {0, 2},
                                                        std::vector<std::pair<Int, Int>>{});
  EXPECT_EQ(elems(filled), (std::vector<Int>{3, 3, 3}));
}

// ---- Booleans -------------------------------------------------------------------------

Word word(const unsigned char* p, Int w) {
  // Copies the 8 bytes of word w, which starts at byte 8 * w. memcpy avoids reading the bytes
  // through a Word pointer. The caller has to make sure that the word lies inside the storage.
  Word x;
  std::memcpy(&x, p + 8 * w, 8);
  return x;
}

TEST(UnboxedBool, StorageSizesAndFills) {
  using T = MArray<MU<bool>>;
  // One bit is used per element, rounded up to whole 8-byte words: 64 elements fit in one word, 65
  // need two and 129 need three. For n = 0 the bounds are (0,-1) and no storage is taken.
  for (const auto& [n, bytes] : std::vector<std::pair<Int, Int>>{{0, 0}, {1, 8}, {64, 8}, {65, 16}, {129, 24}}) {
    EXPECT_EQ(T::newArray_({0, n - 1}).storage().size(), bytes) << n;
  }
  const auto t = T::newArray({0, 2}, true);
  EXPECT_EQ(word(t.data(), 0), ~Word{0});  // spare bits set too
  const auto f = T::newArray({0, 2}, false);
  EXPECT_EQ(word(f.data(), 0), Word{0});
  EXPECT_EQ(word(T::newArray_({0, 2}).data(), 0), Word{0});
  // The initial value is spread over the whole word here too, so the 61 bits beyond the three
  // elements are also set.
  const auto acc = IArray<U<bool>>::unsafeAccumArray([](bool x, bool) { return x; }, true, {0, 2},
                                                     std::vector<std::pair<Int, bool>>{});
  EXPECT_EQ(elems(acc), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(word(acc.data(), 0), ~Word{0});
}

TEST(UnboxedBool, BitPositionsAcrossWords) {
  using T = MArray<MU<bool>>;
  const auto m = T::newArray({0, 99}, true);
  // Element 63 is the highest bit of word 0. Its neighbours 62 and 64 are checked because a wrong
  // shift or word number would change one of them.
  T::unsafeWrite(m, 63, false);
  EXPECT_TRUE(T::unsafeRead(m, 62));
  EXPECT_FALSE(T::unsafeRead(m, 63));
  EXPECT_TRUE(T::unsafeRead(m, 64));
  EXPECT_EQ(word(m.data(), 0), ~(Word{1} << 63));
  T::unsafeWrite(m, 64, false);
  // Element 64 is the lowest bit of word 1; the mask leaves out the other bits, which are still
  // set.
  EXPECT_EQ(word(m.data(), 1) & 1, Word{0});
  const auto b = MArray<MU<bool>>::newArray_({0, 15});
  T::unsafeWrite(b, 0, true);
  T::unsafeWrite(b, 8, true);
  // The byte positions checked here hold for words stored lowest byte first.
  EXPECT_EQ(b.data()[0], 1);  // element 0 is the lowest bit of byte 0,
  EXPECT_EQ(b.data()[1], 1);  // element 8 the lowest bit of byte 1
}

TEST(UnboxedBool, PairsAndCopiesKeepSpareBits) {
  // Both pairs go to offset 1, and the later false wins. Writing has to be able to clear a bit as
  // well as set it.
  const auto a = IArray<U<bool>>::unsafeArray({0, 2}, std::vector<std::pair<Int, bool>>{{1, true}, {1, false}});
  EXPECT_EQ(elems(a), (std::vector<bool>{false, false, false}));
  const auto allTrue = unsafeFreezeSTUArray(MArray<MU<bool>>::newArray({0, 2}, true));
  const auto replaced = update(allTrue, {std::pair<Int, bool>{0, false}});
  // Clearing element 0 changes bit 0 alone, so the other 63 bits of the word stay set.
  EXPECT_EQ(word(replaced.data(), 0), ~Word{1});  // spare bits still set in the copy
  // Applied in turn at index 0: true != true gives false, then false != true gives true again.
  const auto xored = accum([](bool x, bool y) { return x != y; }, allTrue, {std::pair<Int, bool>{0, true}, {0, true}});
  EXPECT_EQ(elems(xored), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(elems(allTrue), (std::vector<bool>{true, true, true}));
  // freezeSTUArray copies whole words, spare bits included, and keeps the count.
  const auto m65 = MArray<MU<bool>>::newArray({0, 64}, true);
  // 65 elements take two words, or 16 bytes. Just bit 0 of word 1 is an element, yet the whole
  // word comes over as ones.
  const auto frozen = freezeSTUArray(m65);
  EXPECT_EQ(frozen.storage().size(), 16);
  EXPECT_EQ(frozen.count(), 65);
  EXPECT_EQ(word(frozen.data(), 1), ~Word{0});
}

TEST(UnboxedBool, NegativeRangeSize) {
  // The object has a name so that it lasts until the test ends; a temporary would be destroyed at
  // the end of the statement. The bounds 0..3 are themselves in order, so the error expected below
  // depends on this setting.
  PosConfig::Scope negative(0, -1);
  using T = MArray<STUArray<SM, Pos, bool>>;
  const Bounds<Pos> b{Pos{0}, Pos{3}};
  // The four constructors reach the size in different ways, and each has to refuse a negative one
  // before using it.
  EXPECT_EQ(messageOf([&] { T::newArray(b, true); }), "Negative range size");
  EXPECT_EQ(messageOf([&] { T::newArray_(b); }), "Negative range size");
  EXPECT_EQ(messageOf([&] { IArray<UArray<Pos, bool>>::unsafeArray(b, std::vector<std::pair<Int, bool>>{}); }),
            "Negative range size");
  EXPECT_EQ(messageOf([&] {
              IArray<UArray<Pos, bool>>::unsafeAccumArray([](bool x, bool) { return x; }, false, b,
                                                          std::vector<std::pair<Int, bool>>{});
            }),
            "Negative range size");
}

// ---- a count that reaches an unchecked constructor, and records that lie ----------------

TEST(Unboxed, NegativeCountInUncheckedConstructorsFails) {
  PosConfig::Scope negative(0, -2);
  const Bounds<Pos> b{Pos{0}, Pos{3}};
  // These constructors leave out other checks, but a negative count must still stop them, before a
  // storage size is worked out from it.
  EXPECT_EQ(messageOf([&] { MArray<STUArray<SM, Pos, Int>>::unsafeNewArray_(b); }), "Negative range size");
  EXPECT_EQ(messageOf([&] { MArray<STUArray<SM, Pos, bool>>::unsafeNewArray_(b); }), "Negative range size");
  // The function turns a count into a number of bytes; -2 would ask for -16 bytes.
  EXPECT_EQ(messageOf([&] { unsafeNewArraySTUArray_<SM, Int>(b, [](Int n) { return n * 8; }); }), "Negative range size");
}

TEST(Unboxed, CheckedAccessStaysInsideTheStorage) {
  // A record built by hand whose count claims more than its storage holds.
  auto storage = platform::MutableByteArray::newByteArray(16);
  std::memset(storage.contents(), 0, 16);
  // The 16 bytes hold two Ints while the record claims ten. Index 1 still works, and index 2 is
  // refused although it is inside both the bounds and the claimed count.
  const MU<Int> m(0, 9, 10, storage);
  EXPECT_EQ(readArray(m, 1), 0);
  EXPECT_EQ(messageOf([&] { readArray(m, 2); }), "Error in array index; 2 not in range [0..10)");
  EXPECT_EQ(messageOf([&] { writeArray(m, 9, Int{1}); }), "Error in array index; 9 not in range [0..10)");
  // Freezing this way keeps the record's claims, so access to the frozen array has to be checked
  // against the storage as well.
  const U<Int> frozen = unsafeFreezeSTUArray(m);
  EXPECT_EQ(messageOf([&] { at(frozen, 5); }), "Error in array index; 5 not in range [0..10)");
  EXPECT_EQ(messageOf([&] { update(frozen, {std::pair<Int, Int>{3, 1}}); }), "Error in array index; 3 not in range [0..10)");
  // assocs goes through the indices from 0 and stops at 2, the first one beyond the storage.
  EXPECT_EQ(messageOf([&] { assocs(frozen); }), "Error in array index; 2 not in range [0..10)");
  // A count above the range size never lets an index outside the bounds through.
  auto roomy = platform::MutableByteArray::newByteArray(32);
  std::memset(roomy.contents(), 0, 32);
  // The opposite case: there is room for four Ints but the bounds allow two. Index 2 would lie
  // inside the storage, so it is the bounds that must refuse it.
  const U<Int> wide(0, 1, 4, roomy.unsafeFreeze());
  EXPECT_EQ(at(wide, 1), 0);
  EXPECT_EQ(messageOf([&] { at(wide, 2); }), "Ix{Int}.index: Index (2) out of range ((0,1))");
  // Other machine-integer index types and negative lower bounds take the same checks.
  const auto words = listArray<UArray<Word, Int>>({Word{5}, Word{7}}, {Int{1}, Int{2}, Int{3}});
  EXPECT_EQ(at(words, Word{7}), 3);
  // With unsigned indices 4 - 5 wraps to a huge number, so an index below the lower bound must be
  // caught without relying on a negative difference.
  EXPECT_EQ(messageOf([&] { at(words, Word{4}); }), "Ix{Word}.index: Index (4) out of range ((5,7))");
  // The lower bound is -2, so index -2 is offset 0 and index 0 is offset 2.
  const auto small = listArray<UArray<std::int8_t, Int>>({std::int8_t{-2}, std::int8_t{0}}, {Int{1}, Int{2}, Int{3}});
  EXPECT_EQ(at(small, std::int8_t{-2}), 1);
  EXPECT_EQ(messageOf([&] { at(small, std::int8_t{1}); }), "Ix{Int8}.index: Index (1) out of range ((-2,0))");
  // An index class that reports an offset past the end.
  PosConfig::Scope skewed(1, std::nullopt);
  const auto pm = MArray<STUArray<SM, Pos, Int>>::newArray({Pos{0}, Pos{3}}, Int{0});
  // Pos 3 is inside the bounds but is reported as offset 4 here. The count of 4 allows offsets 0
  // to 3, so a second check on the offset itself is needed.
  EXPECT_EQ(messageOf([&] { writeArray(pm, Pos{3}, Int{1}); }), "Error in array index; 4 not in range [0..4)");
}

// ---- freezing, thawing, sharing, casting ---------------------------------------------------

TEST(UnboxedConversions, CopiesAreIndependentAndSharingShowsWrites) {
  const auto m = MArray<MU<Int>>::newArray({0, 2}, Int{1});
  const auto copied = freeze<U<Int>>(m);
  // Despite its name, the generic unsafeFreeze makes a copy for this pair of types.
  // unsafeFreezeSTUArray below is the one that shares the storage.
  const auto copiedUnsafe = unsafeFreeze<U<Int>>(m);
  const auto copiedBlock = freezeSTUArray(m);
  const auto shared = unsafeFreezeSTUArray(m);
  // The write has to come after all four conversions, since that is what tells a copy from shared
  // storage.
  writeArray(m, 0, Int{5});
  EXPECT_EQ(at(copied, 0), 1);
  EXPECT_EQ(at(copiedUnsafe, 0), 1);
  EXPECT_EQ(at(copiedBlock, 0), 1);
  EXPECT_EQ(at(shared, 0), 5);

  const auto src = listArray<U<Int>>({0, 2}, {Int{1}, Int{2}, Int{3}});
  const auto t1 = thaw<MU<Int>>(src);
  // The generic unsafeThaw copies here as well, so writing to t2 leaves src alone.
  const auto t2 = unsafeThaw<MU<Int>>(src);
  const auto t3 = thawSTUArray<SM>(src);
  writeArray(t1, 0, Int{9});
  writeArray(t2, 0, Int{9});
  writeArray(t3, 0, Int{9});
  EXPECT_EQ(at(src, 0), 1);
  // t4 shares the storage of src, so the write changes an array declared const. This has to come
  // last, because the check before it needs src still unchanged.
  const auto t4 = unsafeThawSTUArray<SM>(src);
  writeArray(t4, 0, Int{9});
  EXPECT_EQ(at(src, 0), 9);
}

TEST(UnboxedConversions, GenericCopiesBetweenRepresentations) {
  const auto m = MArray<MU<bool>>::newArray({0, 69}, true);
  const auto frozen = freeze<U<bool>>(m);
  // 70 elements leave six in word 1, so bits 0 to 5 are set, which is 63. Code that compares raw
  // words must not expect the same spare bits after different kinds of copy.
  EXPECT_EQ(word(frozen.data(), 1), (Word{1} << 6) - 1);  // an element-wise copy clears spare bits
  const auto boxed = freeze<Array<Int, bool>>(m);
  EXPECT_TRUE(at(boxed, 69).force());
  // Unboxed cells cannot hold lazy values, so going back from the boxed array evaluates each
  // element.
  const auto back = thaw<MU<bool>>(boxed);
  EXPECT_TRUE(readArray(back, 0));
  EXPECT_EQ(getNumElements(back), 70);
}

TEST(UnboxedConversions, GenericThawOfBoolsClearsSpareBits) {
  // An array filled with all-ones words (spare bits set) and an equal one made from a list
  // thaw to the same storage: the generic thaw copies element by element into fresh storage.
  const auto filled = freezeSTUArray(MArray<MU<bool>>::newArray({0, 2}, true));
  ASSERT_EQ(word(filled.data(), 0), ~Word{0});
  const auto listed = listArray<U<bool>>({0, 2}, {true, true, true});
  // Equality looks at the three elements and not at the spare bits, so the two arrays are equal
  // although their words may differ.
  ASSERT_EQ(filled, listed);
  // Three true elements set bits 0 to 2, which makes 7. The spare bits of the source are not
  // carried over.
  EXPECT_EQ(word(thaw<MU<bool>>(filled).data(), 0), Word{7});
  EXPECT_EQ(word(thaw<MU<bool>>(listed).data(), 0), Word{7});
  // the representation's own thaw copies whole words
  EXPECT_EQ(word(thawSTUArray<SM>(filled).data(), 0), ~Word{0});
}

TEST(UnboxedConversions, CastKeepsBoundsCountAndStorage) {
  const auto m = MArray<MU<std::uint32_t>>::newArray({0, 3}, std::uint32_t{0x04030201});
  const auto bytes = castSTUArray<std::uint8_t>(m);
  EXPECT_EQ(getBounds(bytes), (Bounds<Int>{0, 3}));
  // The count is not scaled to the new width. The four bytes are the first of the 16 in the
  // storage, which is why they spell out element 0 alone, lowest byte first.
  EXPECT_EQ(getNumElements(bytes), 4);
  EXPECT_EQ(getElems(bytes), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  writeArray(bytes, 0, std::uint8_t{0xFF});
  EXPECT_EQ(readArray(m, 0), 0x040302FFu);
  // Casting back gives an array that counts as identical to m, because equality goes by the shared
  // storage.
  EXPECT_TRUE(castSTUArray<std::uint32_t>(bytes) == m);
}

// EXPECT_DEBUG_DEATH expects the block to end the process in a debug build. With NDEBUG it just
// runs the block, so messageOf is there to catch the error that the read raises.
TEST(UnboxedConversionsDeathTest, CastBeyondTheStorageIsCaughtInDebugBuilds) {
  const auto bytes = MArray<MU<std::uint8_t>>::newArray({0, 3}, std::uint8_t{0});
  // Four 8-byte elements do not fit in four bytes: debug builds stop at the cast, and every
  // build refuses the checked access beyond the storage.
  EXPECT_DEBUG_DEATH(
      {
        const auto wide = castSTUArray<Int>(bytes);
        (void)messageOf([&] { readArray(wide, 0); });
      },
      "");
}

TEST(UnboxedConversions, BlockCopyPrimitives) {
  const auto src = MArray<MU<std::uint8_t>>::newArray({0, 3}, std::uint8_t{7});
  const auto dst = MArray<MU<std::uint8_t>>::newArray({0, 3}, std::uint8_t{0});
  // The arguments are destination, source and length, and the result points to the start of the
  // destination. A length of 2 leaves the last two elements at 0.
  EXPECT_EQ(memcpy_freeze(dst.storage(), src.storage(), 2), dst.data());
  EXPECT_EQ(getElems(dst), (std::vector<std::uint8_t>{7, 7, 0, 0}));
  const auto frozen = unsafeFreezeSTUArray(MArray<MU<std::uint8_t>>::newArray({0, 3}, std::uint8_t{9}));
  EXPECT_EQ(memcpy_thaw(dst.storage(), frozen.storage(), 4), dst.data());
  EXPECT_EQ(getElems(dst), (std::vector<std::uint8_t>(4, 9)));
}

TEST(UnboxedConversions, RunSTUArraySharesTheBuffer) {
  const unsigned char* inside = nullptr;
  const auto a = runSTUArray([&](auto s) {
    auto m = newArray<STUArray, Int>(s, Bounds<Int>{0, 3}, Int{0});
    for (Int i = 0; i < 4; ++i) writeArray(m, i, i * i);
    // Keeps the address of the mutable storage to compare it later; nothing is read through it.
    inside = m.data();
    return m;
  });
  // The same address shows that the result was frozen in place. A copy would have to live
  // elsewhere, since the first block is still allocated when a copy is made.
  EXPECT_EQ(a.data(), inside);
  EXPECT_EQ(elems(a), (std::vector<Int>{0, 1, 4, 9}));
}

TEST(UnboxedConversions, MutableEqualityIsIdentity) {
  const auto a = MArray<MU<Int>>::newArray({0, 2}, Int{1});
  const auto b = MArray<MU<Int>>::newArray({0, 2}, Int{1});
  // Copying the object copies the reference to the storage, not the elements, so aCopy equals a.
  // The array b has the same contents in its own storage and is different.
  const auto aCopy = a;
  EXPECT_TRUE(a == aCopy);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(platform::Eq<MU<Int>>::ne(a, b));
}

}  // namespace
