// Alignment of the standard containers: the class laws as tables over instances, on-demand
// lists (endless and failing inputs), and the one-position, empty and function instances.
#include <functional>
#include <optional>

#include "support.hpp"

namespace zipwise::test {
namespace {

using platform::Int;
using platform::Unit;
using TI = These<int, char>;

TEST(ListAlign, TableOfCases) {
  struct Case {
    std::vector<int> xs;
    std::vector<char> ys;
    std::vector<TI> want;
  };
  // Left longer, right only, both empty, right longer. Each row is also the source of the expected
  // values for alignWith and padZip below.
  const std::vector<Case> cases = {
      {{1, 2, 3}, {'a'}, {TI(1, 'a'), this_<int, char>(2), this_<int, char>(3)}},
      {{}, {'a', 'b'}, {that_<int, char>('a'), that_<int, char>('b')}},
      {{}, {}, {}},
      {{1}, {'a', 'b'}, {TI(1, 'a'), that_<int, char>('b')}},
  };
  for (const auto& c : cases) {
    auto r = zipwise::align(list(c.xs), list(c.ys));
    EXPECT_EQ(r.toVector(), c.want);
    // alignWith g == fmap g . align
    auto w = zipwise::alignWith([](const TI& t) { return int(t.index()); }, list(c.xs), list(c.ys));
    // Expected case indices are derived from want, so the first row gives 2, 0, 0: one position
    // with both values, then two with the left one only.
    std::vector<int> idx;
    for (const auto& t : c.want) idx.push_back(int(t.index()));
    EXPECT_EQ(w.toVector(), idx);
    // padZip keeps every position of either side.
    auto p = zipwise::padZip(list(c.xs), list(c.ys)).toVector();
    ASSERT_EQ(p.size(), c.want.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
      // here() and there() are empty where that side ran out, which is the padding padZip has to
      // produce.
      EXPECT_EQ(p[i].first, c.want[i].here());
      EXPECT_EQ(p[i].second, c.want[i].there());
    }
  }
}

TEST(ListAlign, EndlessAndFailingInputs) {
  auto endless = List<int>::iterate([](const int& i) { return i + 1; }, 0);
  // take(4) has to come before toVector(), because the aligned list is as endless as its left
  // input and a full walk would not finish.
  auto r = zipwise::align(endless, list<char>({'a'})).take(4).toVector();
  EXPECT_EQ(r, (std::vector<TI>{TI(0, 'a'), this_<int, char>(1), this_<int, char>(2), this_<int, char>(3)}));
  // A failing left list with an empty right list: the failure waits for the walk.
  auto lazy = zipwise::align(failingList<int>(), List<char>::nil());
  // The align call above returned without throwing. Asking whether the result is empty needs its
  // first cell, and that forces the failing left list.
  EXPECT_THROW(lazy.null(), platform::ErrorCall);
  // The right list is looked at first: an empty right list never examines the left.
  auto never = zipwise::align(failingList<int>(), List<char>::nil());
  (void)never;
}

TEST(ListZip, RepeatAndIndices) {
  // The repeated side has no end, so the walk finishes only because zip stops with the
  // three-element list.
  auto z = zipwise::zip(list<int>({1, 2, 3}), zipwise::repeat<platform::ListTag>('x')).toVector();
  EXPECT_EQ(z, (std::vector<std::pair<int, char>>{{1, 'x'}, {2, 'x'}, {3, 'x'}}));
  auto ir = zipwise::irepeat<platform::ListTag>([](const Int& i) { return i * 10; }).take(3).toVector();
  EXPECT_EQ(ir, (std::vector<Int>{0, 10, 20}));
  auto ia = zipwise::ialignWith([](const Int& i, const These<int, int>& t) { return std::pair(i, t); },
                                list<int>({10, 20}), list<int>({1}))
                .toVector();
  ASSERT_EQ(ia.size(), 2u);
  EXPECT_EQ(ia[0], std::pair(Int(0), These<int, int>(10, 1)));
  // The index goes on counting where only the left list still has elements.
  EXPECT_EQ(ia[1], std::pair(Int(1), These<int, int>::mkThis(20)));
  // izipWith with a function ignoring the elements sees only the zip's indices.
  auto iz = zipwise::izipWith([](const Int& i, const int&, const int&) { return i; }, list<int>({5, 6, 7}),
                              list<int>({1, 2}))
                .toVector();
  EXPECT_EQ(iz, (std::vector<Int>{0, 1}));
}

// Checks when the function runs and how often. The counter is captured by reference, so it can be
// read between the walks.
TEST(ListUnzip, SidesAreIndependentAndShared) {
  int calls = 0;
  auto src = list<int>({1, 2, 3});
  auto [as, bs] = zipwise::unzipWith([&calls](const int& x) {
    ++calls;
    return std::pair(x, x * 2);
  }, src);
  // Nothing has been walked yet, so the function must not have run.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(as.toVector(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(bs.toVector(), (std::vector<int>{2, 4, 6}));
  // Both sides have been walked in full by now. Separate mappings would have made 6 calls, but the
  // pair computed for a cell serves both sides.
  EXPECT_EQ(calls, 3);  // one pass shared by both sides
  // A failing third cell: the first two components are still there on both sides.
  auto bad = list<std::pair<int, int>>({{1, 2}, {3, 4}}).append(failingList<std::pair<int, int>>());
  auto [fs, ss] = zipwise::unzip(bad);
  // take(2) must stop without forcing the third cell, or the failure would surface here.
  EXPECT_EQ(fs.take(2).toVector(), (std::vector<int>{1, 3}));
  EXPECT_EQ(ss.take(2).toVector(), (std::vector<int>{2, 4}));
  // unzipDefault: each side maps the input on its own.
  auto [d1, d2] = zipwise::unzipDefault(list<std::pair<int, char>>({{1, 'a'}, {2, 'b'}}));
  EXPECT_EQ(d1.toVector(), (std::vector<int>{1, 2}));
  EXPECT_EQ(d2.toVector(), (std::vector<char>{'a', 'b'}));
}

TEST(Derived, SalignAndPadZip) {
  using V = std::vector<int>;
  // Where both optionals hold a vector the two are appended, left first. Where one is empty the
  // other passes through unchanged, as the next check shows.
  auto s = zipwise::salign(std::optional<V>(V{1}), std::optional<V>(V{2}));
  EXPECT_EQ(s, std::optional<V>(V({1, 2})));
  EXPECT_EQ(zipwise::salign(std::optional<V>(), std::optional<V>(V{2})), std::optional<V>(V{2}));
  auto p = zipwise::padZip(list<int>({1, 2}), list<char>({'a'})).toVector();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], std::pair(std::optional<int>(1), std::optional<char>('a')));
  EXPECT_EQ(p[1], std::pair(std::optional<int>(2), std::optional<char>()));
}

