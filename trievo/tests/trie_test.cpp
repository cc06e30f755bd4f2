// Worked examples of the trie operations: shapes, key and value placement, identity.
#include <functional>
#include <latch>
#include <thread>

#include <platform/Control/Exception.hpp>

#include "support.hpp"

using namespace trievo;
using namespace trievo_test;
using K = detail::Kind;

namespace {

// An equality that records the tags of its arguments, in order.
std::vector<std::pair<int, int>>& eqLog() {
  static std::vector<std::pair<int, int>> log;
  return log;
}
struct LogEq {
  bool operator()(const CK& a, const CK& b) const {
    eqLog().emplace_back(a.tag, b.tag);
    return a.id == b.id;
  }
};
using LMap = HashMap<CK, int, CKHash, LogEq>;

CMap mapOf(std::vector<std::pair<CK, int>> xs) { return fromList<CKHash, CKEq>(xs); }

std::vector<int> ids(const CMap& m) {
  std::vector<int> out;
  for (auto& [k, v] : entries(m)) out.push_back(k.id);
  return out;
}
std::vector<int> tags(const CMap& m) {
  std::vector<int> out;
  for (auto& [k, v] : entries(m)) out.push_back(k.tag);
  return out;
}
std::vector<int> values(const CMap& m) {
  std::vector<int> out;
  for (auto& [k, v] : entries(m)) out.push_back(v);
  return out;
}
const Node<CK, int>& child(const Node<CK, int>& n, int i) { return n.childBlock()->slots()[i]; }

std::string errorMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "no error";
}

}  // namespace

TEST(Slicing, IndexMaskAndSparseIndex) {
  EXPECT_EQ(index(0xF000000000000000ULL, 60), 15);
  EXPECT_EQ(index(~0ULL, 60), 15);
  EXPECT_EQ(index(~0ULL, 55), 31);
  EXPECT_EQ(index(0x21, 5), 1);
  EXPECT_EQ(mask(0x21, 0), 2u);
  EXPECT_EQ(sparseIndex(0b10110, 0b10000), 2);
  EXPECT_EQ(fullBitmap, 0xFFFFFFFFu);
}

TEST(Representation, TwoBuildsChainsInSliceOrder) {
  Node<CK, int> leaf = Leaf<CK, int>(0x8000000000000000ULL, ck(2, 0x8000000000000000ULL), 2);
  Node<CK, int> n = two<CK, int>(0, 0, ck(1, 0), 1, 0x8000000000000000ULL, leaf);
  for (int level = 0; level < 12; ++level) {
    ASSERT_EQ(n.kind(), K::BitmapIndexed) << level;
    ASSERT_EQ(n.bitmap(), 1u) << level;
    ASSERT_EQ(n.childBlock()->len(), 1u);
    Node<CK, int> c = child(n, 0);
    n = c;
  }
  EXPECT_EQ(n.bitmap(), 0x101u);
  EXPECT_EQ(child(n, 0).key().id, 1);
  EXPECT_TRUE(ptrEq(child(n, 1), leaf));
  EXPECT_TRIE_VALID(CMap(two<CK, int>(0, 0, ck(1, 0), 1, 0x8000000000000000ULL, leaf)));

  for (auto [h1, h2] : {std::pair<Hash, Hash>{1, 2}, {2, 1}}) {
    Node<CK, int> t = two<CK, int>(0, h1, ck(1, h1), 1, h2, Leaf<CK, int>(h2, ck(2, h2), 2));
    EXPECT_EQ(t.bitmap(), 0x6u);
    EXPECT_EQ(child(t, 0).hash(), 1u);
  }
}

TEST(Representation, SizeNullAndCollision) {
  CMap e;
  EXPECT_TRUE(null(e));
  EXPECT_EQ(size(e), 0);
  CMap c = mapOf({{ck(1, 7), 1}, {ck(2, 7), 2}, {ck(3, 7), 3}});
  EXPECT_EQ(c.root().kind(), K::Collision);
  EXPECT_EQ(size(c), 3);
  EXPECT_FALSE(null(c));
  Node<CK, int> two = collision<CK, int>(7, L<CK, int>(ck(5, 7), 5), L<CK, int>(ck(6, 7), 6));
  EXPECT_EQ(ids(CMap(two)), (std::vector<int>{5, 6}));
  EXPECT_TRIE_VALID(CMap(two));
  EXPECT_TRUE(ptrEq(singleton<CKHash, CKEq>(ck(1, 1), 1), singleton<CKHash, CKEq>(ck(1, 1), 1)) == false);
}

TEST(Lookup, CollisionsPositionsAndKeyOrder) {
  LMap m = fromList<CKHash, LogEq>(std::vector<std::pair<CK, int>>{{ck(1, 9, 1), 10}, {ck(2, 9, 2), 20}});
  EXPECT_EQ(lookupRecordCollision(9, ck(1, 9), m).position, 0);
  EXPECT_EQ(lookupRecordCollision(9, ck(2, 9), m).position, 1);
  eqLog().clear();
  EXPECT_FALSE(member(ck(3, 9, 3), m));
  EXPECT_EQ(eqLog(), (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}}));  // searched key first

  LMap one = singleton<CKHash, LogEq>(ck(1, 5, 1), 1);
  auto r = lookupRecordCollision(5, ck(1, 5), one);
  EXPECT_TRUE(r.present);
  EXPECT_EQ(r.position, -1);
  eqLog().clear();
  EXPECT_FALSE(member(ck(1, 5 | (1ULL << 40), 4), one));  // differs only in deep bits
  EXPECT_TRUE(eqLog().empty());

  CMap e;
  EXPECT_EQ(findWithDefault(7, ck(1, 1), e), 7);
  EXPECT_FALSE(lookup(ck(1, 1), e).has_value());
  EXPECT_EQ(errorMessage([&] { (void)at(e, ck(1, 1)); }), "Data.HashMap.Internal.(!): key not found");
  try {
    (void)at(e, ck(1, 1));
  } catch (const platform::ErrorCall& err) {
    auto entries = platform::getCallStack(err.callStack());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(platform::toUtf8(entries[0].first), "error");
    EXPECT_EQ(entries[0].second.srcLocStartLine, 774);
    EXPECT_EQ(entries[0].second.srcLocStartCol, 16);
    EXPECT_EQ(entries[0].second.srcLocEndCol, 21);
  }
  auto frozen = platform::freezeCallStack(platform::emptyCallStack());
  try {
    (void)at(e, ck(1, 1), frozen);
  } catch (const platform::ErrorCall& err) {
    EXPECT_TRUE(platform::getCallStack(err.callStack()).empty());
  }
}

