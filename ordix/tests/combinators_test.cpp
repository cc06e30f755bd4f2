// Functor combinators and transformer wrappers: how indices combine, which part comes
// first, and which wrapper reverses the order.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;

// A container whose index-aware foldable gives ifoldMap and folds that fail when called: a
// wrapper's folds must reach it through ifoldMap alone.
template <class A>
struct MapOnly {
  std::vector<A> items;
};
struct MapOnlyTag {
  template <class A>
  using apply = MapOnly<A>;
};
namespace platform {
template <class A>
struct TagOf<MapOnly<A>> {
  using type = MapOnlyTag;
  using elem = A;
};
}  // namespace platform
namespace ordix {
template <>
struct FoldableWithIndex<MapOnlyTag> : FoldableWithIndexBase<MapOnlyTag, Int, FoldableWithIndex<MapOnlyTag>> {
  // noreturn lets the folds below have a body without a return statement although they declare a
  // result type.
  [[noreturn]] static void called() { throw std::logic_error("a wrapped fold other than ifoldMap was called"); }
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const MapOnly<A>& m) {
    return ifoldMapListOff(0, f, m.items);
  }
  // The result type is stated because the body returns nothing that auto could be deduced from.
  // ifoldMap must be declared above this line for the decltype to find it.
  template <class Fn, class A>
  static auto ifoldMapPrime(Fn&& f, const MapOnly<A>& m) -> decltype(ifoldMap(f, m)) { called(); }
  template <class Fn, class B, class A>
  static B ifoldr(Fn&&, B, const MapOnly<A>&) { called(); }
  template <class Fn, class B, class A>
  static B ifoldl(Fn&&, B, const MapOnly<A>&) { called(); }
  template <class Fn, class B, class A>
  static B ifoldrPrime(Fn&&, B, const MapOnly<A>&) { called(); }
  template <class Fn, class B, class A>
  static B ifoldlPrime(Fn&&, B, const MapOnly<A>&) { called(); }
};
}  // namespace ordix