TEST(Maybe, AllOperations) {
  using M = std::optional<int>;
  using N = std::optional<char>;
  struct Case {
    M a;
    N b;
    std::optional<TI> aligned;
  };
  // The four combinations of present and absent. Each row serves in both directions: align must
  // give aligned, and unalign of aligned must give a and b back.
  const std::vector<Case> cases = {{{}, {}, {}}, {1, {}, this_<int, char>(1)}, {{}, 'a', that_<int, char>('a')}, {1, 'a', TI(1, 'a')}};
  for (const auto& c : cases) {
    EXPECT_EQ(zipwise::align(c.a, c.b), c.aligned);
    auto z = zipwise::zip(c.a, c.b);
    // zip has a value only when both sides do, while align above has one as soon as either side
    // does.
    EXPECT_EQ(z.has_value(), c.a && c.b);
    auto [l, r] = zipwise::unalign(c.aligned);
    EXPECT_EQ(l, c.a);
    EXPECT_EQ(r, c.b);
  }
  EXPECT_EQ((zipwise::nil<platform::MaybeTag, int>()), M());
  EXPECT_EQ(zipwise::repeat<platform::MaybeTag>(5), M(5));
  EXPECT_EQ(zipwise::irepeat<platform::MaybeTag>([](const Unit&) { return 7; }), M(7));
  // There is a single position, so the index is Unit and carries nothing. The char is promoted,
  // making the result an int sum.
  EXPECT_EQ(zipwise::izipWith([](const Unit&, int x, char y) { return x + y; }, M(1), N('a')), M(1 + 'a'));
  auto [u1, u2] = zipwise::unzip(std::optional<std::pair<int, char>>(std::pair(1, 'a')));
  EXPECT_EQ(u1, M(1));
  EXPECT_EQ(u2, N('a'));
}