TEST(Insert, IdentityAndKeyObjects) {
  CMap m = insert(ck(1, 3, 1), 100, CMap());
  EXPECT_EQ(m.root().kind(), K::Leaf);
  EXPECT_EQ(m.root().hash(), 3u);
  // The very stored value object: the same map, the stored key object kept.
  CMap same = insert(ck(1, 3, 2), at(m, ck(1, 3)), m);
  EXPECT_TRUE(ptrEq(same, m));
  EXPECT_EQ(tags(same), (std::vector<int>{1}));
  // An equal but different value object: a new map with the new key object.
  CMap fresh = insert(ck(1, 3, 2), 100, m);
  EXPECT_FALSE(ptrEq(fresh, m));
  EXPECT_EQ(tags(fresh), (std::vector<int>{2}));
}

TEST(Insert, CollisionsKeepSlots) {
  CMap m = insert(ck(1, 4), 1, CMap());
  m = insert(ck(2, 4), 2, m);
  EXPECT_EQ(m.root().kind(), K::Collision);
  EXPECT_EQ(ids(m), (std::vector<int>{1, 2}));
  m = insert(ck(3, 4), 3, m);
  EXPECT_EQ(ids(m), (std::vector<int>{1, 2, 3}));
  CMap again = insert(ck(1, 4, 9), 10, m);
  EXPECT_EQ(ids(again), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(values(again), (std::vector<int>{10, 2, 3}));
  EXPECT_EQ(tags(again)[0], 9);
  // A different hash wraps the collision node: beside it, or below a chain.
  CMap beside = insert(ck(5, 5), 5, m);
  EXPECT_EQ(beside.root().bitmap(), 0x30u);
  EXPECT_EQ(child(beside.root(), 0).kind(), K::Collision);
  CMap below = insert(ck(6, 4 + 32), 6, m);
  EXPECT_EQ(below.root().bitmap(), 0x10u);
  EXPECT_EQ(child(below.root(), 0).bitmap(), 0x3u);
  EXPECT_TRIE_VALID(beside);
  EXPECT_TRIE_VALID(below);
}

TEST(Insert, ThirtySecondChildMakesFull) {
  CMap m;
  for (int i = 0; i < 31; ++i) m = insert(ck(i, static_cast<Hash>(i)), i, m);
  EXPECT_EQ(m.root().kind(), K::BitmapIndexed);
  EXPECT_EQ(insert(ck(100, 32), 1, m).root().kind(), K::BitmapIndexed);  // slice 0 already present
  CMap f = insert(ck(31, 31), 31, m);
  EXPECT_EQ(f.root().kind(), K::Full);
  EXPECT_TRIE_VALID(f);
  // A Full root losing a whole child becomes a 31-child branch without that bit.
  CMap back = delete_(ck(7, 7), f);
  EXPECT_EQ(back.root().kind(), K::BitmapIndexed);
  EXPECT_EQ(back.root().bitmap(), 0xFFFFFFFFu & ~(1u << 7));
  EXPECT_TRIE_VALID(back);
  // Losing an entry whose subtree keeps others leaves it Full.
  CMap f2 = insert(ck(200, 7 + 32), 1, f);
  EXPECT_EQ(delete_(ck(7, 7), f2).root().kind(), K::Full);
}

TEST(Insert, KeyExistsAndNewKeyWorkers) {
  CMap m = mapOf({{ck(1, 8), 1}, {ck(2, 9), 2}});
  CMap r = insertKeyExists(-1, 8, ck(1, 8, 5), 11, m);
  EXPECT_EQ(at(r, ck(1, 8)), 11);
  CMap c = mapOf({{ck(1, 8), 1}, {ck(2, 8), 2}});
  EXPECT_EQ(values(insertKeyExists(1, 8, ck(2, 8), 22, c)), (std::vector<int>{1, 22}));
  EXPECT_EQ(ids(insertNewKey(8, ck(3, 8), 3, c)), (std::vector<int>{1, 2, 3}));
  // A leaf keeps its stored hash even when handed another.
  CMap one = singleton<CKHash, CKEq>(ck(1, 8), 1);
  Node<CK, int> rewritten = detail::insertKeyExistsGo<CK, int>(-1, 99, ck(1, 8), 2, one.root());
  EXPECT_EQ(rewritten.hash(), 8u);
}

// The position workers trust the recorded position, not the hash they are handed: a leaf
// they reach keeps its stored hash (or goes), whatever hash the caller passes.
TEST(Insert, PositionWorkersReachLeavesWhateverHashTheyAreHanded) {
  struct Case {
    const char* name;
    CMap m;
    Hash handed;
  };
  const Case cases[] = {
      {"root leaf", singleton<CKHash, CKEq>(ck(1, 8), 1), 99},
      {"leaf under a branch", mapOf({{ck(1, 8), 1}, {ck(2, 9), 2}}), 8 + (7ULL << 5)},
  };
  for (const Case& c : cases) {
    CMap r = insertKeyExists(-1, c.handed, ck(1, 8, 5), 2, c.m);
    EXPECT_EQ(at(r, ck(1, 8)), 2) << c.name;
    EXPECT_EQ(lookupRecordCollision(8, ck(1, 8), r).position, -1) << c.name;
    EXPECT_TRIE_VALID(r) << c.name;
    CMap d = deleteKeyExists(-1, c.handed, ck(1, 8), c.m);
    EXPECT_FALSE(member(ck(1, 8), d)) << c.name;
    EXPECT_EQ(size(d), size(c.m) - 1) << c.name;
  }
}

// The new-key worker compares no keys: handed a key that is present, it stores it twice,
// which the checker then reports.
TEST(Insert, NewKeyWorkerStoresAPresentKeyTwice) {
  struct Case {
    const char* name;
    CMap m;
    const char* text;
  };
  const Case cases[] = {
      {"leaf", singleton<CKHash, CKEq>(ck(1, 8), 1),
       "Invalid (INV10_Collision_duplicate_key 1 8) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
      {"collision", mapOf({{ck(1, 8), 1}, {ck(2, 8), 2}}),
       "Invalid (INV10_Collision_duplicate_key 1 8) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
  };
  for (const Case& c : cases) {
    CMap r = insertNewKey(8, ck(1, 8, 5), 9, c.m);
    EXPECT_EQ(size(r), size(c.m) + 1) << c.name;
    EXPECT_EQ(r.root().kind(), K::Collision) << c.name;
    EXPECT_EQ(r.root().pairs()[r.root().pairs().length() - 1].key().tag, 5) << c.name;
    EXPECT_EQ(validText(r), c.text) << c.name;
  }
}

TEST(Delete, ContractionRules) {
  CMap e;
  EXPECT_TRUE(null(delete_(ck(1, 1), e)));
  CMap one = singleton<CKHash, CKEq>(ck(1, 1), 1);
  EXPECT_TRUE(null(delete_(ck(1, 1), one)));
  // Absent keys, also beside a key of the same hash: the very map.
  CMap c2 = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}});
  EXPECT_TRUE(ptrEq(delete_(ck(3, 6), c2), c2));
  EXPECT_TRUE(ptrEq(delete_(ck(3, 7), c2), c2));
  CMap leafLeft = delete_(ck(1, 6), c2);
  EXPECT_EQ(leafLeft.root().kind(), K::Leaf);
  EXPECT_EQ(leafLeft.root().hash(), 6u);
  EXPECT_EQ(ids(leafLeft), (std::vector<int>{2}));
  CMap c3 = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}, {ck(3, 6), 3}});
  EXPECT_EQ(ids(delete_(ck(2, 6), c3)), (std::vector<int>{1, 3}));
  // Two leaves under the root: the other leaf becomes the whole map.
  CMap two = mapOf({{ck(1, 1), 1}, {ck(2, 2), 2}});
  EXPECT_EQ(delete_(ck(1, 1), two).root().kind(), K::Leaf);
  // A chain of one-child nodes lifts the remaining leaf to the root.
  CMap chain = mapOf({{ck(1, 0), 1}, {ck(2, 1ULL << 10), 2}});
  EXPECT_EQ(chain.root().bitmap(), 1u);
  CMap lifted = delete_(ck(2, 1ULL << 10), chain);
  EXPECT_EQ(lifted.root().kind(), K::Leaf);
  EXPECT_EQ(ids(lifted), (std::vector<int>{1}));
  // A two-child branch whose other child is a branch keeps a one-child branch.
  CMap mixed = mapOf({{ck(1, 1), 1}, {ck(2, 2), 2}, {ck(3, 2 + 32), 3}});
  CMap kept = delete_(ck(1, 1), mixed);
  EXPECT_EQ(kept.root().kind(), K::BitmapIndexed);
  EXPECT_EQ(kept.root().bitmap(), 0x4u);
  EXPECT_TRIE_VALID(kept);
  // The worker that trusts a recorded position.
  EXPECT_EQ(ids(deleteKeyExists(1, 6, ck(2, 6), c3)), (std::vector<int>{1, 3}));
  EXPECT_EQ(deleteKeyExists(0, 6, ck(1, 6), c2).root().kind(), K::Leaf);
}

