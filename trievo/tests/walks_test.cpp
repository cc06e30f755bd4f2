// Filtering, mapping, folds, traversals and the foldable views of maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Data/Lazy.hpp>

#include "support.hpp"

using namespace trievo;
using namespace trievo_test;
using K = detail::Kind;

namespace {

using N = Node<CK, int>;
// The index is a dense position among the children present, not a hash slice: with root slices 1
// and 2 occupied, slot 1 holds the child for slice 2. The result refers into the parent's block,
// so the parent must outlive it, and the index must be below the block's length.
const N& child(const N& n, int i) { return n.childBlock()->slots()[i]; }

// A monoid that records how its combinations nest.
struct Nest {
  std::string s;
};

// a (slice 1), b (slice 3), c and d below slice 5 (slices 0 and 2 one level down).
CMap fourLevels() {
  // Each level reads five hash bits, lowest first. 5 | (2 << 5) is 69: slice 5 at the root, then
  // slice 2 below. The values 10, 20, 30, 40 therefore also stand in trie order, which the fold
  // tests rely on.
  return cmapOf({{ck(1, 1), 10}, {ck(2, 3), 20}, {ck(3, 5 | (0 << 5)), 30}, {ck(4, 5 | (2 << 5)), 40}});
}
// Three keys of one full hash, in the order a, b, c.
CMap threeColliding() { return cmapOf({{ck(1, 7), 1}, {ck(2, 7), 2}, {ck(3, 7), 3}}); }

}  // namespace

// Specialized at namespace scope, outside the unnamed namespace, and ahead of the tests, because a
// specialization must be declared before its first use.
template <>
struct platform::Semigroup<Nest> : platform::SemigroupBase<Nest, platform::Semigroup<Nest>> {
  // Deliberately not associative: "((1 2) 3)" and "(1 (2 3))" are different strings, so a test can
  // see how a walk grouped its calls.
  static Nest sappend(const Nest& a, const Nest& b) { return {"(" + a.s + " " + b.s + ")"}; }
};
template <>
struct platform::Monoid<Nest> : platform::MonoidBase<Nest, platform::Monoid<Nest>> {
  // Not neutral either: combining it with "1" gives "(e 1)", which exposes each place where a fold
  // starts from the empty value.
  static Nest mempty() { return {"e"}; }
};

TEST(Filter, DropsAndContractsToCanonicalShapes) {
  CMap m = fourLevels();
  EXPECT_TRUE(null(filter([](int) { return false; }, m)));
  EXPECT_TRUE(null(filter([](int) -> bool { ADD_FAILURE() << "called on empty"; return true; }, CMap())));

  // Two leaves, one dropped: the survivor itself becomes the root.
  CMap two = cmapOf({{ck(1, 1), 1}, {ck(2, 2), 2}});
  CMap one = filter([](int v) { return v == 2; }, two);
  EXPECT_TRUE(ptrEq(one.root(), child(two.root(), 1)));

  // Only the branch below slice 5 survives: a one-child root with that slice's bit.
  CMap deep = filter([](int v) { return v >= 30; }, m);
  // Entries 30 and 40 share root slice 5 and part one level down. Their branch cannot replace the
  // root as a lone leaf could, since its slices are read from the next five hash bits.
  EXPECT_TRIE_VALID(deep);
  ASSERT_EQ(deep.root().kind(), K::BitmapIndexed);
  EXPECT_EQ(deep.root().bitmap(), Bitmap{1} << 5);
  EXPECT_EQ(deep.root().childBlock()->len(), 1u);

  // Everything kept: equal, leaves shared, branches new.
  CMap all = filter([](int) { return true; }, m);
  EXPECT_TRIE_VALID(all);
  EXPECT_TRUE(all == m);
  // Filter does not hand back its input even when nothing is dropped; only the leaves below are
  // the same nodes.
  EXPECT_FALSE(ptrEq(all, m));
  EXPECT_TRUE(ptrEq(child(all.root(), 0), child(m.root(), 0)));
}