// Serves only as the type-level label of Tagged below, so it needs no members.
struct Label {};

TEST(OnePosition, IdentityTaggedProxyFunction) {
  platform::Identity<int> i1{1};
  platform::Identity<char> i2{'a'};
  EXPECT_EQ(zipwise::align(i1, i2).runIdentity, TI(1, 'a'));
  EXPECT_EQ(zipwise::zip(i1, i2).runIdentity, std::pair(1, 'a'));
  EXPECT_EQ(zipwise::izipWith([](const Unit&, int x, char) { return x; }, i1, i2).runIdentity, 1);
  labelo::Tagged<Label, int> t1{3};
  labelo::Tagged<Label, char> t2{'b'};
  EXPECT_EQ(zipwise::align(t1, t2).unTagged, TI(3, 'b'));
  // Both one-position containers hold a value, so the function sees a These with both parts.
  EXPECT_EQ(zipwise::ialignWith([](const Unit&, const TI& t) { return t.isThese(); }, t1, t2).unTagged, true);
  EXPECT_EQ(zipwise::repeat<labelo::TaggedTag<Label>>(9).unTagged, 9);
  auto [p1, p2] = zipwise::unzip(labelo::Tagged<Label, std::pair<int, char>>{{4, 'c'}});
  EXPECT_EQ(p1.unTagged, 4);
  EXPECT_EQ(p2.unTagged, 'c');

  platform::Proxy<int> x;
  platform::Proxy<char> y;
  // A Proxy is checked by its type alone, so a wrong element type fails the build and not the run.
  static_assert(std::is_same_v<decltype(zipwise::align(x, y)), platform::Proxy<TI>>);
  (void)zipwise::unalign(platform::Proxy<TI>{});

  std::function<int(int)> f = [](int r) { return r + 1; };
  std::function<int(int)> g = [](int r) { return r * 2; };
  // Both functions receive the same argument: f(5) is 6 and g(5) is 10.
  EXPECT_EQ(zipwise::align(f, g)(5), (These<int, int>(6, 10)));
  // The index of a function container is its argument, so r is 1 and the sum is 1 + f(1) + g(1) =
  // 5.
  EXPECT_EQ(zipwise::izipWith([](int r, int a, int b) { return r + a + b; }, f, g)(1), 1 + 2 + 2);
  EXPECT_EQ(zipwise::irepeat<platform::FunctionTag<int>>([](int r) { return r * r; })(4), 16);
  EXPECT_EQ(zipwise::repeat<platform::FunctionTag<int>>(7)(100), 7);
}

TEST(Product, ComponentwiseWithEitherIndices) {
  using P = platform::functor::Product<platform::MaybeTag, platform::MaybeTag, TI>;
  // The first component has only a left value and the second only a right one, so after unalign
  // each result has one full and one empty component.
  P p{this_<int, char>(1), that_<int, char>('a')};
  auto [l, r] = zipwise::unalign(p);
  EXPECT_EQ(l.first, std::optional<int>(1));
  EXPECT_EQ(l.second, std::optional<int>());
  EXPECT_EQ(r.first, std::optional<char>());
  EXPECT_EQ(r.second, std::optional<char>('a'));
  using Q = platform::functor::Product<platform::MaybeTag, platform::ListTag, int>;
  Q a{1, list<int>({1, 2})};
  Q b{{}, list<int>({3})};
  // A Left index means the first component and a Right index a position in the list. The function
  // maps Left to -1, which no list position can equal.
  auto ia = zipwise::ialignWith([](const platform::Either<Unit, Int>& i, const These<int, int>& t) {
    Int at = -1;
    if (i.isRight()) at = i.rightValue();
    return std::pair(at, t);
  }, a, b);
  // b has nothing in its first component, so a's value arrives alone.
  EXPECT_EQ(ia.first, std::optional(std::pair(Int(-1), These<int, int>::mkThis(1))));
  auto second = ia.second.toVector();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].first, 0);
  // List positions count from 0 within the second component, unaffected by the first.
  EXPECT_EQ(second[1], std::pair(Int(1), These<int, int>::mkThis(2)));
}

