// The forms of insert, insertWith and delete_ that take the map over (and the list
// constructions built on them) write into nodes nobody else holds: they must give the very
// maps the persistent forms give, leave every other holder's map untouched, and build maps
// the checker accepts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include <trievo/Data/HashMap/Strict.hpp>
#include <trievo/Data/HashSet.hpp>

#include "support.hpp"

namespace {

using namespace trievo_test;
using trievo::ptrEq;

// Keys drawn from a small hash space (many shared prefixes and full-hash collisions) or a
// wide one, with every step checked against the persistent form on a snapshot that stays
// shared with the map being changed.
struct Space {
  const char* name;
  std::uint64_t hashes;
};

class TransientUpdates : public ::testing::TestWithParam<Space> {};

TEST_P(TransientUpdates, GiveThePersistentResultsAndLeaveSharedMapsAlone) {
  const Space sp = GetParam();
  const std::uint32_t seed = 20261219;
  std::mt19937_64 rng(seed);
  CMap m;
  std::vector<CMap> snapshots;
  for (int step = 0; step < 3000; ++step) {
    const int id = static_cast<int>(rng() % 400);
    const CK key = ck(id, (static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ULL) % sp.hashes);
    const int op = static_cast<int>(rng() % 10);
    if (rng() % 50 == 0) snapshots.push_back(m);  // shares every node of m from here on
    const CMap before = m;
    const auto beforeEntries = entries(before);
    CMap expected;
    if (op < 5) {
      expected = trievo::insert(key, step, before);
      m = trievo::insert(key, step, std::move(m));
    } else if (op < 7) {
      auto f = [](int nv, int old) { return nv * 3 + old; };
      expected = trievo::insertWith(f, key, step, before);
      m = trievo::insertWith(f, key, step, std::move(m));
    } else {
      expected = trievo::delete_(key, before);
      m = trievo::delete_(key, std::move(m));
    }
    ASSERT_EQ(validText(m), "Valid") << sp.name << " seed " << seed << " step " << step;
    ASSERT_EQ(entries(m), entries(expected)) << sp.name << " seed " << seed << " step " << step;
    ASSERT_TRUE(platform::show(m) == platform::show(expected)) << "step " << step;
    ASSERT_EQ(entries(before), beforeEntries) << "a holder of the old map saw it change, step " << step;
  }
  for (const CMap& s : snapshots) ASSERT_EQ(validText(s), "Valid");
}

INSTANTIATE_TEST_SUITE_P(HashSpaces, TransientUpdates,
                         ::testing::Values(Space{"colliding", 24}, Space{"shallow", 1024}, Space{"wide", ~std::uint64_t{0}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TransientUpdates, KeepTheVeryMapWhereThePersistentFormsDo) {
  CMap m = cmapOf({{ck(1, 5), 10}, {ck(2, 37), 20}, {ck(3, 5), 30}});
  const CMap held = m;  // shared: the updates below must answer as the persistent ones
  CMap r = trievo::delete_(ck(9, 5), CMap(held));
  EXPECT_TRUE(ptrEq(r, held)) << "deleting an absent key keeps the map";
  const int* stored = trievo::lookupRaw(ck(2, 37), held);
  ASSERT_NE(stored, nullptr);
  r = trievo::insert(ck(2, 37), *stored, CMap(held));
  EXPECT_TRUE(ptrEq(r, held)) << "inserting the very stored value keeps the map";
}

TEST(TransientUpdates, ListConstructionsMatchPersistentInsertion) {
  std::vector<std::pair<std::int64_t, int>> xs;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 5000; ++i) xs.emplace_back(static_cast<std::int64_t>(rng() % 3000), i);
  trievo::HashMap<std::int64_t, int> byInsert;
  for (const auto& [k, v] : xs) byInsert = trievo::insert(k, v, byInsert);
  const auto built = trievo::fromList(xs);
  EXPECT_EQ(validText(built), "Valid");
  EXPECT_EQ(entries(built), entries(byInsert));

  auto sum = [](int a, int b) { return a + b; };
  trievo::HashMap<std::int64_t, int> byInsertWith;
  for (const auto& [k, v] : xs) byInsertWith = trievo::Strict::insertWith(sum, k, v, byInsertWith);
  trievo::HashMap<std::int64_t, int> moved;
  for (const auto& [k, v] : xs) moved = trievo::Strict::insertWith(sum, k, v, std::move(moved));
  EXPECT_EQ(validText(moved), "Valid");
  EXPECT_EQ(entries(moved), entries(byInsertWith));

  // Colliding hashes and repeated keys, enough of them for the trie-order construction: the
  // collisions list their keys in first-come order and the last pair's key object wins.
  std::vector<std::pair<CK, int>> cs;
  for (int i = 0; i < 3000; ++i) {
    const int id = static_cast<int>(rng() % 700);
    cs.emplace_back(ck(id, static_cast<std::uint64_t>(id % 97) * 0x10001ULL, i), i);
  }
  CMap csByInsert;
  for (const auto& [k, v] : cs) csByInsert = trievo::insert(k, v, csByInsert);
  const CMap csBuilt = cmapOf(cs);
  EXPECT_EQ(validText(csBuilt), "Valid");
  const auto got = entries(csBuilt), want = entries(csByInsert);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first.id, want[i].first.id) << i;
    EXPECT_EQ(got[i].first.tag, want[i].first.tag) << i;
    EXPECT_EQ(got[i].second, want[i].second) << i;
  }

