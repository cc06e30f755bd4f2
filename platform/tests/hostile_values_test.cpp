// Long and deep values from outside: reading stays linear and total, printing, forcing and
// destruction of deep values never overflow the stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <latch>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/Control/Concurrent/Thread.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/Tree.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/System/StackGuard.hpp>
#include <platform/Text/Read.hpp>

#include "depth_support.hpp"

using namespace platform;
using depth_test::chainTree;

namespace {

String listOfOnes(std::size_t n) {
  String s = U"[";
  for (std::size_t i = 0; i < n; ++i) s += i == 0 ? U"1" : U",1";
  s += U"]";
  return s;
}

// The fuzzer's input: 20,000 elements took 3 GB and quadratic time; now one reading with
// every element, in linear time and memory.
TEST(HostileRead, LongListReadsLinearlyWithOneReading) {
  const String text = listOfOnes(20000);
  std::optional<std::vector<Int>> v = readMaybe<std::vector<Int>>(text);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->size(), 20000u);
  EXPECT_EQ(std::count(v->begin(), v->end(), Int(1)), 20000);
  // the lazy list and a list of records read the same way
  EXPECT_EQ(readMaybe<List<Int>>(text)->length(), 20000);
  String pairs = U"[";
  for (int i = 0; i < 5000; ++i) pairs += (i ? U",(" : U"(") + ascii(std::to_string(i)) + U",Just " + ascii(std::to_string(-i)) + U")";
  pairs += U"]";
  auto ps = readMaybe<std::vector<std::pair<Int, std::optional<Int>>>>(pairs);
  ASSERT_TRUE(ps);
  ASSERT_EQ(ps->size(), 5000u);
  EXPECT_EQ((*ps)[4999], (std::pair<Int, std::optional<Int>>(4999, -4999)));
  // a truncated list has no reading at all
  EXPECT_FALSE(readMaybe<std::vector<Int>>(text.substr(0, text.size() - 1)));
}

TEST(HostileRead, RepetitionKeepsEveryResultInOrder) {
  using namespace readp;
  // every prefix is still a result of its own, shortest first
  auto r = sepBy(char_(U'a'), char_(U',')).parse(U"a,a,a");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].first.size(), 0u);
  EXPECT_EQ(r[3].first.size(), 3u);
  EXPECT_EQ(r[3].second, 5u);
  // an element that reads nothing: its reading, then the empty list, at one position
  auto z = sepBy(pure(Char(U'z')), char_(U',')).parse(U"");
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(z[0].first, std::vector<Char>{U'z'});
  EXPECT_TRUE(z[1].first.empty());
  // ambiguous elements: every combination, each its own sequence
  auto both = many1(alt(char_(U'a').map([](Char) { return 1; }), char_(U'a').map([](Char) { return 2; })))
                  .before(eof())
                  .parse(U"aa");
  ASSERT_EQ(both.size(), 4u);
  EXPECT_EQ(both[0].first, (std::vector<int>{1, 1}));
  EXPECT_EQ(both[1].first, (std::vector<int>{1, 2}));
  EXPECT_EQ(both[3].first, (std::vector<int>{2, 2}));
  // exactly n, and until a terminator
  EXPECT_EQ(count(3, get()).parse(U"abcd").at(0).first, (std::vector<Char>{U'a', U'b', U'c'}));
  EXPECT_EQ(manyTill(get(), char_(U'.')).parse(U"xy.z").at(0).first, (std::vector<Char>{U'x', U'y'}));
}