TEST(Filter, CollisionsKeepOrderAndBecomeLeaves) {
  CMap c = threeColliding();
  // Dropping the middle entry shows that the survivors close up without being reordered.
  CMap two = filter([](int v) { return v != 2; }, c);
  EXPECT_TRIE_VALID(two);
  ASSERT_EQ(two.root().kind(), K::Collision);
  EXPECT_EQ(keys(two), (std::vector<CK>{ck(1, 7), ck(3, 7)}));
  // A collision node needs at least two entries, so a single survivor must turn into a leaf that
  // still carries the shared hash 7.
  CMap lone = filterWithKey([](const CK& k, int) { return k.id == 3; }, c);
  ASSERT_EQ(lone.root().kind(), K::Leaf);
  EXPECT_EQ(lone.root().hash(), 7u);
  EXPECT_TRIE_VALID(lone);
}

TEST(Filter, FullNodeLosingAChildBecomesBitmapIndexed) {
  std::vector<std::pair<CK, int>> xs;
  // Hashes 0 to 31 occupy each root slice once, which is what makes the root Full rather than
  // BitmapIndexed.
  for (int i = 0; i < 32; ++i) xs.push_back({ck(i, static_cast<Hash>(i)), i});
  CMap full = cmapOf(xs);
  ASSERT_EQ(full.root().kind(), K::Full);
  CMap r = filter([](int v) { return v != 7; }, full);
  EXPECT_TRIE_VALID(r);
  ASSERT_EQ(r.root().kind(), K::BitmapIndexed);
  EXPECT_EQ(r.root().bitmap(), fullBitmap & ~(Bitmap{1} << 7));
  EXPECT_EQ(r.root().childBlock()->len(), 31u);
  EXPECT_EQ(filter([](int) { return true; }, full).root().kind(), K::Full);
}

TEST(Filter, PredicateSeesKeysInTrieOrder) {
  // Inserted as 3 then 1, so that insertion order and trie order differ.
  CMap m = cmapOf({{ck(3, 3), 3}, {ck(1, 1), 1}});
  std::vector<int> seen;
  (void)filterWithKey([&](const CK& k, int) { return seen.push_back(k.id), true; }, m);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST(MapMaybe, KeepsNewValuesAsReturned) {
  using LMap = HashMap<int, platform::Lazy<int>>;
  LMap m = fromList(std::vector<std::pair<int, platform::Lazy<int>>>{{1, platform::Lazy<int>::ready(1)}, {2, platform::Lazy<int>::ready(2)}});
  auto failing = platform::Lazy<int>::delay([]() -> int { platform::error("bad value"); });
  // Key 2 maps to nothing and is dropped; key 1 gets the failing thunk. If mapMaybe forced its
  // results, the error would escape here instead of inside errorText below.
  LMap r = mapMaybe([&](const platform::Lazy<int>& v) { return v.force() == 1 ? Maybe<platform::Lazy<int>>(failing) : std::nullopt; }, m);
  EXPECT_TRIE_VALID(r);
  ASSERT_EQ(size(r), 1);
  EXPECT_EQ(errorText([&] { (void)at(r, 1).force(); }), "bad value");

  CMap c = threeColliding();
  CMap doubled = mapMaybeWithKey([](const CK& k, int v) { return k.id == 2 ? Maybe<int>() : Maybe<int>(v * 2); }, c);
  EXPECT_EQ(entries(doubled), (std::vector<std::pair<CK, int>>{{ck(1, 7), 2}, {ck(3, 7), 6}}));
}

TEST(Mapping, KeepsShapeHashesAndKeys) {
  // The colliding keys have hash 7, so the union adds slice 7 beside 1, 3 and 5, and the mapping
  // meets leaves, a branch and a collision node in one map.
  CMap m = union_(fourLevels(), threeColliding());
  auto r = mapWithKey([](const CK& k, int v) { return std::to_string(k.id) + ":" + std::to_string(v); }, m);
  EXPECT_TRUE(equalKeys(CKEq{}, m, r));
  EXPECT_EQ(r.root().bitmap(), m.root().bitmap());
  EXPECT_EQ(at(r, ck(3, 5)), "3:30");
  auto x = replace(std::string("x"), m);
  EXPECT_EQ(elems(x), std::vector<std::string>(static_cast<std::size_t>(size(m)), "x"));
  EXPECT_TRUE(null(map([](int v) -> int { ADD_FAILURE() << "called on empty"; return v; }, CMap())));
  EXPECT_TRUE(platform::fmap([](int v) { return v + 1; }, m) == map([](int v) { return v + 1; }, m));
}

TEST(Folds, FollowTrieOrder) {
  CMap m = cmapOf({{ck(3, 3), 3}, {ck(1, 1), 1}});
  // The accumulator is passed through untouched; only the recorded visits matter. The left fold
  // appends 1, 3 and the right fold then appends 3, 1.
  std::vector<int> order;
  (void)foldlPrime([&](int acc, int v) { return order.push_back(v), acc; }, 0, m);
  (void)foldrPrime([&](int v, int acc) { return order.push_back(v), acc; }, 0, m);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 3, 1}));
  EXPECT_EQ(keys(m), (std::vector<CK>{ck(1, 1), ck(3, 3)}));

  CMap c = cmapOf({{ck(1, 9), 1}, {ck(2, 9), 2}});
  EXPECT_EQ(toList(c), (std::vector<std::pair<CK, int>>{{ck(1, 9), 1}, {ck(2, 9), 2}}));
  // The right fold handles the last entry first: "" becomes "2", then "21".
  EXPECT_EQ(foldrWithKey([](const CK& k, int, std::string s) { return s + std::to_string(k.id); }, std::string(), c), "21");
  EXPECT_EQ(foldlWithKey([](std::string s, const CK& k, int) { return s + std::to_string(k.id); }, std::string(), c), "12");
  // Subtraction makes the nesting visible: 10 - (20 - (30 - (40 - 0))) is -20.
  EXPECT_EQ(foldr([](int v, int acc) { return v - acc; }, 0, fourLevels()), 10 - (20 - (30 - 40)));
}

