// The list-like instances: index order, laziness where it is kept, the non-empty folds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;

namespace {
using Pairs = std::vector<std::pair<Int, int>>;
// The expected pairs shared by the tests below: a container of 1, 2, 3 in which each element is
// its index plus one.
const Pairs abc{{0, 1}, {1, 2}, {2, 3}};

TEST(VectorInstance, EveryOperationVisitsPositionsFromZeroInOrder) {
  const std::vector<int> xs{1, 2, 3};
  EXPECT_EQ(ordix::imap([](Int i, int a) { return std::pair<Int, int>(i, a); }, xs), abc);
  EXPECT_EQ(ordix::itoList(xs), abc);
  EXPECT_EQ(rightPairs(xs), abc);
  auto left = ordix::ifoldl([](Int i, Pairs acc, int a) { acc.emplace_back(i, a); return acc; }, Pairs(), xs);
  EXPECT_EQ(left, abc);
  auto leftStrict = ordix::ifoldlPrime([](Int i, Pairs acc, int a) { acc.emplace_back(i, a); return acc; }, Pairs(), xs);
  EXPECT_EQ(leftStrict, abc);
  // A right fold meets the last element first, so each pair is put in front of the accumulator:
  // (2,3), then (1,2), then (0,1). Appending would give the reverse order.
  auto rightStrict = ordix::ifoldrPrime([](Int i, int a, Pairs acc) { acc.insert(acc.begin(), {i, a}); return acc; }, Pairs(), xs);
  EXPECT_EQ(rightStrict, abc);
  auto viaMap = ordix::ifoldMap([](Int i, int a) { return Pairs{{i, a}}; }, xs);
  EXPECT_EQ(viaMap, abc);
  EXPECT_EQ(ordix::ifoldMapPrime([](Int i, int a) { return Pairs{{i, a}}; }, xs), abc);
}

TEST(VectorInstance, TraversalRunsActionsInOrderAndEmptyIsPureWithoutCalls) {
  const std::vector<int> xs{7, 8, 9};
  auto r = ordix::itraverse([](Int i, int a) { return record(i, a * 2); }, xs);
  // record logs the index it is given, so the log shows the order in which the actions were
  // combined, apart from the doubled values in the second component.
  EXPECT_EQ(r.first, (Log{0, 1, 2}));
  EXPECT_EQ(r.second, (std::vector<int>{14, 16, 18}));
  int calls = 0;
  // With no element there is no action to run, so the result is pure of an empty vector: an
  // optional that holds a value, not nullopt. The counter proves that the function was not called
  // to find this out.
  auto e = ordix::itraverse<MaybeTag>([&](Int, int a) { ++calls; return std::optional<int>(a); }, std::vector<int>{});
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->empty());
  EXPECT_EQ(calls, 0);
}

TEST(VectorInstance, LongVectorsFoldInConstantStack) {
  // Over a million elements: a fold that took a stack frame for each one would risk running out of
  // stack.
  std::vector<Int> xs(1 << 20, 1);
  EXPECT_EQ(ordix::ifoldlPrime([](Int, Int acc, Int a) { return acc + a; }, Int{0}, xs), Int{1} << 20);
  // The step adds indices and ignores elements, so the sum is n(n-1)/2 with n = 2^20, written as
  // 2^19 * (2^20 - 1).
  EXPECT_EQ(ordix::ifoldr([](Int i, Int, Int acc) { return acc + i; }, Int{0}, xs), (Int{1} << 19) * ((Int{1} << 20) - 1));
  EXPECT_EQ(ordix::ifoldMap([](Int, Int a) { return monoid::Sum<Int>{a}; }, xs).getSum, Int{1} << 20);
}

TEST(OnDemandList, MappingAnEndlessListIsOnDemand) {
  auto naturals = List<int>::iterate([](int n) { return n + 1; }, 100);
  // The source 100, 101, 102, ... has no end, so imap has to return before visiting it all. The
  // first three results are 0*1000+100, 1*1000+101 and 2*1000+102.
  auto mapped = ordix::imap([](Int i, int a) { return i * 1000 + a; }, naturals);
  EXPECT_EQ(mapped.take(3).toVector(), (std::vector<Int>{100, 1101, 2102}));
}

