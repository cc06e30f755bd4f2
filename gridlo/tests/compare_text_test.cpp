// Equality and ordering of unboxed arrays, and their text form.
#include "array_support.hpp"

#include <cmath>
#include <random>

#include <gridlo/Data/Array/Unboxed.hpp>

using namespace gridlo;
using gridlo_test::messageOf;
using platform::Ordering;

namespace {

// U fixes the index type to Int, so the tests below name an unboxed array by its element type
// alone.
template <class E>
using U = UArray<Int, E>;
U<Int> arr(Bounds<Int> b, std::vector<Int> xs) { return listArray<U<Int>>(b, xs); }
using OrdU = platform::Ord<U<Int>>;

// The rows fit a comparison of (index, element) pairs in index order. In the sixth row, element 2
// against 1 at index 0 gives GT before the longer upper bound matters. In the fifth, pairs 0 and 1
// tie and the array that ends first is less. The first row shows that two empty arrays are equal
// whatever their bounds.
TEST(UArrayCompare, Table) {
  struct Case {
    U<Int> a, b;
    bool equal;
    // general is expected from both cmpUArray and OrdU::compare, integer from cmpIntUArray. The
    // two columns agree in every row, so the Int version has to give the same order as the general
    // one.
    Ordering general, integer;
  };
  const Case cases[] = {
      {arr({1, 0}, {}), arr({5, 2}, {}), true, Ordering::EQ, Ordering::EQ},
      {arr({1, 0}, {}), arr({0, 0}, {1}), false, Ordering::LT, Ordering::LT},
      {arr({0, 0}, {1}), arr({1, 0}, {}), false, Ordering::GT, Ordering::GT},
      {arr({0, 2}, {1, 2, 3}), arr({1, 3}, {1, 2, 3}), false, Ordering::LT, Ordering::LT},
      {arr({0, 1}, {1, 2}), arr({0, 2}, {1, 2, 0}), false, Ordering::LT, Ordering::LT},
      {arr({0, 0}, {2}), arr({0, 1}, {1, 5}), false, Ordering::GT, Ordering::GT},
      {arr({0, 2}, {1, 2, 3}), arr({0, 2}, {1, 2, 3}), true, Ordering::EQ, Ordering::EQ},
      {arr({0, 2}, {1, 9, 3}), arr({0, 2}, {1, 2, 3}), false, Ordering::GT, Ordering::GT},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    // Puts the row number into the failure message, as the expectations below look the same for
    // every row.
    SCOPED_TRACE(k);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(platform::Eq<U<Int>>::ne(c.a, c.b), !c.equal);
    EXPECT_EQ(cmpUArray(c.a, c.b), c.general);
    EXPECT_EQ(OrdU::compare(c.a, c.b), c.general);
    EXPECT_EQ(cmpIntUArray(c.a, c.b), c.integer);
  }
}

// Compares addresses, not contents: x and y are equal but separate arrays, so only the address
// tells which argument max and min handed back. This requires both to return references to their
// arguments.
TEST(UArrayCompare, MaxAndMinReturnTheVerySameArray) {
  const auto x = arr({0, 1}, {1, 2});
  const auto y = arr({0, 1}, {1, 2});
  EXPECT_EQ(&OrdU::max(x, y), &y);  // equal: max gives the second argument
  EXPECT_EQ(&OrdU::min(x, y), &x);  // and min the first
  const auto big = arr({0, 1}, {5, 0});
  EXPECT_EQ(&OrdU::max(big, x), &big);
  EXPECT_EQ(&OrdU::min(big, x), &x);
  EXPECT_TRUE(OrdU::lt(x, big));
  EXPECT_TRUE(OrdU::le(x, y));
  EXPECT_TRUE(OrdU::ge(x, y));
  EXPECT_FALSE(OrdU::gt(x, y));
}

// A NaN is neither less than, equal to nor greater than 1.0, so the results depend on which
// operator the comparison tries and in which argument order.
TEST(UArrayCompare, PartialElementOrderFollowsTheSlotArgumentOrder) {
  using OrdD = platform::Ord<U<double>>;
  const auto nan = listArray<U<double>>({0, 0}, {std::nan("")});
  const auto one = listArray<U<double>>({0, 0}, {1.0});
  // compare gives GT both ways for an unordered pair, so < (arguments swapped) and > both hold.
  EXPECT_EQ(OrdD::compare(nan, one), Ordering::GT);
  EXPECT_TRUE(OrdD::lt(nan, one));
  EXPECT_TRUE(OrdD::gt(nan, one));
  // Equality goes by the elements and takes no shortcut for an array compared with itself, since
  // NaN differs from NaN.
  EXPECT_FALSE(nan == nan);
}

TEST(UArrayCompare, GeneralOrderChecksOffsetsOfALyingRecord) {
  auto storage = platform::MutableByteArray::newByteArray(8);
  std::memset(storage.contents(), 0, 8);
  // The 8 bytes hold one Int. The zeros at index 0 tie with those of the honest array, so the
  // comparison has to go on to index 1, which the bounds (0,2) allow but the count of 1 does not.
  // A different first element could settle the order before that offset is reached.
  const U<Int> lying(0, 2, 1, storage.unsafeFreeze());  // count 1 for bounds of size 3
  const auto honest = arr({0, 2}, {0, 0, 0});
  EXPECT_EQ(messageOf([&] { cmpUArray(lying, honest); }), "Error in array index; 1 not in range [0..1)");
}

// ---- text form ----------------------------------------------------------------------------

std::string shown(int precedence, const auto& a) {
  // Prints at the given precedence and converts to UTF-8, so that the results can be compared with
  // plain string literals.
  platform::String out;
  platform::showsPrec(precedence, a, out);
  return platform::toUtf8(out);
}

// The text is a function application, which takes parentheses from precedence 11 upwards: 10 still
// prints it bare. Negative indices and elements stay bare, being parts of a pair.
TEST(UArrayText, Printing) {
  const auto a = arr({0, 2}, {10, 20, 30});
  EXPECT_EQ(shown(0, a), "array (0,2) [(0,10),(1,20),(2,30)]");
  EXPECT_EQ(shown(10, a), "array (0,2) [(0,10),(1,20),(2,30)]");
  EXPECT_EQ(shown(11, a), "(array (0,2) [(0,10),(1,20),(2,30)])");
  EXPECT_EQ(shown(0, arr({1, 0}, {})), "array (1,0) []");
  EXPECT_EQ(shown(0, arr({-1, 0}, {-5, 6})), "array (-1,0) [(-1,-5),(0,6)]");
  const std::vector<U<Int>> two{arr({0, 0}, {1}), arr({0, 0}, {2})};
  platform::String out;
  platform::showList(std::span<const U<Int>>(two), out);
  EXPECT_EQ(platform::toUtf8(out), "[array (0,0) [(0,1)],array (0,0) [(0,2)]]");
  // The expected literal holds a backslash followed by n, so the line feed must come out escaped,
  // not as a raw character.
  EXPECT_EQ(shown(0, listArray<U<char32_t>>({0, 1}, {U'a', U'\n'})), "array (0,1) [(0,'a'),(1,'\\n')]");
  EXPECT_EQ(shown(0, listArray<U<bool>>({0, 1}, {true, false})), "array (0,1) [(0,True),(1,False)]");
}

// Keeps the parses that use up the whole text apart from trailing spaces. An empty rest passes
// too, since find_first_not_of then also gives npos.
std::vector<U<Int>> readingsAt(int precedence, std::u32string_view text) {
  std::vector<U<Int>> out;
  for (auto& [v, rest] : platform::readsPrec<U<Int>>(precedence, text))
    if (rest.find_first_not_of(U' ') == std::u32string_view::npos) out.push_back(v);
  return out;
}

TEST(UArrayText, Reading) {
  const auto expected = arr({0, 2}, {10, 20, 30});
  struct Case {
    std::u32string_view text;
    int precedence;
    std::optional<U<Int>> result;
  };
  // The second row lists index 2 before 0 and omits 1, which reads back as 0. At precedence 11 the
  // bare form has no reading while the parenthesised one does. The word must be exactly "array",
  // and the list of pairs may not be left out.
  const Case cases[] = {
      {U"array (0,2) [(0,10),(1,20),(2,30)]", 0, expected},
      {U" ( array ( 0 , 2 ) [ ( 2 , 30 ) , ( 0 , 10 ) ] ) ", 0, arr({0, 2}, {10, 0, 30})},
      {U"array (0,0) [(0,1)]", 11, std::nullopt},
      {U"(array (0,0) [(0,1)])", 11, arr({0, 0}, {1})},
      {U"array(0,0)[(0,1)]", 0, arr({0, 0}, {1})},
      {U"array (1,0) []", 0, arr({1, 0}, {})},
      {U"arrays (1,0) []", 0, std::nullopt},
      {U"array (0,1)", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::toUtf8(platform::String(c.text)));
    const auto rs = readingsAt(c.precedence, c.text);
    if (c.result) {
      // Exactly one reading is required, as an ambiguous parse would be an error too. The ASSERT
      // stops the test before rs[0] is taken from an empty vector.
      ASSERT_EQ(rs.size(), 1u);
      EXPECT_TRUE(rs[0] == *c.result);
      // Checked apart from ==, which ignores the bounds of empty arrays and so could not verify
      // the (1,0) row.
      EXPECT_EQ(bounds(rs[0]), bounds(*c.result));
    } else {
      EXPECT_TRUE(rs.empty());
    }
  }
}

// Index 5 lies outside (0,1), yet the text is well formed, so the parse succeeds and the error
// comes from forcing the array.
TEST(UArrayText, ReadingDefersTheConstructionChecks) {
  namespace rp = platform::readprec;
  const auto parses = rp::readPrecToS(readIArray<U<Int>>(), 0, U"array (0,1) [(5,1)]");
  ASSERT_EQ(parses.size(), 1u);
  EXPECT_EQ(messageOf([&] { parses[0].first.force(); }), "Ix{Int}.index: Index (5) out of range ((0,1))");
}

TEST(UArrayText, ShowReadRoundTrip) {
  // The fixed seed makes each run produce the same arrays; it is printed with the round so that a
  // failing case can be found again.
  const unsigned seed = 20261218;
  std::mt19937_64 gen(seed);
  for (int round = 0; round < 200; ++round) {
    // The remainder is taken while the value is unsigned, giving 0..20, and the shift makes it
    // -10..10. Taking it after the cast could give negative remainders and a wider range.
    const Int lo = static_cast<Int>(gen() % 21) - 10;
    const Int n = static_cast<Int>(gen() % 6);
    std::vector<Int> xs;
    for (Int k = 0; k < n; ++k) xs.push_back(static_cast<Int>(gen()));
    // With n = 0 the upper bound is lo - 1, so empty ranges are covered as well.
    const auto a = arr({lo, lo + n - 1}, xs);
    const auto text = platform::show(a);
    const auto back = platform::read<U<Int>>(text);
    ASSERT_TRUE(back == a) << "seed " << seed << " round " << round << ": " << platform::toUtf8(text);
    // Comparing the texts also covers the bounds of empty arrays, which == does not look at.
    ASSERT_EQ(platform::show(back), text) << "seed " << seed << " round " << round;
  }
}

}  // namespace