TEST(Traverse, CombinesActionsInTrieOrder) {
  CMap c = cmapOf({{ck(1, 9), 1}, {ck(2, 9), 2}});
  std::vector<int> effects;
  auto r = traverseWithKey([&](const CK& k, int v) { return effects.push_back(k.id), platform::Identity<int>{v * 10}; }, c);
  EXPECT_EQ(effects, (std::vector<int>{1, 2}));
  EXPECT_EQ(entries(r.runIdentity), (std::vector<std::pair<CK, int>>{{ck(1, 9), 10}, {ck(2, 9), 20}}));

  // Two results per entry: four maps, the first entry varying slowest, each its own trie.
  CMap two = cmapOf({{ck(1, 1), 0}, {ck(2, 2), 0}});
  // The results run {10, 20}, {10, 21}, {11, 20}, {11, 21}.
  auto all = traverseWithKey([](const CK& k, int) { return std::vector<int>{k.id * 10, k.id * 10 + 1}; }, two);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(elems(all[0]), (std::vector<int>{10, 20}));
  EXPECT_EQ(elems(all[1]), (std::vector<int>{10, 21}));
  EXPECT_EQ(elems(all[3]), (std::vector<int>{11, 21}));
  EXPECT_FALSE(ptrEq(all[0].root(), all[1].root()));
  for (const auto& m : all) EXPECT_TRIE_VALID(m);

  // The optional applicative stops at the first failure.
  effects.clear();
  auto none = traverseWithKey([&](const CK& k, int) { return effects.push_back(k.id), k.id == 1 ? Maybe<int>() : Maybe<int>(1); }, two);
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(effects, (std::vector<int>{1}));
  auto some = platform::traverse([](int v) { return Maybe<int>(v + 1); }, two);
  ASSERT_TRUE(some.has_value());
  EXPECT_EQ(elems(*some), (std::vector<int>{1, 1}));
  // An empty map has no actions to combine, so the result is one empty map, not an empty list of
  // maps.
  EXPECT_EQ(traverseWithKey([](const CK&, int v) { return std::vector<int>{v}; }, CMap()).size(), 1u);
}

