/*
 * Checks boxed arrays whose slots hold Lazy values: creation, reading, writing, freezing and
 * thawing, and the immutable builders. Elements come from two helpers, one already evaluated and
 * one that raises when forced, which separates storing an element from evaluating it. The freezing
 * test runs one chain of conversions over a few blocks and tells copies from shared blocks by
 * writing through one handle and reading through another, so its statements depend on their order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Primitive/Array.hpp>

using namespace platform;

namespace {

// Already evaluated, so forcing it runs no code.
Lazy<int> val(int x) { return Lazy<int>::ready(x); }
// Builds without raising; the error comes out at force().
Lazy<int> failing() {
  return Lazy<int>::delay([]() -> int { error(std::string_view("MArray: undefined array element")); });
}

TEST(BoxedArrays, CreationRecordsBoundsAndCountAndRefusesNegativeSizes) {
  auto a = STArray<int, int>::newSTArray({1, 10}, 10, val(0));
  EXPECT_EQ(a.bounds(), (std::pair<int, int>(1, 10)));
  EXPECT_EQ(a.numElements(), 10);
  // The bounds 3 to 2 describe an empty range, so there is no slot for the failing element.
  auto empty = STArray<int, int>::newSTArray({3, 2}, 0, failing());
  EXPECT_EQ(empty.numElements(), 0);
  try {
    STArray<int, int>::newSTArray({0, 0}, -1, val(0));
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Negative range size");
  }
  using IOA = IOArray<int, int>;
  EXPECT_THROW(IOA::newIOArray({0, 0}, -3, val(0)), ErrorCall);
}

TEST(BoxedArrays, SlotsHoldValuesUnevaluated) {
  auto a = STArray<int, int>::newSTArray({0, 2}, 3, failing());
  std::atomic<int> evaluated{0};
  // The counter is captured by reference and shows when the body runs: not at the write, only at
  // force().
  a.unsafeWrite(1, Lazy<int>::delay([&] {
    evaluated.fetch_add(1);
    return 42;
  }));
  a.unsafeWrite(2, failing());  // writing a failing value succeeds
  EXPECT_EQ(evaluated.load(), 0);
  EXPECT_EQ(a.unsafeRead(1).force(), 42);
  EXPECT_EQ(evaluated.load(), 1);
  const Lazy<int>& bad = a.unsafeRead(2);  // reading it succeeds too
  EXPECT_THROW(bad.force(), ErrorCall);  // it fails when evaluated
}

TEST(BoxedArrays, FreezeCopiesAndUnsafeFreezeShares) {
  auto m = STArray<int, int>::newSTArray({0, 1}, 2, val(1));
  // The copy has to be taken before the write below, or it would hold 7 as well.
  Array<int, int> copied = m.freeze();
  Array<int, int> shared = m.unsafeFreeze();
  m.unsafeWrite(0, val(7));
  EXPECT_EQ(copied.unsafeAt(0).force(), 1);
  EXPECT_EQ(shared.unsafeAt(0).force(), 7);

  STArray<int, int> thawed = shared.thaw();
  thawed.unsafeWrite(1, val(9));
  EXPECT_EQ(shared.unsafeAt(1).force(), 1);
  STArray<int, int> inPlace = shared.unsafeThaw();
  EXPECT_TRUE(inPlace == m);  // the same block
  EXPECT_FALSE(thawed == m);
  inPlace.unsafeWrite(1, val(5));
  EXPECT_EQ(shared.unsafeAt(1).force(), 5);
  // Copies share the elements themselves.
  EXPECT_TRUE(shared.thaw().unsafeRead(0).sameCell(shared.unsafeAt(0)));

  IOArray<int, int> io = IOArray<int, int>::thawIOArray(shared);
  io.unsafeWriteIOArray(0, val(3));
  // Still the 7 written through m, since thawIOArray copied the block.
  EXPECT_EQ(shared.unsafeAt(0).force(), 7);
  EXPECT_EQ(io.unsafeFreezeIOArray().unsafeAt(0).force(), 3);
  IOArray<int, int> same = IOArray<int, int>::unsafeThawIOArray(shared);
  same.unsafeWriteIOArray(0, val(4));
  EXPECT_EQ(shared.unsafeAt(0).force(), 4);
}

TEST(BoxedArrays, ImmutableBuildersWriteInListOrder) {
  // The numbers in the pairs are slot offsets from zero, not indices between 'a' and 'c'.
  std::vector<std::pair<Int, Lazy<int>>> pairs{{1, val(10)}, {1, val(20)}, {0, val(5)}};
  auto a = Array<char, int>::unsafeArray({'a', 'c'}, 3, pairs, failing());
  EXPECT_EQ(a.bounds(), (std::pair<char, char>('a', 'c')));
  EXPECT_EQ(a.unsafeAt(0).force(), 5);
  EXPECT_EQ(a.unsafeAt(1).force(), 20);  // the later pair wins
  EXPECT_THROW(a.unsafeAt(2).force(), ErrorCall);  // unnamed slots hold the placeholder

  std::vector<std::pair<Int, int>> adds{{2, 5}, {2, 7}};
  auto plus = [](int old, int v) { return old + v; };
  auto acc = Array<int, int>::unsafeAccumArray(plus, val(0), {0, 3}, 4, adds);
  // Both pairs name slot 2, so it goes from 0 to 5 and then to 12.
  EXPECT_EQ(acc.unsafeAt(2).force(), 12);
  EXPECT_EQ(acc.unsafeAt(0).force(), 0);
  auto again = acc.unsafeAccum(plus, std::vector<std::pair<Int, int>>{{0, 1}});
  EXPECT_EQ(again.unsafeAt(0).force(), 1);
  EXPECT_EQ(acc.unsafeAt(0).force(), 0);  // the argument is unchanged
  auto replaced = acc.unsafeReplace(std::vector<std::pair<Int, Lazy<int>>>{{3, val(-1)}});
  EXPECT_EQ(replaced.unsafeAt(3).force(), -1);
  EXPECT_EQ(acc.unsafeAt(3).force(), 0);
}

}  // namespace