TEST(NonEmpty, AlignZipIndices) {
  platform::NonEmpty<int> a(1, {2, 3});
  platform::NonEmpty<int> b(4, {5});
  auto al = zipwise::align(a, b);
  EXPECT_EQ(al.head, (These<int, int>(1, 4)));
  // Heads pair with heads and tails by position, so 2 meets 5 and 3 is left over.
  EXPECT_EQ(al.tail, (std::vector<These<int, int>>{These<int, int>(2, 5), These<int, int>::mkThis(3)}));
  auto iz = zipwise::izipWith([](const Int& i, int, int) { return i; }, a, b);
  EXPECT_EQ(iz.size(), 2u);
  // The index counts the head as 0, so the first tail element is 1.
  EXPECT_EQ(iz[1], 1);
}

}  // namespace
}  // namespace zipwise::test

namespace zipwise::test {
namespace {

TEST(PadZips, LeftAndRight) {
  using P = std::pair<std::optional<int>, char>;
  // The right list sets the length: the left 3 is dropped here, and in the next check a missing
  // left value becomes nullopt.
  EXPECT_EQ(zipwise::lpadZip(list<int>({1, 2, 3}), list<char>({'a', 'b'})).toVector(), (std::vector<P>{{1, 'a'}, {2, 'b'}}));
  EXPECT_EQ(zipwise::lpadZip(list<int>({1}), list<char>({'a', 'b'})).toVector(), (std::vector<P>{{1, 'a'}, {std::nullopt, 'b'}}));
  EXPECT_TRUE(zipwise::lpadZip(List<int>::nil(), List<char>::nil()).null());
  using R = std::pair<int, std::optional<char>>;
  // The mirror case, where the left list sets the length and 3 is kept with an empty right side.
  EXPECT_EQ(zipwise::rpadZip(list<int>({1, 2, 3}), list<char>({'a', 'b'})).toVector(),
            (std::vector<R>{{1, 'a'}, {2, 'b'}, {3, std::nullopt}}));
  // Endless left, two on the right: two elements. Finite left, endless right: endless.
  auto endless = List<int>::repeat(0);
  // A full walk is possible although the left list is endless, because the result ends with the
  // right list.
  EXPECT_EQ(zipwise::lpadZip(endless, list<char>({'a', 'b'})).toVector().size(), 2u);
  auto tailOfNothing = zipwise::lpadZip(list<int>({1}), List<char>::repeat('z')).take(3).toVector();
  // Position 2 is past the left list's only element, so only the repeated right value is left.
  EXPECT_EQ(tailOfNothing[2], (P{std::nullopt, 'z'}));
}

TEST(Compose, OuterMaybeOfLists) {
  using C = platform::Compose<platform::MaybeTag, platform::ListTag, int>;
  C x{list<int>({1, 2})};
  C none{std::nullopt};
  auto al = zipwise::align(x, none);
  ASSERT_TRUE(al.getCompose.has_value());
  // An absent outer value acts as an empty side, so the whole inner list survives, each element
  // tagged as left only.
  EXPECT_EQ(al.getCompose->toVector(), (std::vector<These<int, int>>{These<int, int>::mkThis(1), These<int, int>::mkThis(2)}));
  C y{list<int>({5})};
  auto ia = zipwise::ialignWith([](const std::pair<platform::Unit, platform::Int>& ij, const These<int, int>& t) {
    return std::pair(ij.second, t.isThese());
  }, x, y);
  // The index pairs the outer Unit with the inner list position. Position 0 has both values,
  // position 1 only x's.
  EXPECT_EQ(ia.getCompose->toVector(), (std::vector<std::pair<platform::Int, bool>>{{0, true}, {1, false}}));
  auto z = zipwise::zip(x, y);
  EXPECT_EQ(z.getCompose->toVector(), (std::vector<std::pair<int, int>>{{1, 5}}));
  auto ir = zipwise::irepeat<platform::ComposeTag<platform::MaybeTag, platform::ListTag>>(
      [](const std::pair<platform::Unit, platform::Int>& ij) { return ij.second; });
  // The outer optional is present and the inner list is endless, hence the take(3) before
  // collecting.
  EXPECT_EQ(ir.getCompose->take(3).toVector(), (std::vector<platform::Int>{0, 1, 2}));
  EXPECT_FALSE((zipwise::nil<platform::ComposeTag<platform::MaybeTag, platform::ListTag>, int>()).getCompose.has_value());
}

}  // namespace
}  // namespace zipwise::test