TEST(Foldable, MonoidWalkNestsByTheTrie) {
  // Root slices 1 (p), 3 (q under a branch with r), 7 (s).
  CMap m = cmapOf({{ck(1, 1), 1}, {ck(2, 3 | (1 << 5)), 2}, {ck(3, 3 | (2 << 5)), 3}, {ck(4, 7), 4}});
  auto f = [](int v) { return Nest{std::to_string(v)}; };
  // The lazy walk groups each branch by itself, hence (2 3), and adds no "e" for a non-empty map.
  // The strict one runs left to right from "e" and ignores the branches.
  EXPECT_EQ(platform::foldMap(f, m).s, "(1 ((2 3) 4))");
  EXPECT_EQ(platform::foldMapPrime(f, m).s, "((((e 1) 2) 3) 4)");
  EXPECT_EQ(platform::foldMap(f, cmapOf({{ck(1, 1), 5}})).s, "5");
  EXPECT_EQ(foldMapWithKey([](const CK& k, int) { return Nest{std::to_string(k.id)}; }, cmapOf({{ck(9, 1), 5}})).s, "9");
  EXPECT_EQ(platform::foldMap(f, CMap()).s, "e");
  EXPECT_EQ(platform::foldMap([](int v) { return std::vector<int>{v}; }, m), elems(m));
  EXPECT_EQ(platform::toList(m), elems(m));
}

TEST(Foldable, FoldsWithoutInitialValueSearchesAndSummaries) {
  CMap m = cmapOf({{ck(1, 1), 1}, {ck(2, 2), 2}, {ck(3, 3), 3}});
  // From the right 1 - (2 - 3) is 2; from the left (1 - 2) - 3 is -4.
  EXPECT_EQ(platform::foldr1([](int a, int b) { return a - b; }, m), 2);
  EXPECT_EQ(platform::foldl1([](int a, int b) { return a - b; }, m), -4);
  EXPECT_EQ(platform::foldr1([](int, int) -> int { ADD_FAILURE(); return 0; }, cmapOf({{ck(1, 1), 7}})), 7);
  EXPECT_EQ(platform::sum(m), 6);
  EXPECT_EQ(platform::product(m), 6);
  EXPECT_EQ(platform::sum(CMap()), 0);
  EXPECT_EQ(platform::product(CMap()), 1);
  EXPECT_EQ(platform::maximum(m), 3);
  EXPECT_EQ(platform::minimum(m), 1);
  EXPECT_EQ(platform::length(m), 3u);
  EXPECT_TRUE(platform::null(CMap()));
  EXPECT_TRUE(platform::elem(2, m));
  EXPECT_FALSE(platform::elem(5, m));
  const std::vector<std::pair<std::string, std::function<void()>>> empties{
      {"foldr1: empty structure", [] { platform::foldr1([](int a, int) { return a; }, CMap()); }},
      {"foldl1: empty structure", [] { platform::foldl1([](int a, int) { return a; }, CMap()); }},
      {"maximum: empty structure", [] { platform::maximum(CMap()); }},
      {"minimum: empty structure", [] { platform::minimum(CMap()); }},
  };
  for (const auto& [message, f] : empties) EXPECT_EQ(errorText(f), message);

  // The search stops at the first match: later values are never compared.
  int compared = 0;
  // Value 1 comes first in trie order, so a single call settles the search.
  auto counted = platform::any([&](int v) { return ++compared, v == 1; }, m);
  EXPECT_TRUE(counted);
  EXPECT_EQ(compared, 1);
}

TEST(Bifoldable, KeysAndValuesInTrieOrder) {
  CMap m = cmapOf({{ck(2, 2), 20}, {ck(1, 1), 10}});
  using V = std::vector<int>;
  // Puts x before what is already gathered, as a right fold needs: {20}, {2, 20}, {10, 2, 20}, {1,
  // 10, 2, 20}. Appending in the left fold reaches the same list from the other end.
  auto front = [](int x, V acc) { return acc.insert(acc.begin(), x), acc; };
  auto back = [](V acc, int x) { return acc.push_back(x), acc; };
  const V want{1, 10, 2, 20};
  EXPECT_EQ(platform::bifoldr([&](const CK& k, V acc) { return front(k.id, acc); }, front, V(), m), want);
  EXPECT_EQ(platform::bifoldl([&](V acc, const CK& k) { return back(acc, k.id); }, back, V(), m), want);
  EXPECT_EQ(platform::bifoldMap([](const CK& k) { return V{k.id}; }, [](int v) { return V{v}; }, m), want);
}