namespace {
using V = VectorTag;
using IJ = std::pair<Int, Int>;
using LR = Either<Int, Int>;

// Turns a side and position into short text, for example Left 0 into L0 and Right 1 into R1.
std::string showLR(const LR& e) { return (e.isLeft() ? "L" : "R") + std::to_string(e.isLeft() ? e.leftValue() : e.rightValue()); }

// visitsOf calls showIndex for whatever index type its container has, and overload resolution
// picks the format. A container with another index type needs an overload here.
std::string showIndex(Int i) { return std::to_string(i); }
std::string showIndex(const IJ& ij) { return std::to_string(ij.first) + "." + std::to_string(ij.second); }
std::string showIndex(const LR& e) { return showLR(e); }

// What every fold does through one container, each visit written as index and element in
// the order the step was called.
using Words = std::vector<std::string>;
// The Words fields hold calls in the order made, not results in container order, so a fold in the
// wrong direction shows up directly. The two counters tell how often a failing step was entered.
struct Visits {
  Words right, rightStrict, left, leftStrict, mapped, walked, lazy;
  int rightCallsToFailure = 0, leftCallsToFailure = 0;
};
// Needs at least two elements: with fewer the failing step would never throw and both EXPECT_THROW
// checks would fail.
template <class TA>
Visits visitsOf(const TA& t) {
  using I = ordix::IndexOf<tagOf<TA>>;
  using A = elemOf<TA>;
  auto word = [](const I& i, const A& a) { return showIndex(i) + a; };
  // Appends like the left step, although it serves a right fold. The list therefore comes out in
  // call order, last element first.
  auto onRight = [&](const I& i, const A& a, Words acc) { acc.push_back(word(i, a)); return acc; };
  auto onLeft = [&](const I& i, Words acc, const A& a) { acc.push_back(word(i, a)); return acc; };
  Visits v;
  v.right = ordix::ifoldr(onRight, Words(), t);
  v.rightStrict = ordix::ifoldrPrime(onRight, Words(), t);
  v.left = ordix::ifoldl(onLeft, Words(), t);
  v.leftStrict = ordix::ifoldlPrime(onLeft, Words(), t);
  v.mapped = ordix::ifoldMap([&](const I& i, const A& a) { return Words{word(i, a)}; }, t);
  // The word is stored before the size is tested, so the visit ends with two words recorded.
  ordix::iwalk(t, [&](const I& i, const A& a) { v.walked.push_back(word(i, a)); return v.walked.size() < 2; });
  // rest is called after the first word and left alone after the second, so the result is 0 and
  // the third element is not visited.
  ordix::ifoldrLazy([&](const I& i, const A& a, auto rest) { v.lazy.push_back(word(i, a)); return v.lazy.size() < 2 ? rest() : 0; },
                    0, t);
  // A step that fails on its second call raises there, the fold going no further.
  auto failSecond = [](int& calls) {
    if (++calls == 2) throw std::runtime_error("step failed");
  };
  // The accumulator is a plain int because only the number of calls matters here.
  EXPECT_THROW(ordix::ifoldrPrime([&](const I&, const A&, int acc) { failSecond(v.rightCallsToFailure); return acc; }, 0, t),
               std::runtime_error);
  EXPECT_THROW(ordix::ifoldl([&](const I&, int acc, const A&) { failSecond(v.leftCallsToFailure); return acc; }, 0, t),
               std::runtime_error);
  return v;
}

TEST(CombinatorFolds, EveryFoldVisitsInTheCombinedOrderWithTheCombinedIndices) {
  struct Row {
    const char* name;
    std::function<Visits()> run;
    Words order;  // the visiting order: left folds call in it, right folds against it
  };
  // Indices keep naming the original place even where the order is turned round. In the Compose
  // row the empty middle list still uses up outer index 1, so c is 2.0. Reversing a whole Compose
  // gives 1.0, 0.1, 0.0, while reversing only the inner lists gives 0.1, 0.0, 1.0.
  const Row rows[] = {
      {"Reverse", [] { return visitsOf(Reverse<V, char>{{'a', 'b', 'c'}}); }, {"2c", "1b", "0a"}},
      {"Backwards", [] { return visitsOf(Backwards<V, char>{{'a', 'b', 'c'}}); }, {"0a", "1b", "2c"}},
      {"Compose", [] { return visitsOf(Compose<V, V, char>{{{'a', 'b'}, {}, {'c'}}}); }, {"0.0a", "0.1b", "2.0c"}},
      {"Product", [] { return visitsOf(functor::Product<V, V, char>{{'a'}, {'b', 'c'}}); }, {"L0a", "R0b", "R1c"}},
      {"Sum InL", [] { return visitsOf(functor::InL<V, V, char>({'x', 'y', 'z'})); }, {"L0x", "L1y", "L2z"}},
      {"Sum InR", [] { return visitsOf(functor::InR<V, V, char>({'x', 'y', 'z'})); }, {"R0x", "R1y", "R2z"}},
      {"Reverse of Compose", [] { return visitsOf(Reverse<ComposeTag<V, V>, char>{{{{'a', 'b'}, {'c'}}}}); }, {"1.0c", "0.1b", "0.0a"}},
      {"Compose of Reverse", [] { return visitsOf(Compose<V, ReverseTag<V>, char>{{{{'a', 'b'}}, {{'c'}}}}); }, {"0.1b", "0.0a", "1.0c"}},
      // Over a container whose folds other than ifoldMap fail: the wrappers reach it through
      // its ifoldMap alone.
      {"Reverse of MapOnly", [] { return visitsOf(Reverse<MapOnlyTag, char>{{{'a', 'b', 'c'}}}); }, {"2c", "1b", "0a"}},
      {"Backwards of MapOnly", [] { return visitsOf(Backwards<MapOnlyTag, char>{{{'a', 'b', 'c'}}}); }, {"0a", "1b", "2c"}},
      {"Compose of MapOnly",
       [] { return visitsOf(Compose<V, MapOnlyTag, char>{{MapOnly<char>{{'a', 'b'}}, MapOnly<char>{{'c'}}}}); },
       {"0.0a", "0.1b", "1.0c"}},
      {"Product of MapOnly",
       [] { return visitsOf(functor::Product<MapOnlyTag, MapOnlyTag, char>{MapOnly<char>{{'a'}}, MapOnly<char>{{'b', 'c'}}}); },
       {"L0a", "R0b", "R1c"}},
      {"Sum of MapOnly", [] { return visitsOf(functor::InR<V, MapOnlyTag, char>(MapOnly<char>{{'x', 'y', 'z'}})); }, {"R0x", "R1y", "R2z"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The container is built and folded only here, inside the trace, so a failure in visitsOf is
    // also reported with the row's name.
    const Visits v = row.run();
    // Right folds call their step on the last visited element first, so one expected list serves
    // both directions.
    const Words backwards(row.order.rbegin(), row.order.rend());
    EXPECT_EQ(v.left, row.order);
    EXPECT_EQ(v.leftStrict, row.order);
    EXPECT_EQ(v.right, backwards);
    EXPECT_EQ(v.rightStrict, backwards);
    EXPECT_EQ(v.mapped, row.order);
    // Taking two words from the start requires every row to list at least two; these rows have
    // three each.
    EXPECT_EQ(v.walked, Words(row.order.begin(), row.order.begin() + 2));
    EXPECT_EQ(v.lazy, Words(row.order.begin(), row.order.begin() + 2));
    EXPECT_EQ(v.rightCallsToFailure, 2);
    EXPECT_EQ(v.leftCallsToFailure, 2);
  }
}

TEST(ComposeInstance, OuterIndexThenInnerIndex) {
  Compose<V, V, char> c{{{'a', 'b'}, {'c'}}};
  // The pair is the outer position followed by the inner one, and inner positions start again at 0
  // in each inner list: c is (1, 0), not (1, 2).
  EXPECT_EQ(rightPairs(c), (std::vector<std::pair<IJ, char>>{{{0, 0}, 'a'}, {{0, 1}, 'b'}, {{1, 0}, 'c'}}));
  auto mapped = ordix::imap([](const IJ& ij, char) { return ij; }, c);
  EXPECT_EQ(mapped.getCompose, (std::vector<std::vector<IJ>>{{{0, 0}, {0, 1}}, {{1, 0}}}));
  // Logs outer * 10 + inner, so the entries 0, 1, 10 show both parts of the index and the order of
  // effects.
  auto r = ordix::itraverse([](const IJ& ij, char ch) { return record(ij.first * 10 + ij.second, ch); }, c);
  EXPECT_EQ(r.first, (Log{0, 1, 10}));
  int calls = 0;
  // An empty outer vector must give a present result without any call, since nothing could have
  // failed.
  auto empty = ordix::itraverse<MaybeTag>([&](const IJ&, char ch) { ++calls; return std::optional<char>(ch); },
                                          Compose<V, V, char>{{}});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->getCompose.empty());
  EXPECT_EQ(calls, 0);
}

TEST(ComposeInstance, OnDemandInnerListKeepsTheSharedFunction) {
  // The inner list 0, 1, 2 and so on has no end, so any step that builds it completely would not
  // finish.
  Compose<V, ListTag, int> c{{List<int>::iterate([](int n) { return n + 1; }, 0)}};
  // The function passed to imap is a temporary inside an inner lambda that has returned before any
  // element is read. The mapped list must therefore keep the function itself, or reading it below
  // would use a dead object.
  auto mapped = [&] { return ordix::imap([](const IJ& ij, int a) { return ij.second * 10 + a; }, c); }();
  // Position * 10 + element gives 0 + 0, 10 + 1 and 20 + 2. Only three elements are demanded.
  EXPECT_EQ(mapped.getCompose[0].take(3).toVector(), (std::vector<Int>{0, 11, 22}));
  std::vector<IJ> walked;  // the visit stops inside the endless inner list
  // Elements 0 and 1 ask to go on and 2 asks to stop, but 2 has been recorded by then, hence three
  // entries.
  ordix::iwalk(c, [&](const IJ& ij, int a) { walked.push_back(ij); return a < 2; });
  EXPECT_EQ(walked, (std::vector<IJ>{{0, 0}, {0, 1}, {0, 2}}));
}

TEST(SumInstance, LeftUnderInLRightUnderInR) {
  auto l = functor::InL<V, V, char>({'x', 'y'});
  auto r = functor::InR<V, V, char>({'z'});
  std::vector<std::string> seen;
  // Positions count from 0 on whichever side is held; the side is shown only by the Left or Right
  // around the index.
  for (const auto& [i, a] : ordix::itoList(l)) seen.push_back(showLR(i) + a);
  for (const auto& [i, a] : ordix::itoList(r)) seen.push_back(showLR(i) + a);
  EXPECT_EQ(seen, (std::vector<std::string>{"L0x", "L1y", "R0z"}));
  auto m = ordix::imap([](const LR& i, char) { return showLR(i); }, r);
  EXPECT_EQ(m.inR(), (std::vector<std::string>{"R0"}));
  // Both elements log 0 because both indices are Left, and the result must stay on the side it
  // came from.
  auto t = ordix::itraverse([](const LR& i, char c) { return record(i.isLeft() ? 0 : 1, c); }, l);
  EXPECT_EQ(t.first, (Log{0, 0}));
  EXPECT_TRUE(t.second.isInL());
}

TEST(ProductInstance, FirstPartBeforeSecond) {
  functor::Product<V, V, char> p{{'a'}, {'b', 'c'}};
  // Both parts number their elements from 0, so L0 and R0 differ only in side.
  std::vector<std::string> seen;
  for (const auto& [i, a] : ordix::itoList(p)) seen.push_back(showLR(i) + a);
  EXPECT_EQ(seen, (std::vector<std::string>{"L0a", "R0b", "R1c"}));
  // The element is logged as its own character code, which makes the order of effects across the
  // two parts visible: first part, then second.
  auto t = ordix::itraverse([](const LR&, char c) { return record(c, c); }, p);
  EXPECT_EQ(t.first, (Log{'a', 'b', 'c'}));
  EXPECT_EQ(t.second.second, (std::vector<char>{'b', 'c'}));
  auto m = ordix::imap([](const LR& i, char) { return showLR(i); }, p);
  EXPECT_EQ(m.first, (std::vector<std::string>{"L0"}));
  EXPECT_EQ(m.second, (std::vector<std::string>{"R0", "R1"}));
}

TEST(ReverseInstance, FoldsAndEffectsFromTheLastElementKeepingPlaces) {
  Reverse<V, char> r{{'a', 'b', 'c'}};
  using P = std::vector<std::pair<Int, char>>;
  // The order is reversed but the pairs are not renumbered: c comes first and still carries 2.
  EXPECT_EQ(ordix::ifoldMap([](Int i, char c) { return P{{i, c}}; }, r), (P{{2, 'c'}, {1, 'b'}, {0, 'a'}}));
  EXPECT_EQ(ordix::itoList(r), (P{{2, 'c'}, {1, 'b'}, {0, 'a'}}));
  EXPECT_EQ(ordix::ifoldl([](Int i, Log acc, char) { acc.push_back(i); return acc; }, Log(), r), (Log{2, 1, 0}));
  EXPECT_EQ(ordix::ifoldlPrime([](Int i, Log acc, char) { acc.push_back(i); return acc; }, Log(), r), (Log{2, 1, 0}));
  // Subtracting 32 turns a lowercase ASCII letter into its capital, 97 into 65. The cast brings
  // the int result back to char.
  auto t = ordix::itraverse([](Int i, char c) { return record(i, static_cast<char>(c - 32)); }, r);
  // Effects run from the last element, giving 2, 1, 0, while the letters return to their own
  // places as A, B, C.
  EXPECT_EQ(t.first, (Log{2, 1, 0}));
  EXPECT_EQ(t.second.getReverse, (std::vector<char>{'A', 'B', 'C'}));
  EXPECT_EQ(ordix::imap([](Int i, char) { return i; }, r).getReverse, (std::vector<Int>{0, 1, 2}));
}

TEST(ReverseInstance, OptionalTraversalCallsEveryElementFirstToLast) {
  Reverse<V, char> r{{'a', 'b', 'c'}};
  Log calls;
  // calls records when the function is entered, which is separate from the order in which effects
  // are combined. With optional results the calls go from first to last.
  auto upper = [&](Int i, char c) { calls.push_back(i); return std::optional<char>(static_cast<char>(c - 32)); };
  auto all = ordix::itraverse(upper, r);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->getReverse, (std::vector<char>{'A', 'B', 'C'}));
  EXPECT_EQ(calls, (Log{0, 1, 2}));
  // The log is shared by the three traversals of this test and must be emptied before each reuse.
  calls.clear();
  // One missing value at index 1 makes the whole result empty, yet index 2 is still visited.
  auto failAt1 = [&](Int i, char c) { calls.push_back(i); return i == 1 ? std::optional<char>() : std::optional<char>(c); };
  EXPECT_FALSE(ordix::itraverse(failAt1, r));
  EXPECT_EQ(calls, (Log{0, 1, 2}));  // a missing value stops nothing: every element is still called
  calls.clear();
  // The same function succeeds on an empty container, because index 1 never occurs.
  EXPECT_TRUE(ordix::itraverse(failAt1, Reverse<V, char>{{}}));
  EXPECT_TRUE(calls.empty());
}

TEST(BackwardsInstance, KeepsTheWrappedOrder) {
  Backwards<V, char> b{{'a', 'b', 'c'}};
  auto t = ordix::itraverse([](Int i, char c) { return record(i, c); }, b);
  // The log has the same order as the plain vector: 0, 1, 2. Compare Reverse, whose log is 2, 1,
  // 0.
  EXPECT_EQ(t.first, (Log{0, 1, 2}));
  EXPECT_EQ(t.second.forwards, (std::vector<char>{'a', 'b', 'c'}));
  EXPECT_EQ(ordix::itoList(b).back(), (std::pair<Int, char>(2, 'c')));
  EXPECT_EQ(ordix::imap([](Int i, char) { return i; }, b).forwards, (std::vector<Int>{0, 1, 2}));
}

TEST(ReaderTInstance, EnvironmentValueThenInnerIndex) {
  // The environment v yields the vector v, v + 1, so the inner positions are 0 and 1.
  ReaderT<int, V, int> r{[](const int& v) { return std::vector<int>{v, v + 1}; }};
  int calls = 0;
  // calls is captured by reference and mapped keeps the function, so calls has to stay alive as
  // long as mapped is run.
  auto mapped = ordix::imap([&](const std::pair<int, Int>& vi, int a) { ++calls; return vi.first * 100 + vi.second * 10 + a; }, r);
  // Mapping only builds a new reader. The function cannot run before an environment is supplied.
  EXPECT_EQ(calls, 0);
  // For environment 3 the elements are 3 and 4: 300 + 0 + 3 = 303 and 300 + 10 + 4 = 314. The
  // second run, with 5, shows that the environment is not fixed by the first.
  EXPECT_EQ(mapped.runReaderT(3), (std::vector<Int>{303, 314}));
  EXPECT_EQ(mapped.runReaderT(5), (std::vector<Int>{505, 516}));
}

TEST(IdentityTInstance, TheWrappedIndicesAndOrder) {
  // The wrapped value is held behind a function without arguments, which is why the checks below
  // call runIdentityT with parentheses.
  IdentityT<V, char> m{[] { return std::vector<char>{'p', 'q'}; }};
  EXPECT_EQ(ordix::itoList(m), (std::vector<std::pair<Int, char>>{{0, 'p'}, {1, 'q'}}));
  EXPECT_EQ(ordix::imap([](Int i, char) { return i; }, m).runIdentityT(), (std::vector<Int>{0, 1}));
  auto t = ordix::itraverse([](Int i, char c) { return record(i, c); }, m);
  // The wrapper adds nothing to the index: it stays a plain position and not a pair.
  EXPECT_EQ(t.first, (Log{0, 1}));
  EXPECT_EQ(t.second.runIdentityT(), (std::vector<char>{'p', 'q'}));
}
}  // namespace
