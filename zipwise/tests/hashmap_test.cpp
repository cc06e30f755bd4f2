// Hash-map alignment against a reference built from std::map, over hashers that force
// collisions, shared slices and full nodes; node shapes; unalign/unzip round trips.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <tuple>

#include <trievo/Data/HashMap/Internal/Debug.hpp>

#include "support.hpp"

namespace zipwise::test {
namespace {

using TS = These<int, int>;

// Hashers: the identity, a few buckets (collisions), slices that agree at shift 0.
struct IdHash {
  std::uint64_t operator()(int k) const { return static_cast<std::uint64_t>(k); }
};
struct FewHash {
  std::uint64_t operator()(int k) const { return static_cast<std::uint64_t>(k % 5); }
};
struct DeepHash {
  std::uint64_t operator()(int k) const { return static_cast<std::uint64_t>(k) << 20 | 7; }
};
struct IntEq {
  bool operator()(int a, int b) const { return a == b; }
};

template <class H, class V>
using HM = trievo::HashMap<int, V, H, IntEq>;

template <class H, class V>
HM<H, V> fromStd(const std::map<int, V>& m) {
  HM<H, V> out;
  for (const auto& [k, v] : m) out = trievo::insert(k, v, out);
  return out;
}
template <class H, class V>
std::map<int, V> toStd(const HM<H, V>& m) {
  std::map<int, V> out;
  for (const auto& [k, v] : trievo::toList(m)) out.emplace(k, v);
  return out;
}
std::map<int, TS> referenceAlign(const std::map<int, int>& a, const std::map<int, int>& b) {
  std::map<int, TS> out;
  for (const auto& [k, v] : a) out.emplace(k, TS::mkThis(v));
  for (const auto& [k, v] : b) {
    auto it = out.find(k);
    if (it == out.end()) out.emplace(k, TS::mkThat(v));
    else it->second = TS(*it->second.here(), v);
  }
  return out;
}
std::map<int, int> randomMap(std::mt19937& gen, int maxKey, int count) {
  std::map<int, int> m;
  std::uniform_int_distribution<int> key(0, maxKey), val(0, 1000);
  for (int i = 0; i < count; ++i) m[key(gen)] = val(gen);
  return m;
}

template <class H>
void checkAgainstReference(unsigned seed) {
  std::mt19937 gen(seed);
  for (int round = 0; round < 60; ++round) {
    const int maxKey = round % 3 == 0 ? 40 : 400;
    auto a = randomMap(gen, maxKey, round % 7 == 0 ? 0 : round * 3);
    auto b = randomMap(gen, maxKey, round % 11 == 0 ? 0 : round * 2);
    auto ha = fromStd<H>(a);
    auto hb = fromStd<H>(b);
    auto al = zipwise::align(ha, hb);
    ASSERT_TRUE(trievo::valid(al).isValid) << "seed " << seed << " round " << round;
    ASSERT_EQ(toStd<H>(al), referenceAlign(a, b)) << "seed " << seed << " round " << round;
    // unalign . align gives both maps back, each a valid trie.
    auto [l, r] = zipwise::unalign(al);
    ASSERT_TRUE(trievo::valid(l).isValid);
    ASSERT_TRUE(trievo::valid(r).isValid);
    ASSERT_EQ(toStd<H>(l), a);
    ASSERT_EQ(toStd<H>(r), b);
    // zip keeps the common keys; izipWith sees each key.
    std::map<int, std::pair<int, int>> common;
    for (const auto& [k, v] : a)
      if (b.count(k)) common.emplace(k, std::pair(v, b.at(k)));
    ASSERT_EQ(toStd<H>(zipwise::zip(ha, hb)), common);
    auto keys = zipwise::izipWith([](int k, int, int) { return k; }, ha, hb);
    for (const auto& [k, v] : toStd<H>(keys)) ASSERT_EQ(k, v);
    // alignWith and ialignWith are mappings of align.
    auto idx = zipwise::alignWith([](const TS& t) { return int(t.index()); }, ha, hb);
    auto iidx = zipwise::ialignWith([](int k, const TS& t) { return k * 10 + int(t.index()); }, ha, hb);
    for (const auto& [k, t] : referenceAlign(a, b)) {
      ASSERT_EQ(trievo::lookup(k, idx), std::optional<int>(int(t.index())));
      ASSERT_EQ(trievo::lookup(k, iidx), std::optional<int>(k * 10 + int(t.index())));
    }
  }
}

TEST(HashMapAlign, MatchesReferenceWithIdentityHash) { checkAgainstReference<IdHash>(1); }
TEST(HashMapAlign, MatchesReferenceWithCollisions) { checkAgainstReference<FewHash>(2); }
TEST(HashMapAlign, MatchesReferenceWithSharedSlices) { checkAgainstReference<DeepHash>(3); }

TEST(HashMapAlign, NodeShapes) {
  using Kind = trievo::detail::Kind;
  // Empty with empty; align with itself.
  HM<IdHash, int> none;
  EXPECT_TRUE(zipwise::align(none, none).root().isEmpty());
  auto m = fromStd<IdHash>(std::map<int, int>{{1, 10}, {2, 20}});
  for (const auto& [k, t] : toStd<IdHash>(zipwise::align(m, m))) EXPECT_EQ(t, TS(k * 10, k * 10));
  // Slices agreeing at shift 0 (DeepHash keeps slice 7 at shift 0): one single-child level.
  auto d1 = fromStd<DeepHash>(std::map<int, int>{{1, 1}});
  auto d2 = fromStd<DeepHash>(std::map<int, int>{{2, 2}});
  auto dj = zipwise::align(d1, d2);
  ASSERT_EQ(dj.root().kind(), Kind::BitmapIndexed);
  EXPECT_EQ(dj.root().bitmap(), trievo::Bitmap{1} << 7);
  // Two keys of one hash, one in each map: a collision holding the left pair first.
  struct OneHash {
    std::uint64_t operator()(int) const { return 42; }
  };
  auto c1 = fromStd<OneHash>(std::map<int, int>{{1, 1}});
  auto c2 = fromStd<OneHash>(std::map<int, int>{{2, 2}});
  auto cj = zipwise::align(c1, c2);
  ASSERT_EQ(cj.root().kind(), Kind::Collision);
  auto pairs = cj.root().pairs();
  EXPECT_EQ(pairs[0].key(), 1);
  EXPECT_EQ(pairs[1].key(), 2);
  // Bitmaps that together cover all 32 slices give a full node.
  std::map<int, int> evens, odds;
  for (int k = 0; k < 32; ++k) (k % 2 ? odds : evens)[k] = k;
  auto full = zipwise::align(fromStd<IdHash>(evens), fromStd<IdHash>(odds));
  EXPECT_EQ(full.root().kind(), Kind::Full);
  // Removing all but one leaf under a branch lifts that leaf into the branch's place.
  using TI = These<int, int>;
  HM<IdHash, TI> mixed;
  mixed = trievo::insert(3, TI::mkThat(1), mixed);
  mixed = trievo::insert(35, TI::mkThis(2), mixed);  // same slice 3 at shift 0
  auto [here, there] = zipwise::unalign(mixed);
  EXPECT_EQ(here.root().kind(), Kind::Leaf);
  EXPECT_EQ(there.root().kind(), Kind::Leaf);
  // nil and disjoint zip are empty.
  EXPECT_TRUE((zipwise::nil<trievo::HashMapTag<int, IdHash, IntEq>, int>()).root().isEmpty());
  EXPECT_TRUE(zipwise::zip(fromStd<IdHash>(evens), fromStd<IdHash>(odds)).root().isEmpty());
}

// Keys equal by number but told apart by a tag: which key object a merged pair keeps. A
// single leaf meeting a collision of its hash leaves its own key in the collision's slot,
// whichever side the leaf is on; two collisions keep the left keys.
struct TaggedKey {
  int k;
  char tag;
};
struct OneBucket {
  std::uint64_t operator()(const TaggedKey&) const { return 42; }
};
struct SameNumber {
  bool operator()(const TaggedKey& a, const TaggedKey& b) const { return a.k == b.k; }
};
using TaggedMap = trievo::HashMap<TaggedKey, int, OneBucket, SameNumber>;

TaggedMap taggedMap(std::initializer_list<std::pair<TaggedKey, int>> kvs) {
  TaggedMap out;
  for (const auto& [k, v] : kvs) out = trievo::insert(k, v, out);
  return out;
}

TEST(HashMapAlign, MergedCollisionsKeepTheLeafKey) {
  using Kind = trievo::detail::Kind;
  struct Row {
    TaggedMap left, right;
    std::vector<std::tuple<int, char, TS>> pairs;  // key number, key tag, value, in array order
  };
  const std::vector<Row> rows{
      {taggedMap({{{1, 'L'}, 10}, {{2, 'L'}, 20}}), taggedMap({{{1, 'R'}, 11}}),
       {{1, 'R', TS(10, 11)}, {2, 'L', TS::mkThis(20)}}},
      {taggedMap({{{1, 'L'}, 10}}), taggedMap({{{1, 'R'}, 11}, {{2, 'R'}, 21}}),
       {{1, 'L', TS(10, 11)}, {2, 'R', TS::mkThat(21)}}},
      {taggedMap({{{1, 'L'}, 10}, {{2, 'L'}, 20}}), taggedMap({{{2, 'R'}, 22}, {{3, 'R'}, 33}}),
       {{1, 'L', TS::mkThis(10)}, {2, 'L', TS(20, 22)}, {3, 'R', TS::mkThat(33)}}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto joined = zipwise::align(rows[i].left, rows[i].right);
    ASSERT_EQ(joined.root().kind(), Kind::Collision) << "row " << i;
    auto pairs = joined.root().pairs();
    ASSERT_EQ(static_cast<std::size_t>(pairs.length()), rows[i].pairs.size()) << "row " << i;
    for (std::size_t j = 0; j < rows[i].pairs.size(); ++j) {
      const auto& [k, tag, v] = rows[i].pairs[j];
      EXPECT_EQ(pairs[j].key().k, k) << "row " << i << " pair " << j;
      EXPECT_EQ(pairs[j].key().tag, tag) << "row " << i << " pair " << j;
      EXPECT_EQ(pairs[j].value(), v) << "row " << i << " pair " << j;
    }
  }
}

TEST(HashMapUnzip, BothSidesKeepTheShape) {
  auto m = fromStd<FewHash>(std::map<int, std::pair<int, char>>{{1, {1, 'a'}}, {6, {6, 'b'}}, {2, {2, 'c'}}});
  int calls = 0;
  auto [a, b] = zipwise::unzipWith([&calls](const std::pair<int, char>& p) {
    ++calls;
    return p;
  }, m);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(toStd<FewHash>(a), (std::map<int, int>{{1, 1}, {6, 6}, {2, 2}}));
  EXPECT_EQ(toStd<FewHash>(b), (std::map<int, char>{{1, 'a'}, {6, 'b'}, {2, 'c'}}));
  EXPECT_EQ(a.root().kind(), m.root().kind());
}

}  // namespace
}  // namespace zipwise::test