// The fuzzer's input (after its selector byte) and its relatives: no reading, never a throw.
TEST(HostileRead, ReadingNeverRaisesOnItsInput) {
  for (const char32_t* s : {U"3 % 0", U"(3 % 0)", U"-3 % 0", U"0 % 0", U" 3%0 "}) {
    SCOPED_TRACE(toUtf8(s));
    EXPECT_FALSE(readMaybe<Rational>(s));
    EXPECT_TRUE(reads<Rational>(s).empty());
    EXPECT_TRUE(readEither<Rational>(s).isLeft());
  }
  EXPECT_FALSE(readMaybe<std::vector<Rational>>(U"[1 % 2,3 % 0]"));
  EXPECT_EQ(readMaybe<Rational>(U"3 % 6"), Rational(1, 2));
  EXPECT_EQ(readEither<Rational>(U"1 % 0").leftValue(), ascii(texts::noParse));
  // a negative natural is no reading either
  EXPECT_FALSE(readMaybe<Natural>(U"-3"));
  EXPECT_FALSE(readMaybe<Natural>(U"(-3)"));
  EXPECT_EQ(readMaybe<Natural>(U"3"), Natural(3));
  // huge numerals and exponents give values or no reading, without raising
  EXPECT_FALSE(readMaybe<Rational>(U"1e999999999999999999999"));
  EXPECT_NO_THROW(readMaybe<double>(U"1e999999999999999999999"));
  EXPECT_NO_THROW(readMaybe<Int>(U"99999999999999999999999999999"));
  EXPECT_NO_THROW(readMaybe<Fixed<12>>(U"1e5"));
}

// Parentheses nest up to their limit on a thread whose stack is far smaller than the
// levels would take in one run (each level is a few recursive calls); past the limit there
// is no reading.
String inParentheses(std::size_t levels, const String& v) { return String(levels, U'(') + v + String(levels, U')'); }

struct DeepReadings {
  std::optional<Int> atLimit, pastLimit;
  std::optional<std::vector<Int>> inList;
};

void* readDeepParentheses(void* p) {
  auto& r = *static_cast<DeepReadings*>(p);
  r.atLimit = readMaybe<Int>(inParentheses(1000, U"42"));
  r.pastLimit = readMaybe<Int>(inParentheses(1001, U"42"));
  r.inList = readMaybe<std::vector<Int>>(U"[" + inParentheses(1000, U"-7") + U"," + inParentheses(999, U"8") + U"]");
  return nullptr;
}

TEST(HostileRead, DeepParenthesesReadOnASmallStack) {
  DeepReadings r;
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, std::size_t(512) << 10), 0);
  pthread_t t;
  ASSERT_EQ(pthread_create(&t, &attr, readDeepParentheses, &r), 0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(r.atLimit, Int(42));
  EXPECT_FALSE(r.pastLimit);
  EXPECT_EQ(r.inList, (std::vector<Int>{-7, 8}));
}

// Parentheses before a value whose readers each take parentheses (pairs of pairs) can be
// split between the readers in a number of ways that grows as a power of their count: 300
// opening parentheses before a pair of pairs of pairs took minutes. A value in parentheses
// now has a work budget and gives no reading past it; values within it read as before, and
// an expected lexeme that cannot match is refused without lexing a long one in full.
TEST(HostileRead, ParenthesesSplitBetweenNestedReadersStayWithinABudget) {
  using P1 = std::pair<Int, Int>;
  using P3 = std::pair<std::pair<P1, Int>, Int>;
  EXPECT_FALSE(readMaybe<P3>(String(300, U'(')));
  String spaced;  // the white space before each lexeme is work too (this took 11 s)
  for (int i = 0; i < 300; ++i) spaced += U"(" + String(1000, U' ');
  EXPECT_FALSE(readMaybe<P3>(spaced));
  EXPECT_FALSE(readMaybe<P1>(String(1000, U'(') + String(100000, U'7')));
  EXPECT_EQ(readMaybe<P3>(U"((( ((1,2),3) ,4)))"), (P3{{{1, 2}, 3}, 4}));
  EXPECT_EQ(readMaybe<P1>(inParentheses(300, U"1,2")), (P1{1, 2}));
  std::vector<P3> many(500, P3{{{1, 2}, 3}, 4});
  String text = U"[";
  for (std::size_t i = 0; i < many.size(); ++i) text += (i == 0 ? U"" : U",") + inParentheses(3, U"((1,2),3),4");
  EXPECT_EQ(readMaybe<std::vector<P3>>(text + U"]"), many);
}

