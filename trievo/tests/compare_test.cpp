// Equality, ordering and hashing of maps, and the order-insensitive list operations.
#include <gtest/gtest.h>

#include <vector>

#include <trievo/Data/HashMap/Internal/List.hpp>

#include "support.hpp"

using namespace trievo;
using namespace trievo_test;
using platform::Ordering;

namespace {
auto intCompare = [](int a, int b) { return platform::compare(a, b); };
auto intEq = [](int a, int b) { return a == b; };
}  // namespace

TEST(ListOps, UnorderedCompareDeleteAndPermutation) {
  using V = std::vector<int>;
  struct Case {
    V as, bs;
    Ordering want;
  };
  // The results are those of sorting both lists first: {3, 1} against {2, 1} compares as {1, 3}
  // against {1, 2}, and a list that is a prefix of the other is the lesser.
  for (const Case& c : std::vector<Case>{{{1, 2}, {2, 1}, Ordering::EQ},
                                         {{1}, {1, 2}, Ordering::LT},
                                         {{3, 1}, {2, 1}, Ordering::GT},
                                         {{1, 1, 2}, {1, 2, 2}, Ordering::LT},
                                         {{}, {}, Ordering::EQ}})
    EXPECT_EQ(unorderedCompare(intCompare, c.as, c.bs), c.want);
  EXPECT_TRUE(isPermutationBy(intEq, V{1, 2, 2}, V{2, 1, 2}));
  // Counts matter as well as membership: the second list has a single 1, so the other 1 finds no
  // partner.
  EXPECT_FALSE(isPermutationBy(intEq, V{1, 1, 2}, V{1, 2, 2}));
  EXPECT_FALSE(isPermutationBy(intEq, V{1}, V{}));
  EXPECT_TRUE(isPermutationBy(intEq, V{}, V{}));
  // Only the first 2 is removed; with no match the result is empty, not the unchanged list.
  EXPECT_EQ(deleteBy(intEq, 2, V{1, 2, 3, 2}), (V{1, 3, 2}));
  EXPECT_FALSE(deleteBy(intEq, 4, V{1, 2, 3, 2}).has_value());
}

TEST(MapEquality, CollisionArraysAreUnordered) {
  CMap ab = cmapOf({{ck(1, 5), 10}, {ck(2, 5), 20}});
  CMap ba = cmapOf({{ck(2, 5), 20}, {ck(1, 5), 10}});
  // Both keys hash to 5 and share one collision node. Their orders must really differ, or the
  // equalities below would prove nothing.
  ASSERT_NE(keys(ab), keys(ba));
  EXPECT_TRUE(ab == ba);
  EXPECT_EQ(platform::compare(ab, ba), Ordering::EQ);
  EXPECT_EQ(platform::hash(ab), platform::hash(ba));
  EXPECT_EQ(platform::hashWithSalt(7, ab), platform::hashWithSalt(7, ba));
  EXPECT_TRUE(equalKeys(CKEq{}, ab, ba));
  EXPECT_TRUE(platform::liftEq2([](const CK& a, const CK& b) { return a.id == b.id; }, intEq, ab, ba));

  CMap changed = insert(ck(1, 5), 11, ba);
  EXPECT_FALSE(ab == changed);
  EXPECT_TRUE(equalKeys(CKEq{}, ab, changed));
  EXPECT_FALSE(platform::liftEq([](int a, int b) { return a == b; }, ab, changed));
  // A value test that accepts everything leaves only the keys to compare, and they agree.
  EXPECT_TRUE(platform::liftEq([](int, int) { return true; }, ab, changed));
  EXPECT_TRUE(CMap() == CMap());
  EXPECT_FALSE(ab == CMap());
  // Same entries, different shapes cannot arise; different bitmaps are unequal.
  EXPECT_FALSE(cmapOf({{ck(1, 1), 1}}) == cmapOf({{ck(1, 2), 1}}));
}