TEST(Alter, IdentityAndShapes) {
  CMap m = mapOf({{ck(1, 1), 10}, {ck(2, 2), 20}});
  auto nothing = [](const int*) -> Maybe<int> { return std::nullopt; };
  EXPECT_TRUE(ptrEq(alter(nothing, ck(3, 3), m), m));
  EXPECT_TRUE(ptrEq(alter([](const int* v) { return v; }, ck(1, 1), m), m));
  CMap fresh = alter([](const int* v) -> Maybe<int> { return *v; }, ck(1, 1, 4), m);
  EXPECT_FALSE(ptrEq(fresh, m));
  EXPECT_EQ(tags(fresh)[0], 4);
  auto bump = [](Maybe<int> v) -> Maybe<int> { return v ? *v + 1 : 0; };
  EXPECT_EQ(values(alter(bump, ck(3, 3), m)), (std::vector<int>{10, 20, 0}));
  CMap c = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}});
  EXPECT_EQ(alter(nothing, ck(1, 6), c).root().kind(), K::Leaf);
  // update: f is not called for an absent key.
  bool called = false;
  auto f = [&](int) -> Maybe<int> {
    called = true;
    return std::nullopt;
  };
  EXPECT_TRUE(ptrEq(update(f, ck(9, 9), m), m));
  EXPECT_FALSE(called);
  EXPECT_EQ(ids(update(f, ck(1, 1), m)), (std::vector<int>{2}));
}

