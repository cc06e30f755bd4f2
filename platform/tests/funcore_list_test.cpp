// The class instances of the on-demand list: fold order, and folds that stop early on
// endless lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/List/Classes.hpp>
#include <platform/Data/SameObject.hpp>

using namespace platform;

namespace {

// The list has no end, so a test must cut it with take or use a search that stops; toVector on the
// whole of it would never finish.
List<Int> naturals() {
  return List<Int>::iterate([](const Int& n) { return n + 1; }, 0);
}

TEST(FuncoreList, SearchesStopOnEndlessLists) {
  int visited = 0;
  auto counted = naturals().map([&visited](const Int& n) {
    ++visited;
    return n;
  });
  EXPECT_TRUE(elem(Int{5}, counted));
  // The elements 0 to 5 are looked at and nothing after the match, which makes six calls of the
  // mapping function.
  EXPECT_EQ(visited, 6);
  EXPECT_TRUE(any([](Int n) { return n > 100; }, naturals()));
  // The first counterexample, 10, ends the search. A predicate true of every element would never
  // return here.
  EXPECT_FALSE(all([](Int n) { return n < 10; }, naturals()));
  // 7 * 7 = 49 is not enough; 8 * 8 = 64 is.
  EXPECT_EQ(*find([](Int n) { return n * n > 50; }, naturals()), 8);
  EXPECT_FALSE(null(naturals()));
  // The lazy right fold stops where its step does not ask for the rest.
  auto firstOver = foldrLazy([](Int n, auto rest) { return n > 3 ? n : rest(); }, Int{-1}, naturals());
  // The step calls rest() for 0 to 3 and returns 4 without calling it, so the starting value -1 is
  // never reached.
  EXPECT_EQ(firstOver, 4);
  // Building from endless lists stays on demand.
  auto evens = bind(naturals(), [](Int n) { return n % 2 == 0 ? pure<ListTag>(n) : List<Int>(); });
  // Odd numbers contribute empty lists, which are skipped until three elements have been found.
  EXPECT_EQ(evens.take(3).toVector(), (std::vector<Int>{0, 2, 4}));
  auto pairs = liftA2([](Int a, Int b) { return a * 10 + b; }, pure<ListTag>(Int{1}), naturals());
  EXPECT_EQ(pairs.take(2).toVector(), (std::vector<Int>{10, 11}));
  EXPECT_EQ(alt(List<Int>(), naturals()).take(1).toVector(), (std::vector<Int>{0}));
}

TEST(FuncoreList, FoldOrderOnFiniteLists) {
  auto xs = List<std::string>::fromVector({"a", "b", "c"});
  // The right fold leaves the seed at the end, the left fold below at the front.
  EXPECT_EQ(foldr([](const std::string& x, std::string acc) { return x + acc; }, std::string("."), xs), "abc.");
  EXPECT_EQ(foldl([](std::string acc, const std::string& x) { return acc + x; }, std::string("."), xs), ".abc");
  EXPECT_EQ(fold(xs), "abc");
  EXPECT_EQ(length(xs), 3u);
  std::vector<std::string> order;
  auto t = traverse(
      [&order](const std::string& s) {
        // Records the order of the calls, which the resulting list alone would not show.
        order.push_back(s);
        return std::optional<std::string>(s + s);
      },
      xs);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(t->toVector(), (std::vector<std::string>{"aa", "bb", "cc"}));
  EXPECT_TRUE(Eq<List<std::string>>::eq(sappend(xs.take(1), xs.drop(1)), xs));
  // With an equal prefix, the longer list is the greater.
  EXPECT_EQ(compare(xs, xs.take(2)), Ordering::GT);
  EXPECT_EQ(hash(xs), hash(std::vector<std::string>{"a", "b", "c"}));
}

TEST(FuncoreList, DeepEvaluationForcesCells) {
  int computed = 0;
  auto xs = List<Int>::fromVector({1, 2, 3}).map([&computed](const Int& n) {
    ++computed;
    return n;
  });
  // Mapping has run nothing yet; rnf then computes each of the three elements once.
  EXPECT_EQ(computed, 0);
  rnf(xs);
  EXPECT_EQ(computed, 3);
  auto cell = Lazy<int>::delay([&computed] { return ++computed; });
  EXPECT_FALSE(cell.isEvaluated());
  // force hands back its own argument by reference, not a copy, so the addresses match.
  EXPECT_EQ(&force(cell), &cell);
  EXPECT_TRUE(cell.isEvaluated());
  Lazy<int> shared = cell;
  auto other = Lazy<int>::delay([] { return 4; });
  // A copy shares the cell and counts as the same object, while a separately made cell does not.
  EXPECT_TRUE(sameObject(cell, shared));
  EXPECT_FALSE(sameObject(cell, other));
  int a = 1, b = 1;
  EXPECT_TRUE(sameObject(a, a));
  // Equal values in two variables are still two objects.
  EXPECT_FALSE(sameObject(a, b));
}

}  // namespace