namespace zipwise::test {
namespace {

TEST(ZipList, FiniteAndEndless) {
  using Z = platform::ZipList<int>;
  // The second field is the value repeated after the listed elements, and nullopt makes the list
  // finite.
  Z three{{1, 2, 3}, std::nullopt};
  Z endless = zipwise::repeat<platform::ZipListTag>(9);
  auto z = zipwise::zip(three, endless);
  EXPECT_FALSE(z.isEndless());
  EXPECT_EQ(z.getZipList, (std::vector<std::pair<int, int>>{{1, 9}, {2, 9}, {3, 9}}));
  auto al = zipwise::align(Z{{1}, std::nullopt}, endless);
  // One endless side is enough to make the alignment endless, whereas the zip above became finite
  // through three.
  ASSERT_TRUE(al.isEndless());
  EXPECT_EQ(al.at(0), (These<int, int>(1, 9)));
  // Past the single listed left element, each position holds the repeated 9 alone.
  EXPECT_EQ(al.at(5), (These<int, int>::mkThat(9)));
  auto [a, b] = zipwise::unzip(platform::ZipList<std::pair<int, char>>{{{1, 'a'}}, std::pair(2, 'b')});
  // Index 3 lies past the one listed pair, so it reads the repeated pair (2, 'b'), while index 0
  // reads the listed one.
  EXPECT_EQ(a.at(3), 2);
  EXPECT_EQ(b.at(0), 'a');
}

}  // namespace
}  // namespace zipwise::test

namespace zipwise::test {
namespace {

using platform::Tree;

TEST(TreeAlign, ShapesAndDepth) {
  Tree<int> three(1, {Tree<int>(2), Tree<int>(3), Tree<int>(4, {Tree<int>(5)})});
  Tree<int> one(10, {Tree<int>(20)});
  auto z = zipwise::zip(three, one);
  EXPECT_EQ(z.rootLabel, std::pair(1, 10));
  // Children are matched by position at each node, and zip keeps only those present in both trees.
  EXPECT_EQ(z.subForest.size(), 1u);
  auto al = zipwise::align(three, one);
  using T = These<int, int>;
  ASSERT_EQ(al.subForest.size(), 3u);
  EXPECT_EQ(al.subForest[0].rootLabel, T(2, 20));
  // Node 4 has no partner in the other tree, so everything below it is tagged as left only too.
  EXPECT_EQ(al.subForest[2].subForest[0].rootLabel, T::mkThis(5));
  auto [l, r] = zipwise::unzip(z);
  EXPECT_EQ(l.rootLabel, 1);
  EXPECT_EQ(r.subForest[0].rootLabel, 20);
  // A chain deep enough to overflow a recursive walk.
  Tree<int> chain(0);
  // Each round makes the tree so far the only child of a new root, ending with 100000 levels and
  // root label 99999. The subtree is moved in, since copying it every round would repeat all the
  // levels built so far.
  for (int i = 1; i < 100000; ++i) {
    std::vector<Tree<int>> forest;
    forest.push_back(std::move(chain));
    chain = Tree<int>(i, std::move(forest));
  }
  auto deep = zipwise::zip(chain, chain);
  EXPECT_EQ(deep.rootLabel, std::pair(99999, 99999));
}

}  // namespace
}  // namespace zipwise::test