TEST(MapOrdering, LeafSequencesByHashThenKeyThenValue) {
  CMap empty;
  CMap one = cmapOf({{ck(1, 1), 1}});
  CMap oneTwo = cmapOf({{ck(1, 1), 2}});
  CMap prefix = cmapOf({{ck(1, 1), 1}, {ck(2, 2), 1}});
  CMap high = cmapOf({{ck(3, Hash{1} << 63), 1}});
  // 34 is 2 + 32, so its low five bits pick the same root slot as hash 2 in the next map, and a
  // leaf there meets a collision.
  CMap leafThenBig = cmapOf({{ck(1, 1), 1}, {ck(4, 34), 1}});            // a leaf of hash 34 after slice 1
  CMap leafThenColl = cmapOf({{ck(1, 1), 1}, {ck(5, 2), 1}, {ck(6, 2), 1}});  // a collision of hash 2
  EXPECT_TRUE(empty < one);
  EXPECT_TRUE(one < prefix);
  EXPECT_TRUE(one < oneTwo);
  EXPECT_TRUE(one < high);  // 2^63 is a large unsigned hash
  // The node kind decides before the hash: by hash alone, 34 against 2 would give GT.
  EXPECT_EQ(platform::compare(leafThenBig, leafThenColl), Ordering::LT);  // Leaf before Collision
  EXPECT_EQ(platform::compare(leafThenColl, leafThenBig), Ordering::GT);

  // The operator table: max and min return one of their operands.
  using O = platform::Ord<CMap>;
  EXPECT_TRUE(O::le(one, one) && O::ge(one, one) && !O::lt(one, one) && !O::gt(one, one));
  EXPECT_TRUE(ptrEq(O::max(one, oneTwo), oneTwo));
  EXPECT_TRUE(ptrEq(O::min(one, oneTwo), one));
  // Equal to one but built separately, so ptrEq can tell which operand came back.
  CMap same = cmapOf({{ck(1, 1), 1}});
  EXPECT_TRUE(ptrEq(O::max(one, same), same));  // equal: max gives the second
  EXPECT_TRUE(ptrEq(O::min(one, same), one));   // equal: min gives the first
  EXPECT_TRUE(oneTwo > one && oneTwo >= one && one <= oneTwo);
  EXPECT_EQ(platform::liftCompare(intCompare, one, oneTwo), Ordering::LT);
  // The operands are swapped against the check before, so values 2 and 1 give GT.
  EXPECT_EQ(platform::liftCompare2([](const CK& a, const CK& b) { return platform::compare(a.id, b.id); }, intCompare, oneTwo, one),
            Ordering::GT);
}

TEST(MapHashing, LeavesUseTheirStoredHash) {
  const platform::Int s = 12345;
  // An empty map leaves the salt as it was.
  EXPECT_EQ(platform::hashWithSalt(s, CMap()), s);
  CMap one = cmapOf({{ck(1, 99), 7}});
  // The stored hash 99 is mixed into the salt first, and the result salts the value 7.
  EXPECT_EQ(platform::hashWithSalt(s, one), platform::hashWithSalt(platform::hashMix(s, 99), 7));
  EXPECT_EQ(platform::hash(one), platform::hashWithSalt(platform::defaultSalt, one));
  // The lifted hash hashes the key instead.
  auto hk = [](platform::Int salt, const CK& k) { return platform::hashWithSalt(salt, k); };
  auto hv = [](platform::Int salt, int v) { return platform::hashWithSalt(salt, v); };
  // The key's result becomes the salt for the value, so the order of the two calls matters.
  EXPECT_EQ(liftHashWithSalt2(hk, hv, s, one), hv(hk(s, ck(1, 99)), 7));
  // On collisions both agree and ignore the pair order.
  CMap ab = cmapOf({{ck(1, 5), 10}, {ck(2, 5), 20}});
  CMap ba = cmapOf({{ck(2, 5), 20}, {ck(1, 5), 10}});
  EXPECT_EQ(liftHashWithSalt2(hk, hv, s, ab), platform::hashWithSalt(s, ab));
  // Hashing ba against ab covers the pair order too; only the values get a custom function here.
  EXPECT_EQ(platform::liftHashWithSalt(hv, s, ba), platform::hashWithSalt(s, ab));
  EXPECT_NE(platform::hash(ab), platform::hash(insert(ck(1, 5), 11, ab)));
}

TEST(MapHashing, IntegerAndStringKeysHashThePlatformWay) {
  EXPECT_EQ(DefaultHash<std::int64_t>{}(42), static_cast<std::uint64_t>(platform::hash(std::int64_t{42})));
  EXPECT_EQ(DefaultHash<std::string>{}("abc"), static_cast<std::uint64_t>(platform::hash(std::string("abc"))));
  // -1 keeps its sign when widened to 64 bits, which gives all one bits, and is then mixed with
  // the default salt.
  EXPECT_EQ(DefaultHash<int>{}(-1), static_cast<std::uint64_t>(platform::hashMix(platform::defaultSalt, ~std::uint64_t{0})));
}

TEST(LeafSequence, ListsLeavesAndCollisionsInTrieOrder) {
  // Keys 2 and 3 share hash 1, so they form one collision in root slot 1. Hashes 3 and 35 share
  // root slot 3 and part one level down, in slots 0 and 1. Four entries therefore give three
  // items, the collision first.
  CMap m = cmapOf({{ck(1, 3), 1}, {ck(2, 1), 2}, {ck(3, 1), 3}, {ck(4, 3 | (1 << 5)), 4}});
  auto seq = leavesAndCollisions(m);
  ASSERT_EQ(seq.size(), 3u);
  EXPECT_EQ(seq[0].kind(), detail::Kind::Collision);
  EXPECT_EQ(seq[1].kind(), detail::Kind::Leaf);
  EXPECT_EQ(seq[1].key().id, 1);
  EXPECT_EQ(seq[2].key().id, 4);
  EXPECT_TRUE(leavesAndCollisions(CMap()).empty());
}