TEST(Alter, FunctorForms) {
  // A functor that only records its argument: fmap never runs the map-building step.
  struct Const {
    Maybe<int> seen;
  };
  auto constFmap = [](auto&&, const Const& c) { return c; };
  CMap m = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}, {ck(3, 3), 3}});
  Const got = alterF(constFmap, [](const int* v) { return Const{v ? Maybe<int>(*v) : std::nullopt}; }, ck(2, 6), m);
  EXPECT_EQ(got.seen, Maybe<int>(2));
  // The identity functor.
  auto idFmap = [](auto&& g, const auto& x) { return g(x); };
  auto keep = [](const int* v) { return v; };
  // In a collision, keeping the stored value: the eager form keeps the map, the general one builds anew.
  EXPECT_TRUE(ptrEq(alterFEager(idFmap, keep, ck(2, 6), m), m));
  EXPECT_FALSE(ptrEq(alterF(idFmap, keep, ck(2, 6), m), m));
  EXPECT_TRUE(ptrEq(alterF(idFmap, keep, ck(3, 3), m), m));
  auto drop = [](const int*) -> Maybe<int> { return std::nullopt; };
  EXPECT_EQ(ids(alterF(idFmap, drop, ck(2, 6), m)), ids(alterFEager(idFmap, drop, ck(2, 6), m)));
  EXPECT_TRUE(ptrEq(alterF(idFmap, drop, ck(7, 7), m), m));
  EXPECT_EQ(ids(alterFWeird(idFmap, 0, 0, drop, ck(3, 3), m)), (std::vector<int>{1, 2}));
  EXPECT_EQ(errorMessage([] { test_bottom(); }), "Data.HashMap.alterF internal error: hit test_bottom");
  EXPECT_EQ(errorMessage([] { bogusRaw(); }), "Data.HashMap.alterF internal error: hit bogus#");
}

TEST(Stops, CarryTheCallSiteOfTheirModule) {
  struct Case {
    std::function<void()> raise;
    const char* module;
    const char* file;
  };
  for (const Case& c : std::vector<Case>{
           {[] { test_bottom(); }, "Data.HashMap.Internal", "./Data/HashMap/Internal"},
           {[] { bogusRaw(); }, "Data.HashMap.Internal", "./Data/HashMap/Internal"},
           {[] { (void)at(CMap(), ck(1, 1)); }, "Data.HashMap.Internal", "./Data/HashMap/Internal"},
           {[] { detail::undefinedElement(); }, "Data.HashMap.Internal.Array", "./Data/HashMap/Internal/Array"}}) {
    try {
      c.raise();
      ADD_FAILURE() << "no error from " << c.module;
    } catch (const platform::ErrorCall& e) {
      auto entries = e.callStack().entries();
      ASSERT_EQ(entries.size(), 1u) << c.module;
      EXPECT_EQ(platform::toUtf8(entries[0].first), "error");
      EXPECT_EQ(platform::toUtf8(entries[0].second.srcLocModule), c.module);
      EXPECT_EQ(platform::toUtf8(entries[0].second.srcLocFile), c.file);
      EXPECT_EQ(platform::toUtf8(entries[0].second.srcLocPackage), "trievo");
    }
  }
}

TEST(CollisionArrays, UpdateSnocAndConcat) {
  using P = L<CK, int>;
  Array<P> ab = array::pair(P(ck(1, 0, 1), 1), P(ck(2, 0, 1), 2));
  auto newer = [](const CK&, int n, int) { return n; };
  Array<P> r = updateOrSnocWithKey<CKEq>(newer, ck(2, 0, 7), 9, ab);
  ASSERT_EQ(r.length(), 2);
  EXPECT_EQ(r[1].value(), 9);
  EXPECT_EQ(r[1].key().tag, 7);
  Array<P> older = updateOrSnocWithKey<CKEq>([](const CK&, int, int o) { return o; }, ck(2, 0, 7), 9, ab);
  EXPECT_EQ(older[1].value(), 2);
  EXPECT_EQ(older[1].key().tag, 7);
  EXPECT_EQ(updateOrSnocWithKey<CKEq>(newer, ck(3, 0), 9, ab).length(), 3);

  auto same = [](const int& v) -> const int& { return v; };
  EXPECT_TRUE(unsafeSameArray(updateWithRaw<CKEq>(same, ck(1, 0), ab), ab));
  EXPECT_TRUE(unsafeSameArray(updateWithRaw<CKEq>([](int v) { return v + 1; }, ck(5, 0), ab), ab));
  EXPECT_EQ(updateWithRaw<CKEq>([](int v) { return v + 1; }, ck(1, 0), ab)[0].value(), 2);

  Array<P> ca = array::pair(P(ck(3, 0), 3), P(ck(1, 0, 2), 4));
  Array<P> cat = updateOrConcatWithKey<CKEq>([](const CK&, int l, int rr) { return l + rr; }, ab, ca);
  ASSERT_EQ(cat.length(), 3);
  EXPECT_EQ(cat[0].key().id, 1);
  EXPECT_EQ(cat[0].key().tag, 1);  // the left key object
  EXPECT_EQ(cat[0].value(), 5);
  EXPECT_EQ(cat[1].value(), 2);
  EXPECT_EQ(cat[2].key().id, 3);
  EXPECT_EQ(updateOrConcatWithKey<CKEq>([](const CK&, int l, int rr) { return l * rr; }, ab, ab)[1].value(), 4);
  EXPECT_EQ(indexOf<CKEq>(ck(2, 0), ab), Maybe<std::int64_t>(1));
  EXPECT_FALSE(indexOf<CKEq>(ck(4, 0), ab).has_value());
}

