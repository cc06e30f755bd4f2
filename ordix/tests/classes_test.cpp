// The class defaults and the helper types, over small containers of the test's own that
// give only the operations a default rests on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support.hpp"

using namespace platform;
using namespace ordix_test;
using ordix::Int;

// A container with only the platform's classes: every index-aware operation is a default.
template <class A>
struct Bag {
  std::vector<A> items;
  // Needed so that a whole traversal result can be compared with EXPECT_EQ; the comparison goes
  // through the vector, so order counts.
  friend bool operator==(const Bag&, const Bag&) = default;
};
// The tag stands for the container without its element type, and apply turns it back into a
// concrete Bag<A>. TagOf below is the way back from the container to the tag, and the two must
// agree.
struct BagTag {
  template <class A>
  using apply = Bag<A>;
};
// A container whose index-aware foldable gives ifoldMap alone.
template <class A>
struct Row {
  std::vector<A> items;
};
struct RowTag {
  template <class A>
  using apply = Row<A>;
};
// Containers whose index-aware foldable gives ifoldMap and one fold: the right fold, or
// the strict left fold.
template <class A>
struct Stack {
  // Same layout as Row; a separate type is needed because each tag can have only one instance, and
  // the instances are what differ.
  std::vector<A> items;
};
struct StackTag {
  template <class A>
  using apply = Stack<A>;
};
template <class A>
struct Queue {
  std::vector<A> items;
};
struct QueueTag {
  template <class A>
  using apply = Queue<A>;
};
// Non-empty containers giving only ifoldMap1, or only ifoldrMap1.
template <class A>
struct Ne1 {
  NonEmpty<A> items;
};
struct Ne1Tag {
  template <class A>
  using apply = Ne1<A>;
};
template <class A>
struct Ne2 {
  NonEmpty<A> items;
};
struct Ne2Tag {
  template <class A>
  using apply = Ne2<A>;
};

namespace platform {
// Gives generic code the tag and element type of a Bag value. It sits in namespace platform
// because a specialisation must be declared in a scope that encloses its primary template.
template <class A>
struct TagOf<Bag<A>> {
  using type = BagTag;
  using elem = A;
};
template <class A>
struct TagOf<Row<A>> {
  using type = RowTag;
  using elem = A;
};
template <class A>
struct TagOf<Stack<A>> {
  using type = StackTag;
  using elem = A;
};
template <class A>
struct TagOf<Queue<A>> {
  using type = QueueTag;
  using elem = A;
};
template <class A>
struct TagOf<Ne1<A>> {
  using type = Ne1Tag;
  using elem = A;
};
template <class A>
struct TagOf<Ne2<A>> {
  using type = Ne2Tag;
  using elem = A;
};
template <>
struct Functor<BagTag> : FunctorBase<BagTag, Functor<BagTag>> {
  // The work is left to the vector instance and the result rewrapped, so order and length are
  // those of items.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Bag<A>& b) {
    return Bag<ResultOf<Fn&, const A&>>{Functor<VectorTag>::fmap(f, b.items)};
  }
};
template <>
struct Foldable<BagTag> : FoldableBase<BagTag, Foldable<BagTag>> {
  // The right fold is the one fold written here; other folds of a Bag come from the base.
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Bag<A>& b) {
    return Foldable<VectorTag>::foldr(f, std::move(z), b.items);
  }
};
template <>
struct Traversable<BagTag> : TraversableBase<BagTag, Traversable<BagTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Bag<A>& b) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    // The vector is traversed first, giving a vector inside G, and fmap then puts it back into a
    // Bag. The outer fmap adds no effect, so effects occur in the order of the vector traversal.
    return Functor<G>::fmap([](const std::vector<B>& v) { return Bag<B>{v}; }, Traversable<VectorTag>::traverse<G>(f, b.items));
  }
};
}  // namespace platform

namespace ordix {
// The empty body is the point of the test type: anything the tests call on a Bag has to come from
// the base. Adding an operation here would stop the tests from reaching the default.
template <>
struct FunctorWithIndex<BagTag> : FunctorWithIndexBase<BagTag, Int, FunctorWithIndex<BagTag>> {};
template <>
struct FoldableWithIndex<BagTag> : FoldableWithIndexBase<BagTag, Int, FoldableWithIndex<BagTag>> {};
template <>
struct TraversableWithIndex<BagTag> : TraversableWithIndexBase<BagTag, Int, TraversableWithIndex<BagTag>> {};

template <>
struct FoldableWithIndex<RowTag> : FoldableWithIndexBase<RowTag, Int, FoldableWithIndex<RowTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const Row<A>& r) {
    // 0 is the index given to the first element; the helper counts up from it.
    return ifoldMapListOff(0, f, r.items);
  }
};