// Hexadecimal and octal numerals are packed into bytes: a million digits read at once (they
// were accumulated digit by digit, in time quadratic in the length: about 50 s).
TEST(HostileRead, LongHexadecimalAndOctalNumeralsReadExactly) {
  struct Case {
    const char32_t* prefix;
    char32_t lead;    // the first digit
    char32_t digit;   // every further digit
    std::size_t count;  // further digits
    Integer expected;
  };
  const std::size_t million = 1000000;
  const Case cases[] = {
      {U"0x", U'f', U'f', million - 1, shiftL(Integer(1), Int(4 * million)) - Integer(1)},
      {U"0X", U'F', U'F', 3, Integer(0xffff)},
      {U"0o", U'7', U'7', million - 1, shiftL(Integer(1), Int(3 * million)) - Integer(1)},
      {U"0o", U'1', U'0', million, shiftL(Integer(1), Int(3 * million))},
      {U"0x", U'1', U'0', million, shiftL(Integer(1), Int(4 * million))},
      {U"0o", U'5', U'3', 5, Integer(0533333)},
      {U"0x", U'a', U'7', 20, Integer(0xa7777) * shiftL(Integer(1), 64) + Integer(std::uint64_t(0x7777777777777777))},
      {U"0x", U'0', U'0', 40, Integer(0)},
  };
  for (const Case& c : cases) {
    String text = c.prefix;
    text += c.lead;
    text.append(c.count, c.digit);
    SCOPED_TRACE(toUtf8(text.substr(0, 40)));
    std::optional<Integer> v = readMaybe<Integer>(text);
    ASSERT_TRUE(v);
    EXPECT_TRUE(*v == c.expected);
    EXPECT_TRUE(readMaybe<Integer>(U"-" + text) == -c.expected);
    EXPECT_TRUE(readMaybe<Natural>(text) == Natural(c.expected));
    if (c.count < 8) {
      EXPECT_TRUE(Integer(*readMaybe<Int>(text)) == c.expected);
    }
  }
}

TEST(DeepValues, DeepTreePrintsWithoutRecursion) {
  const int depth = 10000;
  String s = show(chainTree(depth));
  EXPECT_TRUE(s.starts_with(U"Node {rootLabel = 0, subForest = [Node {rootLabel = 1, subForest = ["));
  String closing;
  for (int i = 0; i < depth; ++i) closing += U"]}";
  EXPECT_TRUE(s.ends_with(U"Node {rootLabel = 10000, subForest = []}" + closing));
  // the small forms are those of the record syntax
  EXPECT_EQ(show(Tree<Int>(1, {Tree<Int>(2), Tree<Int>(-3)})),
            U"Node {rootLabel = 1, subForest = [Node {rootLabel = 2, subForest = []},"
            U"Node {rootLabel = -3, subForest = []}]}");
  String at11;
  Show<Tree<Int>>::showsPrec(11, Tree<Int>(1), at11);
  EXPECT_EQ(at11, U"(Node {rootLabel = 1, subForest = []})");
}