TEST(Submap, WalksBothTries) {
  CMap e;
  CMap m = mapOf({{ck(1, 1), 1}, {ck(2, 2), 2}, {ck(3, 6), 3}, {ck(4, 6), 4}});
  EXPECT_TRUE(isSubmapOf(e, e));
  EXPECT_TRUE(isSubmapOf(e, m));
  EXPECT_FALSE(isSubmapOf(m, e));
  EXPECT_TRUE(isSubmapOf(m, m));
  EXPECT_TRUE(isSubmapOf(mapOf({{ck(2, 2), 2}}), m));
  EXPECT_FALSE(isSubmapOf(mapOf({{ck(2, 2), 3}}), m));
  auto le = [](int a, int b) { return a <= b; };
  EXPECT_TRUE(isSubmapOfBy(le, mapOf({{ck(2, 2), 1}}), mapOf({{ck(2, 2), 2}})));
  EXPECT_FALSE(isSubmapOfBy(le, mapOf({{ck(2, 2), 2}}), mapOf({{ck(2, 2), 1}})));
  // Collisions: longer never fits in shorter; permuted order fits.
  CMap c3 = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}, {ck(3, 6), 3}});
  CMap c2 = mapOf({{ck(2, 6), 2}, {ck(1, 6), 1}});
  EXPECT_FALSE(isSubmapOf(c3, c2));
  EXPECT_TRUE(isSubmapOf(c2, c3));
  // A Full node facing a branch.
  CMap full, part;
  for (int i = 0; i < 32; ++i) full = insert(ck(i, static_cast<Hash>(i)), i, full);
  for (int i = 0; i < 31; ++i) part = insert(ck(i, static_cast<Hash>(i)), i, part);
  EXPECT_FALSE(isSubmapOf(full, part));
  EXPECT_TRUE(isSubmapOf(part, full));
}

TEST(Union, PlacementAndKeys) {
  CMap e;
  CMap a = singleton<CKHash, CKEq>(ck(1, 1, 1), 10);
  EXPECT_TRUE(ptrEq(union_(a, e), a));
  EXPECT_TRUE(ptrEq(union_(e, a), a));
  CMap a2 = singleton<CKHash, CKEq>(ck(1, 1, 2), 20);
  EXPECT_TRUE(ptrEq(union_(a, a2), a));
  CMap w = unionWithKey([](const CK& k, int l, int r) { return k.tag * 1000 + l * 10 + r; }, a, a2);
  EXPECT_EQ(values(w), (std::vector<int>{1000 + 100 + 20}));
  // Hashes 1 and 33: a chain below slice 1.
  CMap u = union_(a, singleton<CKHash, CKEq>(ck(2, 33), 2));
  EXPECT_EQ(u.root().bitmap(), 0x2u);
  EXPECT_EQ(child(u.root(), 0).bitmap(), 0x3u);
  EXPECT_EQ(ids(u), (std::vector<int>{1, 2}));
  for (auto [l, r] : {std::pair<Hash, Hash>{1, 2}, {2, 1}}) {
    CMap x = union_(singleton<CKHash, CKEq>(ck(1, l), 1), singleton<CKHash, CKEq>(ck(2, r), 2));
    EXPECT_EQ(x.root().bitmap(), 0x6u);
    EXPECT_EQ(child(x.root(), 0).hash(), 1u);
  }
  // Leaf against leaf of one hash: a collision, the left pair first.
  EXPECT_EQ(ids(union_(singleton<CKHash, CKEq>(ck(5, 6), 5), singleton<CKHash, CKEq>(ck(4, 6), 4))), (std::vector<int>{5, 4}));
  // Leaf against collision: appended after the right pairs; an equal key takes the left key and value.
  CMap c = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}});
  EXPECT_EQ(ids(union_(singleton<CKHash, CKEq>(ck(3, 6), 3), c)), (std::vector<int>{1, 2, 3}));
  CMap lc = union_(singleton<CKHash, CKEq>(ck(2, 6, 7), 70), c);
  EXPECT_EQ(values(lc), (std::vector<int>{1, 70}));
  EXPECT_EQ(tags(lc), (std::vector<int>{0, 7}));
  // Collision against leaf with an equal key: the right key object, the left value.
  CMap cl = union_(c, singleton<CKHash, CKEq>(ck(2, 6, 8), 80));
  EXPECT_EQ(values(cl), (std::vector<int>{1, 2}));
  EXPECT_EQ(tags(cl), (std::vector<int>{0, 8}));
  // Two branches covering all slices give Full; a branch against Full gives Full.
  CMap lo, hi;
  for (int i = 0; i < 16; ++i) lo = insert(ck(i, static_cast<Hash>(i)), i, lo);
  for (int i = 16; i < 32; ++i) hi = insert(ck(i, static_cast<Hash>(i)), i, hi);
  CMap full = union_(lo, hi);
  EXPECT_EQ(full.root().kind(), K::Full);
  EXPECT_EQ(union_(lo, full).root().kind(), K::Full);
  EXPECT_TRIE_VALID(full);
  // A leaf added into a 31-child branch gives Full.
  CMap l31 = delete_(ck(5, 5), full);
  EXPECT_EQ(union_(l31, singleton<CKHash, CKEq>(ck(5, 5), 5)).root().kind(), K::Full);
}