  std::vector<std::int64_t> elems;
  for (const auto& [k, v] : xs) elems.push_back(k);
  auto set = trievo::hashset::fromList(elems);
  trievo::hashset::HashSet<std::int64_t> setByInsert;
  for (std::int64_t e : elems) setByInsert = trievo::hashset::insert(e, setByInsert);
  EXPECT_EQ(validText(set.asMap()), "Valid");
  EXPECT_EQ(entries(set.asMap()), entries(setByInsert.asMap()));
}

// A list long enough that the built map is moved into fresh blocks after its construction:
// colliding hashes, repeated keys and keys alone under their slice, against the map built
// by successive insertions in list order.
TEST(TransientUpdates, BigListConstructionsMatchInsertionInListOrder) {
  const int n = static_cast<int>(trievo::detail::relocateFrom) + 3000;
  std::mt19937_64 rng(11);
  std::vector<std::pair<CK, int>> cs;
  for (int i = 0; i < n; ++i) {
    const int id = static_cast<int>(rng() % static_cast<std::uint64_t>(n - n / 4));
    const std::uint64_t h = id % 5 == 0 ? static_cast<std::uint64_t>(id % 311) * 0x10001ULL : static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ULL;
    cs.emplace_back(ck(id, h, i), i);
  }
  CMap byInsert;
  for (const auto& [k, v] : cs) byInsert = trievo::insert(k, v, std::move(byInsert));
  const CMap built = cmapOf(cs);
  EXPECT_EQ(validText(built), "Valid");
  const auto got = entries(built), want = entries(byInsert);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].first.id, want[i].first.id) << i;
    ASSERT_EQ(got[i].first.tag, want[i].first.tag) << i;
    ASSERT_EQ(got[i].second, want[i].second) << i;
  }
  EXPECT_TRUE(built == byInsert);

  std::vector<CK> elems;
  for (const auto& [k, v] : cs) elems.push_back(k);
  const auto set = trievo::hashset::fromList<CKHash, CKEq>(elems);
  trievo::hashset::HashSet<CK, CKHash, CKEq> setByInsert;
  for (const CK& e : elems) setByInsert = trievo::hashset::insert(e, setByInsert);
  EXPECT_EQ(validText(set.asMap()), "Valid");
  const auto sg = entries(set.asMap()), sw = entries(setByInsert.asMap());
  ASSERT_EQ(sg.size(), sw.size());
  for (std::size_t i = 0; i < sg.size(); ++i) {
    ASSERT_EQ(sg[i].first.id, sw[i].first.id) << i;
    ASSERT_EQ(sg[i].first.tag, sw[i].first.tag) << i;
  }
}

}  // namespace

// One bucket of ten thousand keys with one hash, built in place, then changed in place by
// the forms that take the map over while a snapshot shares it, then changed again once it is
// the only holder: every lookup answers right in both maps.
TEST(TransientUpdates, ABigCollisionBucketIsUpdatedInPlaceOnlyWhenUnshared) {
  const int n = 10000;
  std::vector<std::pair<CK, int>> cs;
  for (int i = 0; i < n; ++i) cs.emplace_back(ck(i, 77), i);
  CMap m = cmapOf(cs);
  const CMap snapshot = m;
  m = trievo::insert(ck(0, 77), -1, std::move(m));  // copies the shared bucket once
  for (int i = 0; i < n; i += 2) m = trievo::delete_(ck(i, 77), std::move(m));
  for (int i = 1; i < n; i += 4) m = trievo::insert(ck(i, 77), -i, std::move(m));
  m = trievo::insert(ck(n, 77), n, std::move(m));
  EXPECT_EQ(validText(m), "Valid");
  EXPECT_EQ(trievo::size(m), n / 2 + 1);
  EXPECT_EQ(trievo::size(snapshot), n);
  for (int i = 0; i <= n; ++i) {
    const int* now = trievo::lookupRaw(ck(i, 77), m);
    const int* then = trievo::lookupRaw(ck(i, 77), snapshot);
    if (i == n) {
      ASSERT_TRUE(now && *now == n);
      ASSERT_EQ(then, nullptr);
      continue;
    }
    ASSERT_TRUE(then && *then == i) << i;
    if (i % 2 == 0)
      ASSERT_EQ(now, nullptr) << i;
    else
      ASSERT_TRUE(now && *now == (i % 4 == 1 ? -i : i)) << i;
  }
}
