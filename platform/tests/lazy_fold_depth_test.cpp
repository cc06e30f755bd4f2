// Lazy right folds whose steps use the rest, composition chains, deep rose trees, prefixes
// and sequence append chains, at a million elements or levels (a hundred thousand under
// the address sanitizer): none recurses in plain C++, the lazy folds nest through the
// stack guard, and an endless fold ends with StackOverflow at the bound.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Exception/Async.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Data/List/Classes.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Data/Tree.hpp>
#include <platform/System/StackGuard.hpp>

#include "depth_support.hpp"

using namespace platform;

namespace {

using depth_test::BoundScope;
using depth_test::chainTree;
using depth_test::kDeep;
constexpr std::size_t MiB = std::size_t(1) << 20;

List<Int> naturals() {
  return List<Int>::iterate([](const Int& n) { return n + 1; }, 0);
}
std::vector<Int> upTo(Int n) {
  std::vector<Int> v;
  for (Int i = 0; i < n; ++i) v.push_back(i);
  return v;
}
// 0, 1, ..., n - 1, every cell already there.
List<Int> listUpTo(Int n) { return List<Int>::fromVector(upTo(n)); }
Int triangle(Int n) { return n * (n - 1) / 2; }

// The sum through a step that uses the rest: one level of nesting per element.
Int sumByRest(const List<Int>& xs) {
  return foldrLazy([](Int x, auto rest) { return x + rest(); }, Int(0), xs);
}

// Runs body on a thread with the given stack size and waits for it.
void onThreadWithStack(std::size_t bytes, const std::function<void()>& body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t t;
  auto entry = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&t, &attr, entry, const_cast<std::function<void()>*>(&body)), 0);
  pthread_attr_destroy(&attr);
  pthread_join(t, nullptr);
}

// Each case runs one operation at kDeep and checks its result (the stack bound is raised
// to 1 GiB, which the lazy folds need at a million levels).
TEST(DeepOperations, RunAtAMillionWithoutRecursion) {
  BoundScope bound(std::size_t(1) << 30);
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"foldrLazy whose step uses the rest", [&] { EXPECT_EQ(sumByRest(listUpTo(kDeep)), triangle(kDeep)); }},
      {"foldrLazy stopping after kDeep - 1 elements",
       [&] {
         EXPECT_EQ(foldrLazy([](Int x, auto rest) { return x == kDeep - 1 ? -1 : rest(); }, Int(0), naturals()), -1);
       }},
      {"foldMap into Endo, applied",
       [&] {
         const std::vector<Int> ns = upTo(kDeep);
         constexpr Int m = 1'000'003;
         Endo<Int> e = foldMap([](Int x) { return Endo<Int>{[x](Int a) { return (31 * a + x) % m; }}; }, ns);
         Int expected = 0;  // the last element's function applies first
         for (std::size_t i = ns.size(); i-- > 0;) expected = (31 * expected + ns[i]) % m;
         EXPECT_EQ(e.appEndo(0), expected);
       }},
      {"Endo chains nested either way, applied and dropped",
       [&] {
         Endo<Int> inc{[](Int a) { return a + 1; }};
         Endo<Int> left = mempty<Endo<Int>>(), right = mempty<Endo<Int>>();
         for (Int i = 0; i < kDeep; ++i) {
           left = sappend(left, inc);
           right = sappend(inc, right);
         }
         EXPECT_EQ(left(0), kDeep);
         EXPECT_EQ(right(5), kDeep + 5);
       }},
      {"traverse of a deep tree, optional",
       [&] {
         auto r = traverse([](Int x) { return std::optional<Int>(x + 1); }, chainTree(kDeep));
         ASSERT_TRUE(r);
         EXPECT_EQ(r->rootLabel, 1);
         EXPECT_EQ(sum(*r), triangle(kDeep + 2));
       }},
      {"traverse of a deep tree, IO",
       [&] {
         std::vector<Int> seen;
         auto io = traverse<IOTag>([&seen](Int x) { return IO<Int>([&seen, x] { seen.push_back(x); return -x; }); },
                                   chainTree(kDeep));
         EXPECT_TRUE(seen.empty());
         Tree<Int> r = io();
         ASSERT_EQ(seen.size(), static_cast<std::size_t>(kDeep + 1));
         EXPECT_EQ(seen[0], 0);
         EXPECT_EQ(seen.back(), kDeep);
         EXPECT_EQ(sum(r), -triangle(kDeep + 1));
       }},
      {"the last of inits",
       [&] {
         const List<Int> xs = listUpTo(kDeep);
         List<List<Int>> ps = inits(xs);
         List<Int> last;
         for (; !ps.null(); ps = ps.tail()) last = ps.head();
         // Walked with a cursor, so that the prefix's cells go as they are passed.
         Int n = 0, final = -1;
         for (List<Int> c = std::move(last); !c.null(); c = c.tail(), ++n) final = c.head();
         EXPECT_EQ(n, kDeep);
         EXPECT_EQ(final, kDeep - 1);
       }},
      {"Seq appended to at the back",
       [&] {
         Seq<Int> s;
         for (Int i = 0; i < kDeep; ++i) s = s.append(Seq<Int>::fromList({i}));
         EXPECT_EQ(s.length(), static_cast<std::size_t>(kDeep));
         EXPECT_EQ(s.index(static_cast<std::size_t>(kDeep - 1)), kDeep - 1);
       }},
      {"Seq appended to at the front",
       [&] {
         Seq<Int> s;
         for (Int i = 0; i < kDeep; ++i) s = Seq<Int>::fromList({i}).append(s);
         EXPECT_EQ(s.length(), static_cast<std::size_t>(kDeep));
         EXPECT_EQ(s.index(0), kDeep - 1);
         EXPECT_EQ(s.index(static_cast<std::size_t>(kDeep - 1)), 0);
       }},
      {"Seq grown by cons", [&] {
         Seq<std::string> s;
         for (Int i = 0; i < kDeep; ++i) s = s.cons(std::to_string(i % 10));
         EXPECT_EQ(s.length(), static_cast<std::size_t>(kDeep));
         EXPECT_EQ(s.index(0), std::to_string((kDeep - 1) % 10));
       }},
      {"a deep tree dropped", [&] { Tree<Int> t = chainTree(kDeep); }},
  };
  // Each on a thread of its own, which gives back the stack segments it used when it ends.
  for (const Case& c : cases) {
    onThreadWithStack(8 * MiB, [&c] {
      SCOPED_TRACE(c.name);
      c.run();
    });
  }
}