TEST(OnDemandList, LazyRightFoldAndSearchesStopOnEndlessLists) {
  // None of the calls below could return on this list if they went through all of it; each has to
  // stop at the element that decides its answer.
  auto ones = List<int>::repeat(1);
  Int seen = -1;
  Int r = ordix::ifoldrLazy(
      [&](Int i, int, auto rest) -> Int {
        seen = i;
        // The rest of the fold is handed over as a callable. Not calling it at index 3 ends the
        // fold with 42, and seen staying at 3 shows that no later step ran.
        return i == 3 ? Int{42} : rest();
      },
      Int{0}, ones);
  EXPECT_EQ(r, 42);
  EXPECT_EQ(seen, 3);
  auto hit = ordix::ifind([](Int i, int) { return i == 5; }, ones);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->first, 5);
  // The answers are settled at index 11, the first above 10, and at index 10 in the next check,
  // the first not below 10.
  EXPECT_TRUE(ordix::iany([](Int i, int) { return i > 10; }, ones));
  EXPECT_FALSE(ordix::iall([](Int i, int) { return i < 10; }, ones));
}

TEST(OnDemandList, FiniteFoldsAndTraversal) {
  auto xs = List<int>::fromVector({1, 2, 3});
  EXPECT_EQ(ordix::itoList(xs), abc);
  EXPECT_EQ(ordix::ifoldlPrime([](Int i, Pairs acc, int a) { acc.emplace_back(i, a); return acc; }, Pairs(), xs), abc);
  auto r = ordix::itraverse([](Int i, int a) { return record(i, a); }, xs);
  EXPECT_EQ(r.first, (Log{0, 1, 2}));
  EXPECT_EQ(r.second.toVector(), (std::vector<int>{1, 2, 3}));
  // An empty list gives back the initial value, and the step is not called.
  EXPECT_EQ(ordix::ifoldl([](Int i, Int z, int) { return z * 10 + i; }, Int{0}, List<int>()), 0);
}

// A deferred accumulator: the strict folds force every step's result, and the list loop of
// the strict left fold forces the initial value too (also with no elements); the strict
// right fold and the plain left fold hand the initial value on unevaluated.
TEST(OnDemandList, StrictFoldsForceDeferredAccumulators) {
  using L = Lazy<Int>;
  // This value throws only when it is forced, so whether a fold throws tells whether it evaluated
  // its accumulator.
  const L failing = L::delay([]() -> Int { throw std::runtime_error("accumulator"); });
  const L zero = L::ready(0);
  const List<int> none;
  const List<int> xs = List<int>::fromVector({1, 2, 3});
  // These two hand the accumulator on untouched. They serve the rows without elements, where they
  // are not called and only the treatment of the initial value counts.
  auto keepLeft = [](Int, L acc, int) { return acc; };
  auto keepRight = [](Int, int, L acc) { return acc; };
  // The failure is made at the middle element, so one more step follows in either direction: index
  // 2 for the left fold, index 0 for the right. That step passes it on unforced.
  auto failAt1Left = [&](Int i, L acc, int) { return i == 1 ? failing : acc; };
  auto failAt1Right = [&](Int i, int, L acc) { return i == 1 ? failing : acc; };
  struct Case {
    const char* name;
    // Wrapping each fold in a function delays it until the loop below, where the expectation can
    // catch what it throws.
    std::function<L()> fold;
    bool fails;
  };
  const Case cases[] = {
      {"ifoldl, no elements", [&] { return ordix::ifoldl(keepLeft, failing, none); }, false},
      {"ifoldl', no elements", [&] { return ordix::ifoldlPrime(keepLeft, failing, none); }, true},
      {"ifoldr', no elements", [&] { return ordix::ifoldrPrime(keepRight, failing, none); }, false},
      {"ifoldl' on a vector, no elements", [&] { return ordix::ifoldlPrime(keepLeft, failing, std::vector<int>{}); }, true},
      {"ifoldl, a step's result", [&] { return ordix::ifoldl(failAt1Left, zero, xs); }, false},
      {"ifoldl', a step's result", [&] { return ordix::ifoldlPrime(failAt1Left, zero, xs); }, true},
      {"ifoldr', a step's result", [&] { return ordix::ifoldrPrime(failAt1Right, zero, xs); }, true},
  };
  for (const Case& c : cases) {
    if (c.fails) {
      EXPECT_THROW(c.fold(), std::runtime_error) << c.name;
    } else {
      // The returned accumulator is deliberately not forced: a plain fold may hand back the
      // failing value itself and still pass.
      EXPECT_NO_THROW(c.fold()) << c.name;
    }
  }
  // Both folds reach the same number: 0*10+1+0 = 1, then 1*10+2+1 = 13, then 13*10+3+2 = 135.
  // Strictness changes when a step is evaluated, not its result.
  auto sum = [](Int i, L acc, int a) { return L::ready(acc.force() * 10 + a + i); };
  EXPECT_EQ(ordix::ifoldlPrime(sum, zero, xs).force(), ordix::ifoldl(sum, zero, xs).force());
}

