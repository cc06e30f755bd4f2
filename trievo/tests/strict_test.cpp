// The value-strict interface: every stored value evaluated, the lazy interface leaving
// deferred values alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Data/Lazy.hpp>
#include <trievo/Data/HashMap/Strict.hpp>

#include "support.hpp"

using namespace trievo_test;
using trievo::Hash;
using trievo::HashMap;
using trievo::Maybe;
using LV = platform::Lazy<int>;
using LMap = HashMap<int, LV>;
using LCMap = HashMap<CK, LV, CKHash, CKEq>;
namespace S = trievo::Strict;

namespace {
// Raises msg when it is evaluated and not before. An error text in a test thus proves that the
// value was evaluated, and an empty text that it was left alone.
LV failing(const char* msg = "bad value") {
  return LV::delay([msg]() -> int { platform::error(msg); });
}
LV ready(int v) { return LV::ready(v); }
// Holds a harmless computation. Tests ask isEvaluated() on it to see whether an operation
// evaluated the value.
LV deferred(int v) {
  return LV::delay([v] { return v; });
}
}  // namespace

TEST(StrictInsertion, EvaluatesWhereTheLazyInterfaceDoesNot) {
  LMap m;
  EXPECT_EQ(errorText([&] { (void)trievo::insert(1, failing(), m); }), "");
  EXPECT_EQ(errorText([&] { (void)S::insert(1, failing(), m); }), "bad value");
  EXPECT_EQ(errorText([&] { (void)S::singleton(1, failing()); }), "bad value");
  LV d = deferred(5);
  LMap one = S::singleton(1, d);
  EXPECT_TRUE(d.isEvaluated());
  // The failing value is replaced by the later entry for key 1, yet the strict form evaluates it
  // on the way. The lazy form drops it unseen.
  EXPECT_EQ(errorText([&] { (void)S::fromList(std::vector<std::pair<int, LV>>{{1, failing()}, {1, ready(2)}}); }), "bad value");
  EXPECT_EQ(errorText([&] { (void)trievo::fromList(std::vector<std::pair<int, LV>>{{1, failing()}, {1, ready(2)}}); }), "");
  // The re-inserted stored value keeps the map.
  EXPECT_TRUE(trievo::ptrEq(S::insert(1, trievo::at(one, 1), one), one));
}

TEST(StrictAlteration, IdentityAndEvaluation) {
  LMap m = S::insert(2, ready(20), S::insert(1, ready(10), LMap()));
  // Returning the stored value (by address) keeps the map.
  EXPECT_TRUE(trievo::ptrEq(S::alter([](const LV* cur) { return cur; }, 1, m), m));
  // The new value is also 10 but is a separate object. Sameness is judged by the object, not by
  // its content, so a new map results.
  LMap fresh = S::alter([](const LV*) { return Maybe<LV>(ready(10)); }, 1, m);
  EXPECT_FALSE(trievo::ptrEq(fresh, m));
  EXPECT_EQ(errorText([&] { (void)S::alter([](const LV*) { return Maybe<LV>(failing()); }, 1, m); }), "bad value");
  EXPECT_EQ(errorText([&] { (void)trievo::alter([](const LV*) { return Maybe<LV>(failing()); }, 1, m); }), "");
  bool called = false;
  // Key 3 is absent, so the function must not run at all and the same map comes back.
  EXPECT_TRUE(trievo::ptrEq(S::update([&](const LV&) { return called = true, Maybe<LV>(); }, 3, m), m));
  EXPECT_FALSE(called);
  EXPECT_EQ(trievo::size(S::update([](const LV&) { return Maybe<LV>(); }, 1, m)), 1);
  // In the identity functor, the value comes back evaluated.
  LV d = deferred(7);
  // Mapping over the identity functor without a wrapper: g is applied straight to the value. This
  // lets the alterF forms return a plain map.
  auto fmapId = [](auto g, const auto& x) { return g(x); };
  LMap r = S::alterFEager(fmapId, [&](const LV*) { return Maybe<LV>(d); }, 3, m);
  EXPECT_TRUE(d.isEvaluated());
  EXPECT_EQ(trievo::at(r, 3).force(), 7);
  // The result of the next call is thrown away, and the value must have been evaluated all the
  // same.
  LV d2 = deferred(8);
  (void)S::alterF(fmapId, [&](const LV*) { return Maybe<LV>(d2); }, 4, m);
  EXPECT_TRUE(d2.isEvaluated());
}