// At the default bound a million nested levels either fit or stop with StackOverflow; a
// hundred thousand always fit.
TEST(DeepOperations, LazyFoldAtTheDefaultBoundCompletesOrOverflows) {
  try {
    EXPECT_EQ(sumByRest(listUpTo(kDeep)), triangle(kDeep));
  } catch (const StackOverflow&) {
  }
  EXPECT_EQ(sumByRest(listUpTo(100'000)), triangle(100'000));
}

// Threads with small stacks (as the task library's are) nest the fold on further segments.
TEST(DeepOperations, LazyFoldOnASmallThreadStack) {
  BoundScope bound(std::size_t(1) << 30);
  for (std::size_t stack : {256 * std::size_t(1024), 8 * MiB}) {
    Int got = 0;
    onThreadWithStack(stack, [&] { got = sumByRest(listUpTo(kDeep)); });
    EXPECT_EQ(got, triangle(kDeep)) << "on a stack of " << stack << " bytes";
  }
}

// A fold over an endless list whose step always uses the rest never ends: it stops with
// StackOverflow at the bound, on the main thread and on a small one, and the thread can
// fold again afterwards.
TEST(DeepOperations, EndlessLazyFoldStopsWithStackOverflow) {
  BoundScope bound(16 * MiB);
  auto endless = [] {
    EXPECT_THROW(sumByRest(naturals()), StackOverflow);
    EXPECT_THROW(foldrLazy([](Int x, auto rest) { return x < 0 ? x : rest(); }, Int(0), List<Int>::repeat(1)),
                 StackOverflow);
    EXPECT_EQ(sumByRest(naturals().take(1000)), triangle(1000));
  };
  endless();
  onThreadWithStack(256 * 1024, endless);
}

// The applications and printed results of combinations stay those of function
// composition, whatever the nesting, and combinations stay values that share nothing that
// one of them may change.
TEST(EndoComposition, AppliesInnerFirstWhateverTheNesting) {
  auto digit = [](Int d) { return Endo<Int>{[d](Int a) { return 10 * a + d; }}; };
  const std::vector<Int> ds{1, 2, 3, 4};
  // foldMap: digit 1 after digit 2 after ...: 4 applies first.
  EXPECT_EQ(foldMap(digit, ds)(0), 4321);
  EXPECT_EQ(foldMapPrime(digit, ds)(0), 4321);
  EXPECT_EQ(mconcat(std::vector<Endo<Int>>{digit(1), digit(2), digit(3)})(0), 321);
  Endo<Int> a = sappend(digit(1), digit(2));
  Endo<Int> b = sappend(a, digit(3));  // (1 . 2) . 3
  Endo<Int> c = sappend(digit(0), a);  // 0 . (1 . 2)
  EXPECT_EQ(a(0), 21);
  EXPECT_EQ(b(0), 321);
  EXPECT_EQ(c(0), 210);
  EXPECT_EQ(sappend(b, c)(0), 210321);
  EXPECT_EQ(sappend(mempty<Endo<Int>>(), a)(7), 721);
  EXPECT_EQ(mempty<Endo<Int>>()(7), 7);
  EXPECT_EQ(stimes(3, a)(0), 212121);
  // An rvalue combination that grows one of its operands in place leaves the copies alone.
  Endo<Int> kept = sappend(digit(1), digit(2));
  Endo<Int> copy = kept;
  Endo<Int> grown = Semigroup<Endo<Int>>::sappend(digit(9), std::move(kept));
  EXPECT_EQ(grown(0), 219);
  EXPECT_EQ(copy(0), 21);
  Dual<Endo<Int>> d = sappend(Dual<Endo<Int>>{digit(1)}, Dual<Endo<Int>>{digit(2)});
  EXPECT_EQ(d.getDual(0), 12);
}

TEST(TreeTraversal, RunsNodesBeforeChildrenLeftToRight) {
  Tree<Int> t(1, {Tree<Int>(2, {Tree<Int>(3), Tree<Int>(4)}), Tree<Int>(5, {Tree<Int>(6)}), Tree<Int>(7)});
  std::vector<Int> order;
  auto io = traverse<IOTag>([&order](Int x) { return IO<Int>([&order, x] { order.push_back(x); return 10 * x; }); }, t);
  Tree<Int> r = io();
  EXPECT_EQ(order, (std::vector<Int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(Eq<Tree<Int>>::eq(r, fmap([](Int x) { return 10 * x; }, t)));
  // The optional traversal stops at the first absent label, in the same order.
  std::vector<Int> tried;
  auto none = traverse(
      [&tried](Int x) {
        tried.push_back(x);
        return x == 4 ? std::nullopt : std::optional<Int>(x);
      },
      t);
  EXPECT_FALSE(none);
  EXPECT_EQ(tried, (std::vector<Int>{1, 2, 3, 4}));
  // Every result of a many-valued traversal has the tree's shape.
  auto both = traverse<VectorTag>([](Int x) { return std::vector<Int>{x, -x}; }, Tree<Int>(1, {Tree<Int>(2)}));
  ASSERT_EQ(both.size(), 4u);
  EXPECT_TRUE(Eq<Tree<Int>>::eq(both[3], Tree<Int>(-1, {Tree<Int>(-2)})));
}

// Sequences that share a store keep their own elements when another grows it.
TEST(SequenceGrowth, VersionsSharingAStoreStayApart) {
  const Seq<Int> base = Seq<Int>::fromList({1, 2}).append(Seq<Int>::fromList({3}));
  const Seq<Int> front = Seq<Int>::fromList({0}).append(base);
  const Seq<Int> longer = base.append(Seq<Int>::fromList({4, 5}));
  const Seq<Int> other = base.append(Seq<Int>::fromList({9}));
  const Seq<Int> consed = front.cons(-1);
  const Seq<Int> consedOther = front.cons(-2);
  const Seq<Int> self = longer.append(longer);
  EXPECT_EQ(base.toVector(), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(front.toVector(), (std::vector<Int>{0, 1, 2, 3}));
  EXPECT_EQ(longer.toVector(), (std::vector<Int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(other.toVector(), (std::vector<Int>{1, 2, 3, 9}));
  EXPECT_EQ(consed.toVector(), (std::vector<Int>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(consedOther.toVector(), (std::vector<Int>{-2, 0, 1, 2, 3}));
  EXPECT_EQ(self.toVector(), (std::vector<Int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
  EXPECT_EQ(base.tail().cons(7).toVector(), (std::vector<Int>{7, 2, 3}));
  Seq<std::string> words = Seq<std::string>::fromList({"b"}).cons("a").snoc("c");
  EXPECT_EQ(words.append(words).toVector(), (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

}  // namespace