// Which strict left folds evaluate a failing initial value before their first step: only
// the list loop (vectors, lists) and the map and array loops do. Every other strict fold,
// and every strict right fold, passes it to the first step unevaluated, so a step that
// ignores its accumulator succeeds.
TEST(StrictFolds, TheInitialValueIsForcedOnlyByTheLoopsThatStartWithIt) {
  using L = Lazy<Int>;
  const L failing = L::delay([]() -> Int { throw std::runtime_error("initial value"); });
  struct Case {
    const char* name;
    std::function<L()> left, right;
    // Whether the strict left fold is expected to throw. The right fold needs no such field, as it
    // is expected to succeed in each row.
    bool leftForces;
  };
  // Builds both strict folds for one container. The steps ignore the accumulator and return a
  // ready 7, so an exception can come only from forcing the initial value. The container and the
  // failing value are captured by copy, because the closures are run after this call has returned.
  auto foldsOf = [&](auto t) {
    using T = decltype(t);
    using I = ordix::IndexOf<tagOf<T>>;
    using A = elemOf<T>;
    auto left = [t, failing] { return ordix::ifoldlPrime([](const I&, L, const A&) { return L::ready(7); }, failing, t); };
    auto right = [t, failing] { return ordix::ifoldrPrime([](const I&, const A&, L) { return L::ready(7); }, failing, t); };
    return std::pair<std::function<L()>, std::function<L()>>(left, right);
  };
  // Taking the container by its own type lets one table hold rows of different containers; the
  // types disappear into the std::function members.
  auto row = [&](const char* name, auto t, bool leftForces) {
    auto [l, r] = foldsOf(t);
    return Case{name, l, r, leftForces};
  };
  const Case cases[] = {
      row("vector", std::vector<int>{1, 2}, true),
      row("list", List<int>::fromVector({1, 2}), true),
      row("map", std::map<Int, int>{{3, 1}, {-1, 2}}, true),
      row("non-empty list", NonEmpty<int>(1, {2}), false),
      row("one-element non-empty list", NonEmpty<int>(1), false),
      row("zip list", ZipList<int>{{1, 2}, std::nullopt}, false),
      row("sequence", Seq<int>().cons(2).cons(1), false),
      row("optional value", std::optional<int>(3), false),
      row("empty optional value", std::optional<int>(), false),
      row("reversed vector", Reverse<VectorTag, int>{{1, 2}}, false),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.leftForces) {
      EXPECT_THROW(c.left(), std::runtime_error);
    } else {
      EXPECT_NO_THROW((void)c.left());
    }
    EXPECT_NO_THROW((void)c.right());
  }
  // Where the container has elements the ignoring step's result comes back, forced.
  EXPECT_EQ(ordix::ifoldlPrime([](Int, L, int) { return L::ready(7); }, failing, NonEmpty<int>(1, {2})).force(), 7);
  L r = ordix::ifoldrPrime([](Int, int, L) { return L::ready(7); }, failing, std::vector<int>{1});
  EXPECT_TRUE(r.isEvaluated());
  EXPECT_EQ(r.force(), 7);
  // With no element the strict right fold returns the initial value as it was given.
  EXPECT_FALSE(ordix::ifoldrPrime([](Int, int, L) { return L::ready(7); }, failing, std::vector<int>{}).isEvaluated());
}

// The constructor takes the head apart from the tail, so the tail's elements have to be numbered
// from 1, not from 0.
TEST(NonEmptyInstance, HeadIsZeroAndTailFollows) {
  NonEmpty<int> xs(1, {2, 3});
  EXPECT_EQ(ordix::imap([](Int i, int a) { return std::pair<Int, int>(i, a); }, xs).toVector(), abc);
  EXPECT_EQ(ordix::itoList(xs), abc);
  EXPECT_EQ(ordix::ifoldl([](Int i, Pairs acc, int a) { acc.emplace_back(i, a); return acc; }, Pairs(), xs), abc);
  EXPECT_EQ(ordix::ifoldlPrime([](Int i, Pairs acc, int a) { acc.emplace_back(i, a); return acc; }, Pairs(), xs), abc);
  EXPECT_EQ(ordix::ifoldMapPrime([](Int i, int a) { return Pairs{{i, a}}; }, xs), abc);
  auto r = ordix::itraverse([](Int i, int a) { return record(i, a + 1); }, xs);
  EXPECT_EQ(r.first, (Log{0, 1, 2}));
  EXPECT_EQ(r.second.toVector(), (std::vector<int>{2, 3, 4}));
}

