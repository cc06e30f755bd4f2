// Comonad instances, their laws over a table of values, and the combinators.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Data/Functor/Composition.hpp>

using platform::Identity;
using platform::IdentityT;
using platform::NonEmpty;

namespace {
using NE = NonEmpty<int>;
// Puts the head in front of the tail so that expectations can be written as plain vectors.
std::vector<int> toVec(const NE& x) {
  std::vector<int> v{x.head};
  v.insert(v.end(), x.tail.begin(), x.tail.end());
  return v;
}
int len(const NE& x) { return static_cast<int>(x.size()); }

// The three comonad laws for one value w and the co-Kleisli arrows f and g.
template <class WA, class F, class G, class Eq>
void checkLaws(const WA& w, F f, G g, Eq eq) {
  // First law: extending with extract rebuilds the value it was given.
  EXPECT_TRUE(eq(contexo::extend([](const WA& x) { return contexo::extract(x); }, w), w));
  EXPECT_EQ(contexo::extract(contexo::extend(f, w)), f(w));
  // g must return the element type of w, because f is applied to the structure that extending with
  // g produces. Both sides are compared at their focus, while the laws that return a whole
  // structure go through eq.
  auto lhs = contexo::extend(f, contexo::extend(g, w));
  auto rhs = contexo::extend([&](const WA& x) { return f(contexo::extend(g, x)); }, w);
  EXPECT_EQ(contexo::extract(lhs), contexo::extract(rhs));
  EXPECT_TRUE(eq(contexo::extract(contexo::duplicate(w)), w));
}
}  // namespace