TEST(Union, ListFormsAndRepetition) {
  CMap a = mapOf({{ck(1, 1), 1}}), b = mapOf({{ck(1, 1), 2}, {ck(2, 2), 2}});
  std::vector<CMap> one{a}, both{a, b};
  EXPECT_TRUE(ptrEq(unions(one), a));
  EXPECT_TRUE(ptrEq(platform::mconcat(one), a));
  EXPECT_TRUE(ptrEq(platform::Semigroup<CMap>::sconcat(platform::NonEmpty<CMap>(a)), a));
  EXPECT_TRUE(null(unions(std::vector<CMap>{})));
  EXPECT_TRUE(null(platform::mconcat(std::vector<CMap>{})));
  for (const CMap& m : {unions(both), platform::mconcat(both), platform::Semigroup<CMap>::sconcat(platform::NonEmpty<CMap>(a, {b}))})
    EXPECT_EQ(at(m, ck(1, 1)), 1);
  EXPECT_TRUE(ptrEq(platform::stimes(3, a), a));
  EXPECT_TRUE(null(platform::stimes(0, a)));
  EXPECT_EQ(errorMessage([&] { platform::stimes(-1, a); }), "stimesIdempotentMonoid: negative multiplier");
  EXPECT_TRUE(ptrEq(platform::sappend(a, CMap()), a));
  using N = Node<CK, int>;
  N x = Leaf<CK, int>(0, ck(1, 0), 1), y = Leaf<CK, int>(2, ck(2, 2), 2), z = Leaf<CK, int>(1, ck(3, 1), 3);
  // Bits 0 and 2 on the left, 1 and 2 on the right: one slot per slice, the shared slice merged.
  auto merged = unionArrayBy([](const N& l, const N&) { return l; }, 0b101, 0b110, array::pair(x, y), array::pair(z, z));
  ASSERT_EQ(merged.length(), 3);
  EXPECT_TRUE(ptrEq(merged[0], x));
  EXPECT_TRUE(ptrEq(merged[1], z));
  EXPECT_TRUE(ptrEq(merged[2], y));
}

TEST(Intersection, CollisionStepMatchesOutOfOrder) {
  // Three pairs of one hash matched in reverse order: every value meets its own partner.
  CMap left = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}, {ck(3, 6), 3}});
  CMap right = mapOf({{ck(3, 6), 30}, {ck(1, 6), 10}, {ck(2, 6), 20}});
  CMap r = intersectionWithKey([](const CK& k, int a, int b) { return k.id * 1000 + a * 100 + b; }, left, right);
  EXPECT_EQ(ids(r), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(values(r), (std::vector<int>{1110, 2220, 3330}));
  CMap right2 = mapOf({{ck(2, 6), 20}, {ck(3, 6), 30}, {ck(1, 6), 10}});
  EXPECT_EQ(values(intersectionWith([](int a, int b) { return a * 100 + b; }, left, right2)), (std::vector<int>{110, 220, 330}));
  // [a, b, c] against [c', a']: [a, c] with the first map's keys; against [b', d]: a leaf for b.
  CMap ca = mapOf({{ck(3, 6, 5), 0}, {ck(1, 6, 5), 0}});
  CMap ac = intersection(left, ca);
  EXPECT_EQ(ids(ac), (std::vector<int>{1, 3}));
  EXPECT_EQ(tags(ac), (std::vector<int>{0, 0}));
  CMap bd = mapOf({{ck(2, 6), 0}, {ck(9, 6), 0}});
  CMap b = intersection(left, bd);
  EXPECT_EQ(b.root().kind(), K::Leaf);
  EXPECT_EQ(values(b), (std::vector<int>{2}));
  // Calls during the walk in walk order.
  std::vector<int> order;
  (void)intersectionWithKeyRaw([&](const CK& k, int, int) {
    order.push_back(k.id);
    return 0;
  }, left, right);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Intersection, ProbesAndBranches) {
  CMap e;
  CMap m = mapOf({{ck(1, 1, 1), 1}, {ck(2, 2, 1), 2}});
  EXPECT_TRUE(null(intersection(m, e)));
  EXPECT_TRUE(null(intersection(e, m)));
  EXPECT_TRUE(null(intersection(singleton<CKHash, CKEq>(ck(1, 6), 1), singleton<CKHash, CKEq>(ck(2, 6), 2))));
  // The second map's single leaf: its key object, the first map's value.
  CMap r = intersection(m, singleton<CKHash, CKEq>(ck(1, 1, 9), 100));
  EXPECT_EQ(r.root().kind(), K::Leaf);
  EXPECT_EQ(tags(r), (std::vector<int>{9}));
  EXPECT_EQ(values(r), (std::vector<int>{1}));
  // A leaf of the first map found in a collision of the second.
  CMap c = mapOf({{ck(1, 6), 10}, {ck(2, 6), 20}});
  std::vector<int> seen;
  CMap lc = intersectionWithKeyRaw([&](const CK& k, int a, int b) {
    seen = {k.tag, a, b};
    return a + b;
  }, singleton<CKHash, CKEq>(ck(2, 6, 4), 1), c);
  EXPECT_EQ(lc.root().kind(), K::Leaf);
  EXPECT_EQ(seen, (std::vector<int>{4, 1, 20}));
  // With itself: the very leaf nodes of the input, new branch nodes.
  CMap self = intersection(m, m);
  EXPECT_FALSE(ptrEq(self, m));
  EXPECT_TRUE(ptrEq(child(self.root(), 0), child(m.root(), 0)));
  EXPECT_TRUE(ptrEq(child(self.root(), 1), child(m.root(), 1)));
  // Full against Full: children at slice 0 intersecting to nothing give a 31-child branch.
  CMap f1, f2;
  for (int i = 0; i < 32; ++i) {
    f1 = insert(ck(i, static_cast<Hash>(i)), i, f1);
    f2 = insert(ck(i == 0 ? 100 : i, static_cast<Hash>(i)), i, f2);
  }
  EXPECT_EQ(intersection(f1, f1).root().kind(), K::Full);
  CMap f31 = intersection(f1, f2);
  EXPECT_EQ(f31.root().kind(), K::BitmapIndexed);
  EXPECT_EQ(f31.root().bitmap(), 0xFFFFFFFEu);
  EXPECT_TRIE_VALID(f31);
  // One common slice holding a leaf: that leaf itself; holding a branch: a one-child branch.
  CMap x = mapOf({{ck(1, 1), 1}, {ck(2, 2), 2}}), y = mapOf({{ck(1, 1), 1}, {ck(3, 3), 3}});
  EXPECT_EQ(intersection(x, y).root().kind(), K::Leaf);
  CMap p = mapOf({{ck(1, 1), 1}, {ck(2, 33), 2}, {ck(3, 2), 3}}), q = mapOf({{ck(1, 1), 1}, {ck(2, 33), 2}, {ck(4, 4), 4}});
  CMap pq = intersection(p, q);
  EXPECT_EQ(pq.root().bitmap(), 0x2u);
  EXPECT_TRIE_VALID(pq);
}