TEST(NonEmptyInstance, NonEmptyFoldsNestAsSpecified) {
  NonEmpty<std::string> xs("a", {"b", "c"});
  // There is no initial value in these folds: label turns one element into the first accumulator.
  // That is the last element for the right folds ("c2") and the head for the left folds ("a0").
  auto label = [](Int i, const std::string& s) { return s + std::to_string(i); };
  // The parentheses make the nesting visible in the result, which plain concatenation would hide.
  auto stepR = [](Int i, const std::string& s, std::string acc) { return "(" + s + std::to_string(i) + " " + acc + ")"; };
  auto stepL = [](Int i, std::string acc, const std::string& s) { return "(" + acc + " " + s + std::to_string(i) + ")"; };
  EXPECT_EQ(ordix::ifoldMap1(label, xs), "a0b1c2");
  EXPECT_EQ(ordix::ifoldMap1Prime(label, xs), "a0b1c2");
  EXPECT_EQ(ordix::ifoldrMap1(label, stepR, xs), "(a0 (b1 c2))");
  EXPECT_EQ(ordix::ifoldrMap1Prime(label, stepR, xs), "(a0 (b1 c2))");
  EXPECT_EQ(ordix::ifoldlMap1(label, stepL, xs), "((a0 b1) c2)");
  EXPECT_EQ(ordix::ifoldlMap1Prime(label, stepL, xs), "((a0 b1) c2)");
}

TEST(NonEmptyInstance, OneElementCallsOnlyFirst) {
  NonEmpty<int> one(5);
  // Both step functions count into this one variable, so a single check at the end covers all four
  // folds.
  int steps = 0;
  auto first = [](Int i, int a) { return std::pair<Int, int>(i, a); };
  auto stepR = [&](Int, int, std::pair<Int, int> acc) { ++steps; return acc; };
  auto stepL = [&](Int, std::pair<Int, int> acc, int) { ++steps; return acc; };
  EXPECT_EQ(ordix::ifoldrMap1(first, stepR, one), (std::pair<Int, int>(0, 5)));
  EXPECT_EQ(ordix::ifoldlMap1(first, stepL, one), (std::pair<Int, int>(0, 5)));
  EXPECT_EQ(ordix::ifoldrMap1Prime(first, stepR, one), (std::pair<Int, int>(0, 5)));
  EXPECT_EQ(ordix::ifoldlMap1Prime(first, stepL, one), (std::pair<Int, int>(0, 5)));
  EXPECT_EQ(steps, 0);
}

// A deferred accumulator in the non-empty folds: the strict ones force the first element's
// value and every step's result where it is made, so a step that ignores a failing
// accumulator still fails; the plain ones hand it on unevaluated.
TEST(NonEmptyInstance, StrictNonEmptyFoldsForceEveryAccumulator) {
  using L = Lazy<Int>;
  // As a failing first value or step result, this shows where a fold forces what it was given.
  const L failing = L::delay([]() -> Int { throw std::runtime_error("accumulator"); });
  NonEmpty<int> xs(1, {2, 3});
  auto failFirst = [&](Int, int) { return failing; };
  auto valueFirst = [](Int, int a) { return L::ready(a); };
  // Each step drops its accumulator and returns its own index, so the result names the last step
  // made: index 0 for a right fold over three elements, index 2 for a left fold.
  auto ignoreR = [](Int i, int, L) { return L::ready(i); };
  auto ignoreL = [](Int i, L, int) { return L::ready(i); };
  // The failure arises at index 1, and the lambdas further down wrap this so that the step after
  // it ignores the accumulator. Only a fold that forces each result at once can then throw.
  auto failAt1R = [&](Int i, int, L acc) { return i == 1 ? failing : acc; };
  auto failAt1L = [&](Int i, L acc, int) { return i == 1 ? failing : acc; };
  EXPECT_EQ(ordix::ifoldrMap1(failFirst, ignoreR, xs).force(), 0);
  EXPECT_EQ(ordix::ifoldlMap1(failFirst, ignoreL, xs).force(), 2);
  EXPECT_THROW(ordix::ifoldrMap1Prime(failFirst, ignoreR, xs), std::runtime_error);
  EXPECT_THROW(ordix::ifoldlMap1Prime(failFirst, ignoreL, xs), std::runtime_error);
  // A failing step result is met even though the next step ignores it.
  EXPECT_THROW(ordix::ifoldrMap1Prime(valueFirst, [&](Int i, int a, L acc) { return i == 0 ? L::ready(a) : failAt1R(i, a, acc); }, xs),
               std::runtime_error);
  // Index 1 produces the failing value and index 2 would replace it with a ready one, so the
  // exception has to come between those two steps.
  EXPECT_THROW(ordix::ifoldlMap1Prime(valueFirst, [&](Int i, L acc, int a) { return i == 2 ? L::ready(a) : failAt1L(i, acc, a); }, xs),
               std::runtime_error);
  // With nothing failing, the strict folds give the same results as the plain ones above.
  EXPECT_EQ(ordix::ifoldlMap1Prime(valueFirst, ignoreL, xs).force(), 2);
  EXPECT_EQ(ordix::ifoldrMap1Prime(valueFirst, ignoreR, xs).force(), 0);
}