TEST(Comonad, NonEmptySuffixes) {
  const NE xs(1, {2, 3});
  auto d = contexo::duplicate(xs);
  // This has to be an assertion that stops the test, since the lines below index up to d[2].
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(toVec(d[0]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(toVec(d[1]), (std::vector<int>{2, 3}));
  EXPECT_EQ(toVec(d[2]), (std::vector<int>{3}));
  EXPECT_EQ(toVec(contexo::extend(len, xs)), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(contexo::duplicate(NE(7)).size(), 1u);
  EXPECT_EQ(contexo::extract(NE(7)), 7);
}

TEST(Comonad, LawsOverInstances) {
  auto sameNE = [](const NE& a, const NE& b) { return toVec(a) == toVec(b); };
  checkLaws(NE(1, {2, 3}), len, [](const NE& x) { return x.head * 10; }, sameNE);
  // A single element is the edge case where the only suffix is the list itself.
  checkLaws(NE(5), len, [](const NE& x) { return x.head; }, sameNE);
  auto sameId = [](const Identity<int>& a, const Identity<int>& b) { return a.runIdentity == b.runIdentity; };
  checkLaws(Identity<int>{4}, [](const Identity<int>& x) { return x.runIdentity + 1; }, [](const Identity<int>& x) { return x.runIdentity * 2; }, sameId);
  using P = std::pair<std::string, int>;
  // Here f adds the environment's length to the value and g doubles it, so f after g on {"e", 3}
  // gives 6 + 1 = 7.
  checkLaws(P{"e", 3}, [](const P& p) { return p.second + static_cast<int>(p.first.size()); }, [](const P& p) { return p.second * 2; },
            [](const P& a, const P& b) { return a == b; });
}

TEST(Comonad, TaggedAndPairs) {
  // L is never defined; it serves only as a type-level label, so an incomplete type is enough.
  struct L;
  const labelo::Tagged<L, int> t{3};
  EXPECT_EQ(contexo::extract(t), 3);
  EXPECT_EQ(contexo::extract(contexo::duplicate(t)).unTagged, 3);
  const std::pair<std::string, int> p{"env", 4};
  // Duplicating a pair keeps the first component outside and puts the whole original pair in the
  // second.
  EXPECT_EQ(contexo::duplicate(p).second, p);
  EXPECT_EQ(contexo::extend([](const auto& q) { return q.first.size(); }, p), (std::pair<std::string, std::size_t>{"env", 3}));
}

TEST(Comonad, FunctionsFromAMonoidPutTheFirstMoveOnTheLeft) {
  using S = std::string;
  const std::function<S(S)> g = [](S s) { return "<" + s + ">"; };
  // extract runs the function at the identity of the string monoid, leaving nothing between the
  // brackets.
  EXPECT_EQ(contexo::extract(g), "<>");
  // The outer move "a" is placed before the inner move "b", and g then runs once on "ab".
  EXPECT_EQ(contexo::duplicate(g)("a")("b"), "<ab>");
  // Inside extend, h is g with the outer move already in front, so at "a" the calls h("x") and
  // h("y") become g("ax") and g("ay").
  auto e = contexo::extend([](const std::function<S(S)>& h) { return h("x") + h("y"); }, g);
  EXPECT_EQ(e("a"), "<ax><ay>");
}

TEST(ComonadApply, PairsAndNonEmpty) {
  using S = std::string;
  const std::pair<S, std::function<int(int)>> f{"a", [](int x) { return x + 1; }};
  EXPECT_EQ(contexo::wap(f, std::pair<S, int>{"b", 3}), (std::pair<S, int>{"ab", 4}));
  // Dropping one side discards only its value; both environments are still joined, left before
  // right.
  EXPECT_EQ(contexo::wthenR(std::pair<S, int>{"a", 1}, std::pair<S, int>{"b", 2}), (std::pair<S, int>{"ab", 2}));
  EXPECT_EQ(contexo::wthenL(std::pair<S, int>{"a", 1}, std::pair<S, int>{"b", 2}), (std::pair<S, int>{"ab", 1}));

  const NE xs(1, {2});
  const NE ps(10, {20});
  // The left list drives the outer loop: ps is repeated once for each element of xs, and wthenL
  // below repeats each element of xs once per element of ps.
  EXPECT_EQ(toVec(contexo::wthenR(xs, ps)), (std::vector<int>{10, 20, 10, 20}));
  EXPECT_EQ(toVec(contexo::wthenL(xs, ps)), (std::vector<int>{1, 1, 2, 2}));
  using Fn = std::function<int(int)>;
  const NonEmpty<Fn> fs(Fn([](int x) { return x + 1; }), {Fn([](int x) { return x * 10; })});
  // The functions vary slowest: x + 1 over both values gives 2 and 3, then x * 10 gives 10 and 20.
  EXPECT_EQ(toVec(contexo::wap(fs, xs)), (std::vector<int>{2, 3, 10, 20}));
  EXPECT_EQ(toVec(contexo::wapFlipped(xs, NonEmpty<Fn>(Fn([](int x) { return x + 1; })))), (std::vector<int>{2, 3}));
}

TEST(Combinators, LiftingAndCokleisli) {
  EXPECT_EQ(contexo::liftW2([](int a, int b) { return a + b; }, Identity<int>{2}, Identity<int>{3}).runIdentity, 5);
  EXPECT_EQ(contexo::liftW3([](int a, int b, int c) { return a * b + c; }, Identity<int>{2}, Identity<int>{3}, Identity<int>{4}).runIdentity, 10);
  EXPECT_EQ(toVec(contexo::liftW([](int x) { return x * 2; }, NE(1, {2, 3}))), (std::vector<int>{2, 4, 6}));
  auto sumAll = [](const NE& x) {
    int s = 0;
    for (int v : toVec(x)) s += v;
    return s;
  };
  // len first at every suffix ([3,2,1]), then sumAll reads that structure: 6.
  EXPECT_EQ(contexo::cokleisliThen(len, sumAll)(NE(7, {8, 9})), 6);
  EXPECT_EQ(contexo::cokleisliAfter(sumAll, len)(NE(7, {8, 9})), 6);
  // The two differ only in argument order, and both give the suffix lengths [2,1].
  EXPECT_EQ(toVec(contexo::extendFrom(NE(1, {2}), len)), toVec(contexo::extendWith(len, NE(1, {2}))));
}

TEST(Comonad, IdentityTAndSum) {
  const IdentityT<platform::NonEmptyTag, int> it{[] { return NE(1, {2, 3}); }};
  EXPECT_EQ(contexo::extract(it), 1);
  // The function receives each suffix wrapped again in IdentityT, so it must run the wrapper
  // before it can measure the list.
  auto lens = contexo::extend([](const IdentityT<platform::NonEmptyTag, int>& x) { return len(x.runIdentityT()); }, it);
  EXPECT_EQ(toVec(contexo::lower(lens)), (std::vector<int>{3, 2, 1}));
  // cohoist swaps the comonad under the wrapper using the given conversion, which here keeps the
  // head and drops the tail.
  auto hoisted = contexo::cohoist([](const NE& x) { return Identity<int>{x.head}; }, it);
  EXPECT_EQ(contexo::lower(hoisted).runIdentity, 1);

  using Sm = platform::functor::Sum<platform::IdentityTag, platform::NonEmptyTag, int>;
  const Sm l = platform::functor::InL<platform::IdentityTag, platform::NonEmptyTag, int>(Identity<int>{4});
  const Sm r = platform::functor::InR<platform::IdentityTag, platform::NonEmptyTag, int>(NE(1, {2}));
  EXPECT_EQ(contexo::extract(l), 4);
  EXPECT_EQ(contexo::extract(r), 1);
  // coproduct picks the handler by side: an Identity counts as 1, a list as its length.
  auto size = [](const Sm& s) { return contexo::coproduct([](const Identity<int>&) { return 1; }, [](const NE& x) { return len(x); }, s); };
  auto er = contexo::extend(size, r);
  // Extending keeps the side of the sum, and this is checked before inR reads it.
  ASSERT_FALSE(er.isInL());
  EXPECT_EQ(toVec(er.inR()), (std::vector<int>{2, 1}));
}

TEST(Composition, ComposeRoundTrip) {
  const std::vector<std::optional<int>> nested{1, std::nullopt};
  auto c = contexo::compose<platform::VectorTag, platform::MaybeTag>(nested);
  // The round trip must preserve the empty optional as well as the filled one.
  EXPECT_EQ(contexo::decompose(c), nested);
}

TEST(Comonad, TreeRelabelsEachNodeWithItsSubtree) {
  using T = platform::Tree<int>;
  const T leaf(2);
  const T node(1, {leaf});
  EXPECT_EQ(contexo::extract(leaf), 2);
  // Each node's label becomes the subtree rooted there, so the first rootLabel reaches that
  // subtree and the second its original label.
  auto dl = contexo::duplicate(leaf);
  EXPECT_EQ(dl.rootLabel.rootLabel, 2);
  EXPECT_TRUE(dl.subForest.empty());
  auto dn = contexo::duplicate(node);
  EXPECT_EQ(dn.rootLabel.rootLabel, 1);
  ASSERT_EQ(dn.subForest.size(), 1u);
  EXPECT_EQ(dn.subForest[0].rootLabel.rootLabel, 2);
  EXPECT_TRUE(dn.subForest[0].rootLabel.subForest.empty());
  // The function sees the whole subtree at every node: the root covers 4 nodes, its first child 2
  // and its last child 1.
  auto sizes = contexo::extend([](const T& t) { return static_cast<int>(platform::length(t)); }, T(0, {T(1, {T(2)}), T(3)}));
  EXPECT_EQ(sizes.rootLabel, 4);
  EXPECT_EQ(sizes.subForest[0].rootLabel, 2);
  EXPECT_EQ(sizes.subForest[1].rootLabel, 1);
  // A deep chain is built without recursion.
  T deep(0);
  for (int i = 1; i < 100000; ++i) {
    std::vector<T> child;
    // Moving the previous tree into its new parent avoids copying the growing chain on every pass,
    // which a braced child list would do.
    child.push_back(std::move(deep));
    deep = T(i, std::move(child));
  }
  // The last pass used i = 99999, so that is the root's label, and extend has to cope with a chain
  // of 100000 nodes.
  EXPECT_EQ(contexo::extend([](const T& t) { return t.rootLabel; }, deep).rootLabel, 99999);
}

TEST(Comonad, ArgKeepsItsKey) {
  const platform::Arg<char, int> a{'k', 5};
  EXPECT_EQ(contexo::extract(a), 5);
  auto d = contexo::duplicate(a);
  EXPECT_EQ(d.key, 'k');
  EXPECT_EQ(d.payload.payload, 5);
  // The key is visible to the function and carried over unchanged: 5 * 2 plus 1 for the matching
  // key gives 11.
  auto e = contexo::extend([](const platform::Arg<char, int>& x) { return x.payload * 2 + (x.key == 'k'); }, a);
  EXPECT_EQ(e.key, 'k');
  EXPECT_EQ(e.payload, 11);
}