TEST(Difference, RebuildsByInsertion) {
  CMap e;
  CMap m = mapOf({{ck(1, 1), 1}, {ck(2, 6), 2}, {ck(3, 6), 3}});
  CMap d = difference(m, e);
  EXPECT_FALSE(ptrEq(d, m));
  EXPECT_EQ(ids(d), ids(m));
  EXPECT_TRUE(null(difference(e, m)));
  EXPECT_EQ(ids(difference(m, mapOf({{ck(3, 6), 0}}))), (std::vector<int>{1, 2}));
  std::vector<std::pair<int, int>> calls;
  CMap dw = differenceWith([&](int a, int b) -> Maybe<int> {
    calls.emplace_back(a, b);
    return a == 1 ? Maybe<int>(a + b) : std::nullopt;
  }, m, mapOf({{ck(1, 1, 5), 10}, {ck(2, 6), 20}}));
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}}));
  EXPECT_EQ(ids(dw), (std::vector<int>{1, 3}));
  EXPECT_EQ(values(dw), (std::vector<int>{11, 3}));
  EXPECT_EQ(tags(dw)[0], 0);  // m1's key object
}

TEST(Difference, ComposeAndMapKeys) {
  using SMap = HashMap<int, std::string>;
  CMap e;
  SMap bc = fromList(std::vector<std::pair<int, std::string>>{{1, "one"}, {2, "two"}});
  CMap ab = mapOf({{ck(1, 1), 1}, {ck(2, 2), 5}, {ck(3, 6), 2}, {ck(4, 6), 9}});
  auto r = compose(bc, ab);
  EXPECT_TRIE_VALID(r);
  EXPECT_EQ(size(r), 2);
  EXPECT_EQ(at(r, ck(1, 1)), "one");
  EXPECT_EQ(at(r, ck(3, 6)), "two");
  EXPECT_TRUE(null(compose(bc, e)));
  EXPECT_TRUE(null(compose(SMap(), ab)));
  // A collision with one survivor becomes a leaf; a branch with one surviving leaf becomes it.
  auto single = compose(bc, mapOf({{ck(3, 6), 2}, {ck(4, 6), 9}}));
  EXPECT_EQ(single.root().kind(), K::Leaf);
  EXPECT_EQ(compose(bc, mapOf({{ck(1, 1), 1}, {ck(2, 2), 5}})).root().kind(), K::Leaf);
  CMap full;
  for (int i = 0; i < 32; ++i) full = insert(ck(i, static_cast<Hash>(i)), 1, full);
  EXPECT_EQ(compose(bc, full).root().kind(), K::Full);

  // mapKeys: the last entry in trie order wins among equal new keys.
  auto one = mapKeys([](const CK&) { return 0; }, ab);
  EXPECT_EQ(size(one), 1);
  EXPECT_EQ(at(one, 0), values(ab).back());
  auto same = mapKeys([](const CK& k) { return k.id; }, ab);
  EXPECT_EQ(size(same), 4);
  EXPECT_TRIE_VALID(same);
}

TEST(FromList, OrderAndCombination) {
  EXPECT_TRUE(null(fromList(std::vector<std::pair<int, int>>{})));
  CMap m = mapOf({{ck(1, 1, 1), 1}, {ck(1, 1, 2), 2}});
  EXPECT_EQ(values(m), (std::vector<int>{2}));
  EXPECT_EQ(tags(m), (std::vector<int>{2}));
  using SMap = HashMap<int, std::string>;
  std::vector<std::pair<int, std::string>> xs{{7, "1"}, {7, "2"}, {7, "3"}};
  SMap w = fromListWith([](const std::string& n, const std::string& o) { return "f(" + n + "," + o + ")"; }, xs);
  EXPECT_EQ(at(w, 7), "f(3,f(2,1))");
  SMap wk = fromListWithKey([](int k, const std::string& n, const std::string& o) { return std::to_string(k) + n + o; }, xs);
  EXPECT_EQ(at(wk, 7), "7372" "1");
  // Colliding keys in order of first appearance; a repeat replaces in its slot.
  CMap c = mapOf({{ck(1, 6), 1}, {ck(2, 6), 2}, {ck(1, 6), 3}});
  EXPECT_EQ(ids(c), (std::vector<int>{1, 2}));
  EXPECT_EQ(values(c), (std::vector<int>{3, 2}));
  std::vector<std::pair<CK, int>> roots;
  for (int i = 0; i < 32; ++i) roots.emplace_back(ck(i, static_cast<Hash>(31 - i)), i);
  CMap full = mapOf(roots);
  EXPECT_EQ(full.root().kind(), K::Full);
  EXPECT_TRIE_VALID(full);
  // The result is an ordinary persistent map afterwards.
  auto before = entries(full);
  CMap more = insert(ck(99, 5 + 32), 1, full);
  EXPECT_EQ(size(more), 33);
  EXPECT_EQ(entries(full).size(), before.size());
  EXPECT_EQ(ids(full), [&] { std::vector<int> v; for (auto& [k, x] : before) v.push_back(k.id); return v; }());
}