TEST(StrictAdjust, RebuildsThePathWithoutIdentityTests) {
  using CM = HashMap<CK, int, CKHash, CKEq>;
  // Hashes 1 and 2 give leaves, while ids 3 and 4 share hash 7 and form a collision.
  CM m = cmapOf({{ck(1, 1), 1}, {ck(2, 2), 2}, {ck(3, 7), 3}, {ck(4, 7), 4}});
  auto id = [](int v) { return v; };
  CM same = S::adjust(id, ck(1, 1, 9), m);
  // Strict adjust does not test whether the value changed, so a function that returns its argument
  // still produces a new map. It also stores the key object passed in, which the tag 9 shows.
  EXPECT_FALSE(trievo::ptrEq(same, m));
  EXPECT_TRUE(same == m);
  EXPECT_EQ(entries(same)[0].first.tag, 9);  // the caller's key object
  // The hash is 33, whose low five bits equal those of key 1. The walk meets that branch, finds no
  // equal key and still rebuilds the path above it.
  CM absentBelow = S::adjust(id, ck(9, 1 | (1 << 5)), m);
  EXPECT_FALSE(trievo::ptrEq(absentBelow, m));
  EXPECT_TRUE(absentBelow == m);
  EXPECT_TRUE(trievo::null(S::adjust(id, ck(1, 1), CM())));
  CM root = cmapOf({{ck(1, 1), 1}});
  // With one leaf as the root there is no path to rebuild, so an absent key returns the same map.
  EXPECT_TRUE(trievo::ptrEq(S::adjust(id, ck(2, 2), root), root));
  CM inColl = S::adjust([](int v) { return v + 100; }, ck(4, 7), m);
  EXPECT_EQ(trievo::at(inColl, ck(4, 7)), 104);
  EXPECT_TRIE_VALID(inColl);
  LMap lm = S::insert(1, ready(1), LMap());
  EXPECT_EQ(errorText([&] { (void)S::adjust([](const LV&) { return failing(); }, 1, lm); }), "bad value");
}

TEST(StrictCollisionArrays, UpdateOrSnocAndUpdateWith) {
  using A = trievo::Array<trievo::L<CK, LV>>;
  // Starts from an array of length zero to cover appending where there is nothing to search.
  A empty = trievo::array::unsafeFreeze(trievo::array::new_<trievo::L<CK, LV>>(0));
  LV d = deferred(1);
  // The arguments are the key, the new value and the old value. The function is called on a match
  // only; without one the new value is evaluated and appended.
  auto keepOld = [](const CK&, const LV&, const LV& old) { return old; };
  A one = S::updateOrSnocWithKey(keepOld, ck(1, 5), d, empty);
  ASSERT_EQ(one.length(), 1);
  EXPECT_TRUE(d.isEvaluated());
  A two = S::updateOrSnocWithKey(keepOld, ck(2, 5), ready(2), one);
  A three = S::updateOrSnocWithKey(keepOld, ck(3, 5), ready(3), two);
  ASSERT_EQ(three.length(), 3);
  EXPECT_EQ(three[2].key().id, 3);
  // A match keeps the old value, the new key object, and never evaluates the new value.
  A swapped = S::updateOrSnocWithKey(keepOld, ck(2, 5, 7), failing(), three);
  EXPECT_EQ(swapped[1].key().tag, 7);
  EXPECT_EQ(swapped[1].value().force(), 2);
  std::vector<int> seen;
  // Records the tag to show that the function receives the caller's key object, here tag 4. New 9
  // and old 1 give 91.
  auto combine = [&](const CK& k, const LV& n, const LV& o) { return seen.push_back(k.tag), ready(n.force() * 10 + o.force()); };
  A combined = S::updateOrSnocWithKey(combine, ck(1, 5, 4), ready(9), three);
  EXPECT_EQ(seen, (std::vector<int>{4}));
  EXPECT_EQ(combined[0].value().force(), 91);
  // Key 8 has no match, so the same array returns. A match copies the array even when the function
  // gives back the stored value.
  EXPECT_TRUE(unsafeSameArray(S::updateWith([](const LV& v) { return v; }, ck(8, 5), three), three));
  EXPECT_FALSE(unsafeSameArray(S::updateWith([](const LV& v) { return v; }, ck(1, 5), three), three));
}