TEST(DeepValues, OnDemandListsNestedTenThousandDeepAreWalked) {
  const int depth = 10000;
  // Appends nested to the left: every element is reached through the appends still above
  // it, so the first elements are the deepest forcings and a whole walk is quadratic.
  List<Int> appended = List<Int>::fromVector({0});
  for (int i = 1; i < depth; ++i) appended = appended.append(List<Int>::fromVector({Int(i)}));
  EXPECT_EQ(appended.take(3).toVector(), (std::vector<Int>{0, 1, 2}));
  List<Int> shorter = List<Int>::fromVector({0});
  for (int i = 1; i < 1000; ++i) shorter = shorter.append(List<Int>::fromVector({Int(i)}));
  std::vector<Int> all = shorter.toVector();
  ASSERT_EQ(all.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(all[std::size_t(i)], i);

  List<Int> mapped = List<Int>::fromVector({1, 2, 3});
  for (int i = 0; i < depth; ++i) mapped = mapped.map([](Int x) { return x + 1; });
  EXPECT_EQ(mapped.toVector(), (std::vector<Int>{depth + 1, depth + 2, depth + 3}));
}

// A chain of cells, each computed from the one before.
std::vector<Lazy<Int>> thunkChain(int n, const std::function<Int()>& first) {
  std::vector<Lazy<Int>> cells;
  cells.reserve(static_cast<std::size_t>(n));
  cells.push_back(Lazy<Int>::delay(first));
  for (int i = 1; i < n; ++i) {
    Lazy<Int> prev = cells.back();
    cells.push_back(Lazy<Int>::delay([prev] { return prev.force() + 1; }));
  }
  return cells;
}

TEST(DeepValues, LongThunkChainsForceOnFurtherStackSegments) {
  auto cells = thunkChain(20000, [] { return Int(0); });
  EXPECT_EQ(cells.back().force(), 19999);
  EXPECT_EQ(cells.front().force(), 0);
  cells.clear();

  // The deepest computation runs on the same thread, in the same masking state.
  const ThreadId me = myThreadId();
  std::optional<ThreadId> seenThread;
  std::optional<MaskingState> seenMask;
  auto masked = thunkChain(20000, [&] {
    seenThread = myThreadId();
    seenMask = getMaskingState();
    return Int(0);
  });
  EXPECT_EQ(mask_([&] { return masked.back().force(); }), 19999);
  EXPECT_EQ(seenThread, me);
  EXPECT_EQ(seenMask, MaskingState::MaskedInterruptible);
}

TEST(DeepValues, ExceptionsLeaveDeepChainsAsTheSameObject) {
  struct Marker : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  auto cells = thunkChain(20000, []() -> Int { throw Marker("bottom"); });
  const void* first = nullptr;
  try {
    cells.back().force();
    ADD_FAILURE() << "no exception";
  } catch (const Marker& m) {
    EXPECT_STREQ(m.what(), "bottom");
    first = &m;
  }
  // every cell of the chain keeps the one exception object
  bool caught = false;
  try {
    cells[10000].force();
  } catch (const Marker& m) {
    caught = true;
    EXPECT_EQ(static_cast<const void*>(&m), first);
  }
  EXPECT_TRUE(caught);
}

TEST(DeepValues, DeepChainsOnAStartedThreadAndInTheGuardDirectly) {
  Int result = 0;
  std::latch done(1);
  std::thread t([&] {
    auto cells = thunkChain(20000, [] { return Int(7); });
    result = cells.back().force();
    done.count_down();
  });
  done.wait();
  t.join();
  EXPECT_EQ(result, 7 + 19999);

  // plain recursion through the guard: far deeper than any thread's stack
  std::function<std::int64_t(std::int64_t)> depth = [&](std::int64_t n) -> std::int64_t {
    if (n == 0) return 0;
    std::int64_t r = 0;
    withStackRoom([&] { r = depth(n - 1) + 1; });
    return r;
  };
  EXPECT_EQ(depth(200000), 200000);
}

TypeRep nestedMaybe(int depth) {
  TypeRep maybe = typeRep<std::optional<Int>>();
  TypeRep con = std::get<0>(splitApp(maybe)).first;
  TypeRep t = typeRep<Int>();
  for (int i = 0; i < depth; ++i) t = mkTrApp(con, t);
  return t;
}

TEST(DeepValues, DeepTypeRepresentationsPrintAndFreeWithoutRecursion) {
  String s = showTypeRep(nestedMaybe(5000));
  EXPECT_EQ(s.size(), 5000 * std::string("Maybe (").size() + 3 - 1 + 4999);
  EXPECT_TRUE(s.starts_with(U"Maybe (Maybe (Maybe ("));
  EXPECT_TRUE(s.ends_with(U"Maybe Int" + String(4999, U')')));
  EXPECT_EQ(showTypeRep(typeRep<std::vector<std::pair<Int, bool>>>()), U"[(Int,Bool)]");
  { TypeRep deep = nestedMaybe(200000); }  // destroyed here
  // a shared part outlives the representation that was built on it
  TypeRep shared = nestedMaybe(1000);
  { TypeRep over = mkTrApp(std::get<0>(splitApp(typeRep<std::optional<Int>>())).first, shared); }
  EXPECT_EQ(showTypeRep(shared).size(), 1000 * std::string("Maybe (").size() + 3 - 1 + 999);
}

}  // namespace