TEST(Combining, InsertWithAndAdjust) {
  CMap m = mapOf({{ck(1, 1), 10}});
  bool called = false;
  auto f = [&](int n, int o) {
    called = true;
    return n * 100 + o;
  };
  EXPECT_EQ(at(insertWith(f, ck(2, 2), 5, m), ck(2, 2)), 5);
  EXPECT_FALSE(called);
  EXPECT_EQ(at(insertWith(f, ck(1, 1), 5, m), ck(1, 1)), 510);
  CMap c = insertWith(f, ck(2, 1), 2, m);
  EXPECT_EQ(ids(c), (std::vector<int>{1, 2}));
  CMap c2 = insertWith(f, ck(1, 1, 3), 3, c);
  EXPECT_EQ(ids(c2), (std::vector<int>{1, 2}));
  EXPECT_EQ(tags(c2)[0], 3);
  // adjust: an absent key keeps the map, also beside a leaf or collision of the same hash.
  CMap e;
  auto inc = [](int v) { return v + 1; };
  EXPECT_TRUE(ptrEq(adjust(inc, ck(1, 1), e), e));
  EXPECT_TRUE(ptrEq(adjust(inc, ck(5, 1), m), m));
  EXPECT_TRUE(ptrEq(adjust(inc, ck(5, 1), c), c));
  CMap adj = adjust(inc, ck(1, 1, 8), m);
  EXPECT_EQ(values(adj), (std::vector<int>{11}));
  EXPECT_EQ(tags(adj), (std::vector<int>{8}));
  // The engines with a function returning its argument keep the map.
  auto same = [](const int& v) -> const int& { return v; };
  EXPECT_TRUE(ptrEq(adjustRaw(same, ck(1, 1), m), m));
  EXPECT_TRUE(ptrEq(adjustRaw(same, ck(2, 1), c), c));
  EXPECT_TRUE(ptrEq(insertModifying(0, same, ck(1, 1), m), m));
  EXPECT_EQ(at(insertModifying(7, same, ck(3, 3), m), ck(3, 3)), 7);
}

TEST(Sharing, MapsShareNodesAcrossThreads) {
  // Reference counts are atomic: copies made and dropped on several threads leave the
  // shared map intact.
  CMap m;
  for (int i = 0; i < 2000; ++i) m = insert(ck(i, static_cast<Hash>(i) * 0x9E3779B97F4A7C15ULL), i, m);
  std::vector<std::thread> ts;
  std::latch start(4);
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < 50; ++round) {
        CMap mine = m;
        mine = insert(ck(5000 + t, 17), round, mine);
        mine = delete_(ck(round, static_cast<Hash>(round) * 0x9E3779B97F4A7C15ULL), mine);
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(size(m), 2000);
  EXPECT_TRIE_VALID(m);
}

namespace {
// The blocks of a trie whose count is not exactly one (read without taking references).
int blocksNotHeldOnce(const detail::Header* p) {
  if (!p) return 0;
  int bad = p->rc.load() == 1 ? 0 : 1;
  if (p->kind() == K::BitmapIndexed || p->kind() == K::Full) {
    auto* b = detail::childrenOf<CK, int>(p);
    for (std::uint32_t i = 0; i < b->len(); ++i) bad += blocksNotHeldOnce(b->slots()[i].raw());
  } else if (p->kind() == K::Collision) {
    auto* c = detail::pairsOf<CK, int>(p);
    for (std::uint32_t i = 0; i < c->len(); ++i) bad += c->slots()[i].raw()->rc.load() == 1 ? 0 : 1;
  }
  return bad;
}
}  // namespace

TEST(Sharing, CountsStayExactWhenThreadsStartAfterCopies) {
  // Copies and path copies made before any thread starts (when counts may change the plain
  // way) and dropped afterwards on several threads, each making and dropping more of its
  // own: once every copy is gone, every block of the map is held exactly once again. A
  // count update lost between threads leaves a block held twice or freed early.
  CMap m;
  for (int i = 0; i < 3000; ++i) m = insert(ck(i, static_cast<Hash>(i) * 0x9E3779B97F4A7C15ULL), i, m);
  m = insert(ck(7001, 99), 1, insert(ck(7000, 99), 0, m));  // a collision node as well
  std::vector<CMap> before;
  for (int t = 0; t < 4; ++t) {
    before.push_back(m);
    before.push_back(insert(ck(8000 + t, 5), t, m));
    before.push_back(delete_(ck(t, static_cast<Hash>(t) * 0x9E3779B97F4A7C15ULL), m));
  }
  EXPECT_EQ(m.root().raw()->rc.load(), 5u);
  std::vector<std::thread> ts;
  std::latch start(4);
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int j = 0; j < 3; ++j) CMap gone = std::move(before[static_cast<std::size_t>(3 * t + j)]);
      for (int round = 0; round < 100; ++round) {
        CMap a = insert(ck(9000 + t, static_cast<Hash>(round) << 20), round, m);
        CMap b = delete_(ck(round, static_cast<Hash>(round) * 0x9E3779B97F4A7C15ULL), a);
        CMap c = delete_(ck(7000, 99), b);
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(blocksNotHeldOnce(m.root().raw()), 0);
  EXPECT_EQ(size(m), 3002);
  EXPECT_TRIE_VALID(m);
}