TEST(StrictCombining, InsertWithAndListForms) {
  LMap m = S::insert(1, ready(1), LMap());
  EXPECT_EQ(errorText([&] { (void)S::insertWith([](const LV&, const LV&) { return failing(); }, 1, ready(2), m); }), "bad value");
  // Key 2 is absent, so the function is not called and the plain value is stored.
  EXPECT_EQ(errorText([&] { (void)S::insertWith([](const LV&, const LV&) { return failing(); }, 2, ready(2), m); }), "");
  // Returning the old value does not keep the map here, unlike inserting the stored value again.
  LMap kept = S::insertWith([](const LV&, const LV& old) { return old; }, 1, ready(5), m);
  EXPECT_FALSE(trievo::ptrEq(kept, m));
  EXPECT_EQ(trievo::at(kept, 1).force(), 1);
  LV d = deferred(3);
  (void)S::insertWith([](const LV& n, const LV&) { return n; }, 3, d, m);
  EXPECT_TRUE(d.isEvaluated());

  using CM = HashMap<CK, int, CKHash, CKEq>;
  // New colliding keys are appended, so the slots hold ids 1, 2, 3. The later update of id 1
  // changes slot 0 to 10 + 1 = 11 and leaves that order alone.
  CM ab = S::insertWith([](int n, int) { return n; }, ck(2, 5), 2, cmapOf({{ck(1, 5), 1}}));
  CM abc = S::insertWith([](int n, int) { return n; }, ck(3, 5), 3, ab);
  CM again = S::insertWith([](int n, int o) { return n + o; }, ck(1, 5), 10, abc);
  EXPECT_EQ(entries(again), (std::vector<std::pair<CK, int>>{{ck(1, 5), 11}, {ck(2, 5), 2}, {ck(3, 5), 3}}));
  EXPECT_TRIE_VALID(again);

  std::vector<std::pair<int, int>> xs{{1, 1}, {1, 2}, {1, 3}};
  auto fw = S::fromListWith([](int n, int o) { return n * 10 + o; }, xs);
  EXPECT_EQ(trievo::at(fw, 1), 3 * 10 + (2 * 10 + 1));  // f(3, f(2, 1))
  // The second entry gives 1000 + 20 + 1 = 1021, and the third gives 1000 + 30 + 1021 = 2051.
  auto fk = S::fromListWithKey([](int k, int n, int o) { return k * 1000 + n * 10 + o; }, xs);
  EXPECT_EQ(trievo::at(fk, 1), 1000 + 30 + (1000 + 20 + 1));
  EXPECT_TRUE(trievo::null(S::fromList(std::vector<std::pair<int, int>>{})));
  // The key occurs once, so the combining function never runs. The error comes from evaluating the
  // listed value itself.
  EXPECT_EQ(errorText([&] { (void)S::fromListWith([](const LV&, const LV&) { return ready(0); }, std::vector<std::pair<int, LV>>{{1, failing()}}); }),
            "bad value");
}