template <>
struct FoldableWithIndex<StackTag> : FoldableWithIndexBase<StackTag, Int, FoldableWithIndex<StackTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const Stack<A>& s) {
    return ifoldMapListOff(0, f, s.items);
  }
  // Giving this fold besides ifoldMap lets the tests see that the remaining folds still agree when
  // a right fold is available.
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const Stack<A>& s) {
    return ifoldrListOff(0, f, std::move(z), s.items);
  }
};
template <>
struct FoldableWithIndex<QueueTag> : FoldableWithIndexBase<QueueTag, Int, FoldableWithIndex<QueueTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const Queue<A>& q) {
    return ifoldMapListOff(0, f, q.items);
  }
  // The counterpart of Stack: the strict left fold is given, and the right folds are left to the
  // base.
  template <class Fn, class B, class A>
  static B ifoldlPrime(Fn&& f, B z, const Queue<A>& q) {
    return ifoldlPrimeListOff(0, f, std::move(z), q.items);
  }
};

template <>
struct Foldable1WithIndex<Ne1Tag> : Foldable1WithIndexBase<Ne1Tag, Int, Foldable1WithIndex<Ne1Tag>> {
  // Borrowed from NonEmpty, so indices start where that instance starts them. The right and left
  // folds of Ne1 must be derived from this one operation.
  template <class Fn, class A>
  static auto ifoldMap1(Fn&& f, const Ne1<A>& n) {
    return Foldable1WithIndex<NonEmptyTag>::ifoldMap1(f, n.items);
  }
};
template <>
struct Foldable1WithIndex<Ne2Tag> : Foldable1WithIndexBase<Ne2Tag, Int, Foldable1WithIndex<Ne2Tag>> {
  // first handles the last element and step the ones before it, so no starting value is needed.
  // For Ne2 the mapping fold has to be derived from this.
  template <class First, class Step, class A>
  static auto ifoldrMap1(First&& first, Step&& step, const Ne2<A>& n) {
    return Foldable1WithIndex<NonEmptyTag>::ifoldrMap1(first, step, n.items);
  }
};
}  // namespace ordix

namespace {
using Pairs = std::vector<std::pair<Int, char>>;

TEST(Defaults, TraversalNumbersTheElementsOfTraverse) {
  Bag<char> b{{'a', 'b', 'c'}};
  // c + 1 is an int, and without the cast the result would be a Bag of int that could not be
  // compared with the expected Bag of char.
  auto r = ordix::itraverse([](Int i, char c) { return record(i, static_cast<char>(c + 1)); }, b);
  EXPECT_EQ(r.first, (Log{0, 1, 2}));
  EXPECT_EQ(r.second, (Bag<char>{{'b', 'c', 'd'}}));
  int calls = 0;
  // An empty Bag must succeed without a call: a present optional that holds an empty Bag, not an
  // empty optional. The applicative is named explicitly here.
  auto e = ordix::itraverse<MaybeTag>([&](Int, char c) { ++calls; return std::optional<char>(c); }, Bag<char>{});
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->items.empty());
  EXPECT_EQ(calls, 0);
}