TEST(ZipListInstance, TraversalWrapsAndEndlessListsAreSearchedNotRebuilt) {
  ZipList<int> z{{1, 2, 3}, std::nullopt};
  auto r = ordix::itraverse([](Int i, int a) { return record(i, a); }, z);
  EXPECT_EQ(r.first, (Log{0, 1, 2}));
  // Equality covers the repeated value too, so the rebuilt list also has to be finite.
  EXPECT_EQ(r.second, z);
  EXPECT_EQ(ordix::itoList(z), abc);
  // pure stores no prefix, only the repeated 9, so the element at position 4 comes from the
  // repetition.
  auto endless = Applicative<ZipListTag>::pure(9);
  auto hit = ordix::ifind([](Int i, int) { return i == 4; }, endless);
  ASSERT_TRUE(hit);
  EXPECT_EQ(*hit, (std::pair<Int, int>(4, 9)));
  // An endless ZipList can only repeat one value after its prefix, while the indices differ at
  // each position, so the mapped list has no representation and the call throws.
  EXPECT_THROW(ordix::imap([](Int i, int) { return i; }, endless), ErrorCall);
}

TEST(SeqInstance, ElementAddedLastAtTheFrontHasIndexZero) {
  // Each cons puts its element in front, so the last one added, 1, comes first and the order is 1,
  // 2, 3.
  auto s = Seq<int>().cons(3).cons(2).cons(1);
  EXPECT_EQ(ordix::itoList(s), abc);
  EXPECT_EQ(ordix::ifoldl([](Int i, Pairs acc, int a) { acc.emplace_back(i, a); return acc; }, Pairs(), s), abc);
  // Index plus element: 0+1, 1+2 and 2+3.
  EXPECT_EQ(ordix::imap([](Int i, int a) { return i + a; }, s).toVector(), (std::vector<Int>{1, 3, 5}));
  auto r = ordix::itraverse([](Int i, int a) { return record(i, a); }, s);
  EXPECT_EQ(r.first, (Log{0, 1, 2}));
}

TEST(ListLoops, OffsetsNumberFromTheGivenStart) {
  const std::vector<int> xs{4, 5};
  EXPECT_EQ(ordix::ifoldrListOff(10, [](Int i, int a, Pairs acc) { acc.insert(acc.begin(), {i, a}); return acc; }, Pairs(), xs),
            (Pairs{{10, 4}, {11, 5}}));
  // The accumulator collects the indices as digits: 0*10+3 = 3, then 3*10+4 = 34. Numbering from 0
  // would give 1.
  EXPECT_EQ(ordix::ifoldlPrimeListOff(3, [](Int i, Int acc, int) { return acc * 10 + i; }, Int{0}, xs), 34);
  EXPECT_EQ(ordix::ifoldMapListOff(1, [](Int i, int) { return Log{i}; }, xs), (Log{1, 2}));
  // The applicative is named explicitly here, and the log shows that the effects carry the shifted
  // indices 7 and 8.
  EXPECT_EQ(ordix::itraverseListOff<Rec>(7, [](Int i, int a) { return record(i, a); }, xs).first, (Log{7, 8}));
}
}  // namespace