TEST(StrictSetOperations, CombinedValuesEvaluatedDuringTheWalk) {
  LMap a = S::insert(1, ready(1), LMap()), b = S::insert(1, ready(2), LMap());
  auto bad = [](const LV&, const LV&) { return failing(); };
  EXPECT_EQ(errorText([&] { (void)S::unionWith(bad, a, b); }), "bad value");
  EXPECT_EQ(errorText([&] { (void)trievo::unionWith(bad, a, b); }), "");
  // With one side empty the other map is returned as it is and the failing function is not called.
  EXPECT_TRUE(trievo::ptrEq(S::unionWith(bad, a, LMap()), a));
  EXPECT_TRUE(trievo::ptrEq(S::unionWith(bad, LMap(), a), a));

  // A left leaf appended to a right collision is evaluated.
  LCMap coll = S::insert(ck(2, 5), ready(2), S::insert(ck(1, 5), ready(1), LCMap()));
  // The lazy insert matters here: the strict one would raise the error while building the map,
  // before the union under test is reached.
  LCMap leaf = trievo::insert(ck(3, 5), failing(), LCMap());
  EXPECT_EQ(errorText([&] { (void)S::unionWithKey([](const CK&, const LV& l, const LV&) { return l; }, leaf, coll); }), "bad value");
  LCMap leaf2 = trievo::insert(ck(2, 5, 8), ready(20), LCMap());
  // Id 2 is in both maps, so its values add up to 2 + 20 = 22 in slot 1 of the collision.
  LCMap merged = S::unionWithKey([](const CK&, const LV& l, const LV& r) { return ready(l.force() + r.force()); }, coll, leaf2);
  EXPECT_EQ(merged.root().pairs()[1].key().tag, 8);  // the right map's key object
  EXPECT_EQ(merged.root().pairs()[1].value().force(), 22);

  EXPECT_EQ(errorText([&] { (void)S::intersectionWith(bad, a, b); }), "bad value");
  EXPECT_TRUE(trievo::null(S::intersectionWith(bad, a, LMap())));
  auto none = [](const LV&, const LV&) { return Maybe<LV>(); };
  // Key 2 is missing from b, so the function does not see it. Its value is evaluated nonetheless,
  // because the strict difference also evaluates the left entries it keeps.
  EXPECT_EQ(errorText([&] { (void)S::differenceWith(none, trievo::insert(2, failing(), a), b); }), "bad value");
  EXPECT_EQ(trievo::size(S::differenceWith(none, a, b)), 0);
  LMap kept = S::differenceWith([](const LV& x, const LV&) { return Maybe<LV>(x); }, a, b);
  EXPECT_EQ(trievo::at(kept, 1).force(), 1);
}

TEST(StrictMapping, ComputesEveryValueAtOnce) {
  LMap m = S::insert(2, ready(2), S::insert(1, ready(1), LMap()));
  EXPECT_EQ(errorText([&] { (void)S::map([](const LV&) { return failing(); }, m); }), "bad value");
  EXPECT_EQ(errorText([&] { (void)trievo::map([](const LV&) { return failing(); }, m); }), "");
  EXPECT_EQ(errorText([&] { (void)S::mapMaybe([](const LV&) { return Maybe<LV>(failing()); }, m); }), "bad value");
  std::vector<int> calls;
  auto r = S::mapWithKey([&](int k, const LV& v) { return calls.push_back(k), v.force() * 2; }, m);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(trievo::at(r, 2), 4);
  LV d = deferred(9);
  // Both keys receive the same deferred value. It must be evaluated by the traversal itself,
  // before anyone reads the result.
  auto t = S::traverseWithKey([&](int, const LV&) { return platform::Identity<LV>{d}; }, m);
  EXPECT_TRUE(d.isEvaluated());
  EXPECT_EQ(trievo::size(t.runIdentity), 2);
  LV d2 = deferred(9);
  // A vector stands for a choice of results. Each key offers one, so there is 1 * 1 = 1 combined
  // map.
  auto tv = S::traverseWithKey([&](int, const LV&) { return std::vector<LV>{d2}; }, m);
  EXPECT_TRUE(d2.isEvaluated());
  EXPECT_EQ(tv.size(), 1u);
}

TEST(StrictStops, FixedMessages) {
  // These functions do nothing but stop with an error, and the test pins the exact wording.
  EXPECT_EQ(errorText([] { S::test_bottom(); }), "Data.HashMap.alterF internal error: hit test_bottom");
  EXPECT_EQ(errorText([] { S::bogusRaw(); }), "Data.HashMap.alterF internal error: hit bogus#");
  EXPECT_EQ(errorText([] { S::impossibleAdjust(); }), "Data.HashMap.alterF internal error: impossible adjust");
}