TEST(Defaults, MapAndFoldsGoThroughTheTraversal) {
  Bag<char> b{{'a', 'b', 'c'}};
  const Pairs abc{{0, 'a'}, {1, 'b'}, {2, 'c'}};
  EXPECT_EQ(ordix::imap([](Int i, char c) { return std::pair<Int, char>(i, c); }, b).items, abc);
  EXPECT_EQ(ordix::ifoldMap([](Int i, char c) { return Pairs{{i, c}}; }, b), abc);
  EXPECT_EQ(ordix::itoList(b), abc);
  // The Default functions are called by name with the tag, so they are checked directly and not
  // just through imap and ifoldMap.
  EXPECT_EQ(ordix::imapDefault<BagTag>([](Int i, char) { return i; }, b).items, (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(ordix::ifoldMapDefault<BagTag>([](Int i, char) { return Log{i}; }, b), (Log{0, 1, 2}));
}

TEST(Defaults, EveryFoldOverIfoldMapAgrees) {
  Row<char> r{{'a', 'b', 'c'}};
  const Pairs abc{{0, 'a'}, {1, 'b'}, {2, 'c'}};
  // Right steps insert at the front and left steps append, so each direction rebuilds the
  // container's order. The right fold builds [c], then [b, c], then [a, b, c].
  auto consR = [](Int i, char c, Pairs acc) { acc.insert(acc.begin(), {i, c}); return acc; };
  auto snocL = [](Int i, Pairs acc, char c) { acc.emplace_back(i, c); return acc; };
  EXPECT_EQ(ordix::ifoldr(consR, Pairs(), r), abc);
  EXPECT_EQ(ordix::ifoldrPrime(consR, Pairs(), r), abc);
  EXPECT_EQ(ordix::ifoldl(snocL, Pairs(), r), abc);
  EXPECT_EQ(ordix::ifoldlPrime(snocL, Pairs(), r), abc);
  EXPECT_EQ(ordix::ifoldMapPrime([](Int i, char c) { return Pairs{{i, c}}; }, r), abc);
  // An empty container must give mempty, here a vector without entries.
  EXPECT_EQ(ordix::ifoldMapPrime([](Int i, char c) { return Pairs{{i, c}}; }, Row<char>{}), Pairs());
  std::string order;
  // rest is a callable that continues the fold. Index 0 calls it; index 1 returns 0 without
  // calling it, so index 2 is never written to order.
  ordix::ifoldrLazy([&](Int i, char, auto rest) { order += std::to_string(i); return i == 1 ? 0 : rest(); }, 0, r);
  EXPECT_EQ(order, "01");  // stops where the step leaves its rest unused
}

// Each default over the one fold an instance gives: results, visiting order, early stops.
template <class T>
void expectFoldsAgree(const T& t) {
  const Pairs abc{{0, 'a'}, {1, 'b'}, {2, 'c'}};
  // Shared by the steps below through reference capture, so it has to be emptied before each fold.
  Pairs calls;
  auto consR = [&](Int i, char c, Pairs acc) { calls.emplace_back(i, c); acc.insert(acc.begin(), {i, c}); return acc; };
  auto snocL = [&](Int i, Pairs acc, char c) { calls.emplace_back(i, c); acc.emplace_back(i, c); return acc; };
  // The results alone cannot show a wrong direction, since both steps rebuild abc. The recorded
  // calls can: right folds must call on c first, left folds on a first.
  const Pairs cba(abc.rbegin(), abc.rend());
  const struct {
    const char* name;
    std::function<Pairs()> run;
    Pairs calls;
  } folds[] = {
      {"ifoldr", [&] { return ordix::ifoldr(consR, Pairs(), t); }, cba},
      {"ifoldrPrime", [&] { return ordix::ifoldrPrime(consR, Pairs(), t); }, cba},
      {"ifoldl", [&] { return ordix::ifoldl(snocL, Pairs(), t); }, abc},
      {"ifoldlPrime", [&] { return ordix::ifoldlPrime(snocL, Pairs(), t); }, abc},
      {"ifoldMapPrime", [&] { return ordix::ifoldMapPrime([&](Int i, char c) { calls.emplace_back(i, c); return Pairs{{i, c}}; }, t); }, abc},
  };
  for (const auto& fold : folds) {
    SCOPED_TRACE(fold.name);
    // Clearing must come before run, and the check of calls after it, or entries of the previous
    // fold would be counted.
    calls.clear();
    EXPECT_EQ(fold.run(), abc);
    EXPECT_EQ(calls, fold.calls);
  }
  Pairs walked;
  // The visitor asks to go on only at index 0. Index 1 is still recorded, because the answer is
  // read after the visit, and index 2 is not reached.
  ordix::iwalk(t, [&](Int i, char c) { walked.emplace_back(i, c); return i < 1; });
  EXPECT_EQ(walked, (Pairs{{0, 'a'}, {1, 'b'}}));
  std::string order;
  ordix::ifoldrLazy([&](Int i, char, auto rest) { order += std::to_string(i); return i == 1 ? 0 : rest(); }, 0, t);
  EXPECT_EQ(order, "01");
  EXPECT_EQ(ordix::itoList(t), abc);
}

TEST(Defaults, EveryFoldOverTheOneGivenFoldAgrees) {
  {
    // Each trace lasts until its block closes, so a failure names only the container it came from.
    SCOPED_TRACE("right fold given");
    expectFoldsAgree(Stack<char>{{'a', 'b', 'c'}});
  }
  {
    SCOPED_TRACE("strict left fold given");
    expectFoldsAgree(Queue<char>{{'a', 'b', 'c'}});
  }
  // On empty containers the step must not run, and the starting value 0 comes back. Each line uses
  // the direction that its container does not give itself.
  EXPECT_EQ(ordix::ifoldl([](Int, Int acc, char) { return acc + 1; }, Int{0}, Stack<char>{}), 0);
  EXPECT_EQ(ordix::ifoldr([](Int, char, Int acc) { return acc + 1; }, Int{0}, Queue<char>{}), 0);
}

TEST(Defaults, LongContainersFoldThroughTheDefaultsWithoutRecursion) {
  // Parentheses choose the constructor taking a count and a value: 262144 ones. Braces would make
  // a vector of two elements.
  Row<Int> r{std::vector<Int>(1 << 18, 1)};
  // The indices 0 to n - 1 add up to n(n - 1) / 2; with n = 262144 that is 131072 * 262143 =
  // 34359607296. This exceeds 32 bits, so the factors are built from Int and not from int.
  EXPECT_EQ(ordix::ifoldr([](Int i, Int, Int acc) { return acc + i; }, Int{0}, r), (Int{1} << 17) * ((Int{1} << 18) - 1));
  EXPECT_EQ(ordix::ifoldlPrime([](Int, Int acc, Int a) { return acc + a; }, Int{0}, r), Int{1} << 18);
  // 4096 elements of value 2 add up to 8192, which is 1 << 13.
  Bag<Int> b{std::vector<Int>(1 << 12, 2)};
  EXPECT_EQ(ordix::ifoldl([](Int, Int acc, Int a) { return acc + a; }, Int{0}, b), Int{1} << 13);
}

TEST(Defaults, NonEmptyFoldsFromEitherSide) {
  auto label = [](Int i, const std::string& s) { return s + std::to_string(i); };
  // The brackets record the nesting. The right fold labels the last element, c2, then wraps b1 and
  // a0 around it; the left fold labels a0 and wraps b1 and c2.
  auto stepR = [](Int i, const std::string& s, std::string acc) { return "(" + s + std::to_string(i) + " " + acc + ")"; };
  auto stepL = [](Int i, std::string acc, const std::string& s) { return "(" + acc + " " + s + std::to_string(i) + ")"; };
  Ne1<std::string> a{NonEmpty<std::string>("a", {"b", "c"})};
  Ne2<std::string> b{NonEmpty<std::string>("a", {"b", "c"})};
  EXPECT_EQ(ordix::ifoldMap1(label, a), "a0b1c2");
  EXPECT_EQ(ordix::ifoldMap1(label, b), "a0b1c2");
  EXPECT_EQ(ordix::ifoldMap1Prime(label, a), "a0b1c2");
  EXPECT_EQ(ordix::ifoldrMap1(label, stepR, a), "(a0 (b1 c2))");
  EXPECT_EQ(ordix::ifoldrMap1Prime(label, stepR, b), "(a0 (b1 c2))");
  EXPECT_EQ(ordix::ifoldlMap1(label, stepL, a), "((a0 b1) c2)");
  EXPECT_EQ(ordix::ifoldlMap1Prime(label, stepL, b), "((a0 b1) c2)");
  Ne1<std::string> one{NonEmpty<std::string>("z")};
  // With one element only label may run, so a step that throws proves it is not called. The return
  // type is spelled out because a body that only throws would be deduced as void.
  auto noStep = [](Int, const std::string&, std::string) -> std::string { throw std::logic_error("step"); };
  auto noStepL = [](Int, std::string, const std::string&) -> std::string { throw std::logic_error("step"); };
  EXPECT_EQ(ordix::ifoldrMap1(label, noStep, one), "z0");
  EXPECT_EQ(ordix::ifoldlMap1(label, noStepL, one), "z0");
}

TEST(HelperTypes, TraversedAndSequencedPlaceholdersStopOnlyWhenUsed) {
  using T = ordix::Traversed<IdentityTag, int>;
  // Making the empty value must not raise; the placeholder inside raises only once forced.
  auto empty = Monoid<T>::mempty();
  try {
    (void)empty.getTraversed.runIdentity.force();
    // Reached only if force returned normally. FAIL records the failure and leaves the test.
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Traversed: value used");
  }
  T other{Identity<Lazy<int>>{Lazy<int>::ready(5)}};
  // The right operand's value wins and the placeholder on the left is not forced, otherwise this
  // line would raise the same error.
  EXPECT_EQ(Semigroup<T>::sappend(empty, other).getTraversed.runIdentity.force(), 5);
  using S = ordix::Sequenced<MaybeTag, int>;
  auto none = Monoid<S>::mempty();
  // The empty value is a present optional whose content is the placeholder, so it may be
  // dereferenced below.
  ASSERT_TRUE(none.getSequenced);
  try {
    (void)none.getSequenced->force();
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Sequenced: value used");
  }
  S some{std::optional<Lazy<int>>(Lazy<int>::ready(3))};
  EXPECT_EQ(Semigroup<S>::sappend(none, some).getSequenced->force(), 3);
  // Zero repetitions are refused with an error and do not yield mempty.
  EXPECT_THROW(Semigroup<T>::stimes(0, other), ErrorCall);
}

TEST(HelperTypes, FromMaybeFeedsTheRightResultToTheLeft) {
  using F = ordix::FromMaybe<std::string>;
  F g{[](const Maybe<std::string>& x) { return x ? "g(" + *x + ")" : std::string("g()"); }};
  F h{[](const Maybe<std::string>& x) { return x ? "h(" + *x + ")" : std::string("h()"); }};
  // h gets the outer input, here nothing, and gives h(); g then gets that as a present value. In
  // the reverse order the result would be h(g()).
  EXPECT_EQ(Semigroup<F>::sappend(g, h).appFromMaybe(std::nullopt), "g(h())");
  EXPECT_EQ(Semigroup<F>::sconcat(NonEmpty<F>(g, {h, g})).appFromMaybe(std::nullopt), "g(h(g()))");
  EXPECT_THROW(Semigroup<F>::stimes(-1, g), ErrorCall);
}

TEST(HelperTypes, IndexingThreadsTheCounterLeftToRight) {
  using G = IdentityTag;
  // Each run returns the counter as its value and the counter plus one as the next state, which
  // makes the order of two runs visible.
  auto tick = ordix::Indexing<G, Int>{[](Int n) { return std::pair<Int, Identity<Int>>(n + 1, Identity<Int>{n}); }};
  auto both = Applicative<ordix::IndexingTag<G>>::liftA2([](Int a, Int b) { return a * 10 + b; }, tick, tick);
  // Starting at 3, the first run yields 3 and leaves 4, the second yields 4 and leaves 5. The
  // value is 3 * 10 + 4 = 34; running right to left would give 43.
  auto [exit, value] = both.runIndexing(3);
  EXPECT_EQ(exit, 5);
  EXPECT_EQ(value.runIdentity, 34);
  // pure must pass the counter through untouched, so 7 comes out as 7.
  auto still = Applicative<ordix::IndexingTag<G>>::pure(Int{9}).runIndexing(7);
  EXPECT_EQ(still.first, 7);
}

TEST(HelperTypes, SmallHelpers) {
  EXPECT_FALSE(ordix::SNothing<int>().isJust());
  EXPECT_EQ(*ordix::SJust(4).value, 4);
  EXPECT_EQ(ordix::skip(12), Unit{});
  // Subtraction shows the argument order: 9 - 4 is 5, swapped it would be -5.
  EXPECT_EQ(ordix::uncurryPrime([](int a, int b) { return a - b; }, std::pair<int, int>(9, 4)), 5);
  EXPECT_EQ(ordix::coerceAfter<Identity<int>>([](int x) { return x + 1; })(1).runIdentity, 2);
  // The function multiplies, and Sum merely wraps the result: 12, where adding would give 7.
  EXPECT_EQ(ordix::coerceAfter2<monoid::Sum<int>>([](int x, int y) { return x * y; })(3, 4).getSum, 12);
}

// Checked at compile time. A vector may be empty, so it must not count as a non-empty foldable.
static_assert(ordix::FunctorWithIndexInstance<VectorTag> && ordix::TraversableWithIndexInstance<MapTag<int>> &&
              ordix::Foldable1WithIndexInstance<NonEmptyTag> && !ordix::Foldable1WithIndexInstance<VectorTag>);
static_assert(std::is_same_v<ordix::IndexOf<TreeTag>, std::vector<Int>> && std::is_same_v<ordix::IndexOf<MaybeTag>, Unit> &&
              std::is_same_v<ordix::IndexOf<ProxyTag>, Void>);
// Checks the links from a class to the one it builds on, from traversable to functor to the
// platform's plain functor.
static_assert(std::is_same_v<ordix::TraversableWithIndex<VectorTag>::FunctorWithIndexClass, ordix::FunctorWithIndex<VectorTag>> &&
              std::is_same_v<ordix::FunctorWithIndex<VectorTag>::FunctorClass, Functor<VectorTag>> &&
              std::is_same_v<ordix::Foldable1WithIndex<NonEmptyTag>::FoldableWithIndexClass, ordix::FoldableWithIndex<NonEmptyTag>>);
}  // namespace
