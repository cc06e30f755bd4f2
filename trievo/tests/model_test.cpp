// Randomised operations against std::unordered_map, with the invariant checker run on
// every result. Keys draw their hashes from a mix of colliding, deep-chain and random
// hashes so that every node kind and contraction is exercised.
#include <algorithm>
#include <map>
#include <random>
#include <unordered_map>

#include <trievo/Data/HashMap/Strict.hpp>
#include <trievo/Data/HashSet.hpp>

#include "support.hpp"

using namespace trievo;
using namespace trievo_test;

namespace {

// Every test in this file seeds its generator from this value plus a small offset and puts the sum
// in its trace, so a failure names the run and step to repeat.
constexpr unsigned kSeed = 20240611;
// Ids run from 0 to 159. The pool is small against the thousands of steps, so random operations
// often meet a key that is already stored.
constexpr int kKeys = 160;

// Gives each id one hash for the whole test. The map finds a key by its hash, so an id whose hash
// changed between steps would no longer be found where it was stored.
struct Model {
  std::vector<std::uint64_t> hashOf;
  explicit Model(std::mt19937_64& rng) {
    // Ids that draw the same entry collide in full. Other entries are near misses: 1 and 0x21
    // agree in their low five bits, and 0 and 0x8000000000000000 differ in the top bit alone.
    const std::uint64_t hot[] = {0, 1, 0x21, 0x8000000000000000ULL, 0x8000000000000001ULL, 0xFFFFFFFFFFFFFFFFULL,
                                 0x0FFFFFFFFFFFFFFFULL, 0x123456789ULL};
    for (int i = 0; i < kKeys; ++i) {
      switch (rng() % 4) {
        case 0: hashOf.push_back(hot[rng() % 8]); break;                       // collisions
        // This gives just twelve hashes: bits 58 and 59 vary, and the low part is 0, 1 or 2. Two
        // keys with the same low part first differ at bit 58 or 59, far down the trie.
        case 1: hashOf.push_back((rng() % 4) << 58 | (rng() % 3)); break;      // long chains
        case 2: hashOf.push_back(rng() % 64); break;                           // shallow clashes
        default: hashOf.push_back(rng()); break;
      }
    }
  }
  // The id must lie in 0 to kKeys - 1, as the index is not checked. The tag has no effect on the
  // hash, so keys built with different tags still land in the same place.
  CK key(int id, int tag = 0) const { return ck(id, hashOf[static_cast<std::size_t>(id)], tag); }
};

using Ref = std::unordered_map<int, int>;

// Compares a map with its reference in full. The ASSERT macros return from this function alone, so
// a caller in a loop has to test HasFatalFailure() afterwards to stop.
void expectSame(const CMap& m, const Ref& ref, const std::string& what) {
  ASSERT_EQ(validText(m), "Valid") << what;
  auto es = entries(m);
  // The number of entries walked and the reported size are both held against the reference. With
  // equal counts and no duplicate ids, finding each reference key below proves that the map holds
  // no extra key.
  ASSERT_EQ(es.size(), ref.size()) << what;
  ASSERT_EQ(size(m), static_cast<std::int64_t>(ref.size())) << what;
  std::map<int, int> got;
  for (auto& [k, v] : es) {
    // emplace reports false when the id was seen before, which catches one key stored at two
    // places in the trie.
    ASSERT_TRUE(got.emplace(k.id, v).second) << what << ": duplicate key " << k.id;
    ASSERT_EQ(k.h, CKHash{}(k)) << what;
  }
  for (auto& [k, v] : ref) {
    auto it = got.find(k);
    ASSERT_NE(it, got.end()) << what << ": missing " << k;
    ASSERT_EQ(it->second, v) << what << ": value of " << k;
  }
}

// Builds a map and its reference from n draws. Ids may repeat, so n is an upper limit on the size.
// On a repeat the later value wins on both sides: (5, 10) followed by (5, 20) leaves 5 with 20.
CMap randomMap(std::mt19937_64& rng, const Model& md, Ref& ref, int n) {
  std::vector<std::pair<CK, int>> xs;
  for (int i = 0; i < n; ++i) {
    int id = static_cast<int>(rng() % kKeys);
    int v = static_cast<int>(rng() % 1000);
    xs.emplace_back(md.key(id), v);
    ref[id] = v;
  }
  return fromList<CKHash, CKEq>(xs);
}

}  // namespace

// Each step applies one operation to the map and to the reference, compares the two in full and
// then tries a few lookups. The ptrEq checks add that an operation which changes nothing hands
// back the same map, not just an equal one.
TEST(ModelTest, RandomOperationsAgreeWithUnorderedMap) {
  std::mt19937_64 rng(kSeed);
  Model md(rng);
  CMap m;
  Ref ref;
  for (int step = 0; step < 4000; ++step) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + " step " + std::to_string(step));
    const int id = static_cast<int>(rng() % kKeys);
    const CK k = md.key(id);
    const int v = static_cast<int>(rng() % 1000);
    const int op = static_cast<int>(rng() % 14);
    std::string what = "op " + std::to_string(op);
    switch (op) {
      case 0:
      case 1:
        m = insert(k, v, m);
        ref[id] = v;
        break;
      case 2:
      case 3: {
        // The result goes into r first, because the pointer comparison needs the map as it was
        // before the deletion.
        CMap r = delete_(k, m);
        if (!ref.count(id)) {
          EXPECT_TRUE(ptrEq(r, m)) << "deleting an absent key keeps the map";
        }
        m = r;
        ref.erase(id);
        break;
      }
      case 4: {
        // alter: insert, delete or keep depending on v.
        CMap r = alter(
            [&](const int* cur) -> Maybe<int> {
              // The callback gets a null pointer when the key is absent, and an empty result means
              // no entry. With v = 5 the remainder is 2, so the third branch returns a copy of the
              // current value, or nothing if there was none, and the reference needs no change.
              if (v % 3 == 0) return std::nullopt;
              if (v % 3 == 1) return v;
              return cur ? Maybe<int>(*cur) : std::nullopt;
            },
            k, m);
        if (v % 3 == 0) ref.erase(id);
        else if (v % 3 == 1) ref[id] = v;
        // m still holds the old map here, so member tells whether the key was absent before the
        // call. Assigning m earlier would make this condition true after real deletions as well.
        if (v % 3 == 0 && !member(k, m)) {
          EXPECT_TRUE(ptrEq(r, m));
        }
        m = r;
        break;
      }
      case 5: {
        // The callback hands back the very pointer it received, null included. Both a present and
        // an absent key must therefore leave the map as the same object.
        CMap r = alter([](const int* cur) { return cur; }, k, m);
        EXPECT_TRUE(ptrEq(r, m)) << "alter keeping the stored value keeps the map";
        break;
      }
      case 6:
        // Odd values grow by v and even ones are deleted: with v = 10, 7 becomes 17 and 8
        // disappears. Values can be negative after the subtracting union, and -3 % 2 is -1, which
        // still counts as odd on both sides.
        m = update([&](int x) -> Maybe<int> { return x % 2 ? Maybe<int>(x + v) : std::nullopt; }, k, m);
        if (auto it = ref.find(id); it != ref.end()) {
          if (it->second % 2) it->second += v;
          else ref.erase(it);
        }
        break;
      case 7:
        // The function takes the new value first and weighs the two differently, so swapped
        // arguments show up: new 3 and old 4 give 10, the other way round 11.
        m = insertWith([](int n, int o) { return n * 2 + o; }, k, v, m);
        // The right side of an assignment is evaluated before the left since C++17, so count sees
        // the reference before the left-hand ref[id] can create the entry.
        ref[id] = ref.count(id) ? v * 2 + ref[id] : v;
        break;
      case 8: {
        CMap r = adjust([](int o) { return o + 7; }, k, m);
        if (auto it = ref.find(id); it != ref.end()) {
          it->second += 7;
        } else {
          EXPECT_TRUE(ptrEq(r, m));
        }
        m = r;
        break;
      }
      case 9: {
        Ref other;
        CMap o = randomMap(rng, md, other, static_cast<int>(rng() % 40));
        // Subtraction is not symmetric, so this also checks that the left map's value comes first.
        // Left 30 and right 12 give 18, while a key found just in o keeps its own value.
        m = unionWith([](int a, int b) { return a - b; }, m, o);
        for (auto& [ok, ov] : other) {
          auto it = ref.find(ok);
          if (it == ref.end()) ref[ok] = ov;
          else it->second -= ov;
        }
        break;
      }
      case 10: {
        Ref other;
        CMap o = randomMap(rng, md, other, static_cast<int>(rng() % 120));
        // The form taken is not recorded, so the check below accepts either result. For a left
        // value of 2345 and a right value of 7 these are 2345 and 345007. The remainder keeps the
        // product well inside int.
        CMap r = rng() % 2 ? intersection(m, o) : intersectionWith([](int a, int b) { return (a % 1000) * 1000 + b; }, m, o);
        // Recompute the expectation from whichever form was taken.
        Ref next;
        auto es = entries(r);
        for (auto& [rk, rv] : es) next[rk.id] = rv;
        for (auto& [rk, rv] : ref)
          if (other.count(rk)) {
            ASSERT_TRUE(next.count(rk)) << "intersection lost " << rk;
            ASSERT_TRUE(next[rk] == rv || next[rk] == (rv % 1000) * 1000 + other[rk]) << "intersection value of " << rk;
          }
        // exact has just the keys present in both references. If the result holds any further key,
        // it is missing here and expectSame then fails on the size.
        Ref exact;
        for (auto& [rk, rv] : ref)
          if (other.count(rk)) exact[rk] = next[rk];
        ref = exact;
        m = r;
        break;
      }
      case 11: {
        Ref other;
        CMap o = randomMap(rng, md, other, static_cast<int>(rng() % 60));
        m = difference(m, o);
        // difference looks at keys alone, so the values of the other map play no part. Erasing an
        // id that the reference lacks does nothing.
        for (auto& [ok, ov] : other) ref.erase(ok);
        break;
      }
      case 12: {
        // Submap tests against a filtered copy.
        Ref sub;
        std::vector<std::pair<CK, int>> xs;
        // Each entry is taken with even odds at its current value, so the copy is a submap by
        // construction.
        for (auto& [rk, rv] : ref)
          if (rng() % 2) xs.emplace_back(md.key(rk), rv);
        CMap s = fromList<CKHash, CKEq>(xs);
        expectSame(s, [&] { Ref r; for (auto& [a, b] : xs) r[a.id] = b; return r; }(), "filtered copy");
        EXPECT_TRUE(isSubmapOf(s, m));
        // The deleted key is taken from xs, which must not be empty. It is present in m, so m has
        // one key more than the right-hand map.
        if (!xs.empty()) {
          EXPECT_FALSE(isSubmapOf(m, delete_(xs[0].first, m)));
        }
        // When the draw happened to take every entry, s equals m and the reverse test would
        // rightly succeed, so it runs just for a proper subset.
        if (ref.size() > xs.size()) {
          EXPECT_FALSE(isSubmapOf(m, s));
        }
        break;
      }
      case 13: {
        // The hash is passed separately from the key. cur is null for an absent key; otherwise pos
        // is -1 for a value held in a leaf and the slot number for one inside a collision.
        auto [cur, pos] = lookupRecordCollisionRaw(CKHash{}(k), k, m);
        if (cur) {
          // The very stored value: the map itself for a leaf, a new map in a collision.
          EXPECT_EQ(ptrEq(insert(k, *cur, m), m), pos == -1) << "re-inserting the stored value object";
          EXPECT_EQ(at(m, k), ref.at(id));
        } else {
          EXPECT_FALSE(ref.count(id));
        }
        break;
      }
    }
    expectSame(m, ref, what);
    // Without this the loop would carry on with a map that has already gone wrong, and every later
    // step would add its own failure.
    if (HasFatalFailure()) return;
    // expectSame reads the map by walking it. These lookups go down by hash instead, and drawing
    // from all ids covers absent keys as well as stored ones.
    for (int q = 0; q < 3; ++q) {
      int qid = static_cast<int>(rng() % kKeys);
      auto got = lookup(md.key(qid), m);
      auto it = ref.find(qid);
      ASSERT_EQ(got.has_value(), it != ref.end()) << "lookup " << qid;
      if (got) {
        ASSERT_EQ(*got, it->second);
      }
    }
  }
}

// The trie shape depends only on the set of hashes: building the same entries in
// different orders, by insertion, by list and by union, gives maps that agree node by node
// (apart from the order inside collisions, which these keys avoid).
TEST(ModelTest, ShapeIsIndependentOfHistory) {
  std::mt19937_64 rng(kSeed + 1);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 1) + " round " + std::to_string(round));
    std::vector<std::pair<std::uint64_t, int>> xs;
    std::map<std::uint64_t, int> uniq;
    for (int i = 0; i < 200; ++i) {
      // Odd rounds keep the top four and the lowest six bits, which leaves 1024 possible hashes.
      // Many keys then share their low bits and part near the top of the hash. Even rounds use all
      // 64 bits.
      std::uint64_t h = rng() & (round % 2 ? 0xF00000000000003FULL : ~0ULL);
      // A hash drawn a second time is dropped, so each key has a hash to itself and no collision
      // node arises. The draw number i serves as the id.
      if (uniq.emplace(h, i).second) xs.emplace_back(h, i);
    }
    // Takes a sequence of indexes into xs and inserts in that order. Each value is 1, since just
    // the shape matters.
    auto build = [&](auto order) {
      CMap m;
      for (auto i : order) m = insert(ck(xs[i].second, xs[i].first), 1, m);
      return m;
    };
    std::vector<std::size_t> fwd(xs.size()), rev;
    for (std::size_t i = 0; i < xs.size(); ++i) fwd[i] = i;
    rev.assign(fwd.rbegin(), fwd.rend());
    CMap a = build(fwd), b = build(rev);
    // Delete half and put it back.
    CMap c = a;
    // Operations return new maps, so a stays as it was and can still be compared with c
    // afterwards. The validity check between the two loops covers the half-emptied trie.
    for (std::size_t i = 0; i < xs.size(); i += 2) c = delete_(ck(xs[i].second, xs[i].first), c);
    EXPECT_TRIE_VALID(c);
    for (std::size_t i = 0; i < xs.size(); i += 2) c = insert(ck(xs[i].second, xs[i].first), 1, c);
    // A std::function is used because the comparison calls itself through sameArray1 and needs a
    // name for that. It leaves values out. Kinds are compared first, since the accessors used next
    // depend on the kind.
    std::function<bool(const Node<CK, int>&, const Node<CK, int>&)> same = [&](const Node<CK, int>& x, const Node<CK, int>& y) {
      if (x.kind() != y.kind()) return false;
      switch (x.kind()) {
        case detail::Kind::Empty: return true;
        case detail::Kind::Leaf: return x.hash() == y.hash() && x.key().id == y.key().id;
        case detail::Kind::Collision: return x.hash() == y.hash();
        default: {
          // Equal bitmaps mean that the same slots are in use, so the two child arrays have equal
          // length and can be compared pair by pair.
          if (x.bitmap() != y.bitmap()) return false;
          auto xa = x.children(), ya = y.children();
          return array::sameArray1(same, xa, ya);
        }
      }
    };
    EXPECT_TRIE_VALID(a);
    EXPECT_TRUE(same(a.root(), b.root()));
    EXPECT_TRUE(same(a.root(), c.root()));
    std::vector<std::pair<CK, int>> list;
    for (auto& [h, id] : xs) list.emplace_back(ck(id, h), 1);
    EXPECT_TRUE(same(a.root(), fromList<CKHash, CKEq>(list).root()));
    std::vector<std::pair<CK, int>> lo(list.begin(), list.begin() + static_cast<long>(list.size() / 2)),
        hi(list.begin() + static_cast<long>(list.size() / 2), list.end());
    // Each hash occurs in one half only, so the two sides share no key and the order of the
    // arguments must not affect the shape.
    EXPECT_TRUE(same(a.root(), union_(fromList<CKHash, CKEq>(hi), fromList<CKHash, CKEq>(lo)).root()));
  }
}

// Mixes the strict forms with the shared walks such as filter and delete_, so each runs on tries
// that the others have shaped. The values are plain ints, so this test is about results and
// structure, not about when values are evaluated.
TEST(ModelTest, WalksStrictOperationsAndComparisonsAgreeWithUnorderedMap) {
  namespace S = trievo::Strict;
  std::mt19937_64 rng(kSeed + 1);
  Model md(rng);
  CMap m;
  Ref ref;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 1) + " step " + std::to_string(step));
    const int id = static_cast<int>(rng() % kKeys);
    const CK k = md.key(id);
    const int v = static_cast<int>(rng() % 1000);
    const int op = static_cast<int>(rng() % 12);
    const std::string what = "op " + std::to_string(op);
    switch (op) {
      case 0:
        m = S::insert(k, v, m);
        ref[id] = v;
        break;
      case 1:
        m = S::insertWith([](int n, int o) { return n + o; }, k, v, m);
        ref[id] = ref.count(id) ? ref[id] + v : v;
        break;
      case 2:
        m = S::adjust([](int o) { return o * 3 % 1000; }, k, m);
        if (ref.count(id)) ref[id] = ref[id] * 3 % 1000;
        break;
      case 3: {
        const int cut = v;
        // The threshold is at most 249, as v stays below 1000 and the division drops the
        // remainder: v = 403 gives 100. Many entries survive, so the map is not emptied time after
        // time.
        m = filter([cut](int x) { return x >= cut / 4; }, m);
        // erase returns the next iterator. Advancing the erased one instead would use an invalid
        // iterator.
        for (auto it = ref.begin(); it != ref.end();) it = it->second >= cut / 4 ? std::next(it) : ref.erase(it);
        break;
      }
      case 4:
        // The test uses the value before the increment. Key 3 with 7 adds up to 10 and is dropped;
        // key 3 with 8 becomes 9. The loop on the reference keeps the same order of test and
        // increment.
        m = mapMaybeWithKey([](const CK& key, int x) { return (key.id + x) % 5 == 0 ? Maybe<int>() : Maybe<int>(x + 1); }, m);
        for (auto it = ref.begin(); it != ref.end();) {
          if ((it->first + it->second) % 5 == 0) {
            it = ref.erase(it);
          } else {
            ++it->second;
            ++it;
          }
        }
        break;
      case 5: {
        Ref other;
        CMap o = randomMap(rng, md, other, static_cast<int>(rng() % 30));
        m = S::unionWith([](int a, int b) { return a - b; }, m, o);
        for (auto& [key, x] : other) ref[key] = ref.count(key) ? ref[key] - x : x;
        break;
      }
      case 6: {
        Ref other;
        CMap o = randomMap(rng, md, other, static_cast<int>(rng() % 120));
        m = S::intersectionWith([](int a, int b) { return a + b; }, m, o);
        Ref next;
        for (auto& [key, x] : ref)
          if (other.count(key)) next[key] = x + other[key];
        ref = next;
        break;
      }
      case 7: {
        Ref other;
        CMap o = randomMap(rng, md, other, static_cast<int>(rng() % 60));
        // A key missing from o keeps its entry. For a shared key the left value stays when the sum
        // is odd: 4 against 3 stays as 4, while 4 against 6 is removed.
        m = S::differenceWith([](int a, int b) { return (a + b) % 2 ? Maybe<int>(a) : Maybe<int>(); }, m, o);
        Ref next;
        for (auto& [key, x] : ref)
          if (!other.count(key) || (x + other[key]) % 2) next[key] = x;
        ref = next;
        break;
      }
      case 8:
        m = S::map([](int x) { return (x * 7 + 1) % 1000; }, m);
        for (auto& [key, x] : ref) x = (x * 7 + 1) % 1000;
        break;
      case 9: {
        // Rebuilt in another order: equal, EQ, same hash, and the printed form reads back.
        auto es = entries(m);
        // m is left alone in this case. Keys with equal hashes may end up in another order inside
        // their collision, and equality, ordering and hash must all ignore that.
        std::shuffle(es.begin(), es.end(), rng);
        CMap again = S::fromList<CKHash, CKEq>(es);
        ASSERT_TRUE(again == m) << what;
        ASSERT_EQ(platform::compare(again, m), platform::Ordering::EQ) << what;
        ASSERT_EQ(platform::hash(again), platform::hash(m)) << what;
        break;
      }
      case 10: {
        // Identity adds no effect of its own, so the traversal acts as a map with access to the
        // key. Odd ids gain 1.
        auto r = S::traverseWithKey([](const CK& key, int x) { return platform::Identity<int>{x + key.id % 2}; }, m);
        m = r.runIdentity;
        for (auto& [key, x] : ref) x += key % 2;
        break;
      }
      default:
        m = delete_(k, m);
        ref.erase(id);
        break;
    }
    expectSame(m, ref, what);
    if (HasFatalFailure()) return;
  }
}

TEST(ModelTest, SetOperationsAgreeWithUnorderedSet) {
  namespace hs = trievo::hashset;
  using CSet = trievo::HashSet<CK, CKHash, CKEq>;
  std::mt19937_64 rng(kSeed + 2);
  Model md(rng);
  CSet s;
  // Since each id maps to 1, two of these maps are equal exactly when their key sets are, which
  // lets the check below compare them in one step.
  std::map<int, int> ref;  // id -> 1
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 2) + " step " + std::to_string(step));
    const int id = static_cast<int>(rng() % kKeys);
    const int op = static_cast<int>(rng() % 6);
    CSet other;
    std::map<int, int> oref;
    // The limit n is drawn on every step, but other is filled just for the operations that combine
    // two sets. For the rest op >= 3 fails at once and other stays empty.
    for (int i = 0, n = static_cast<int>(rng() % 40); op >= 3 && i < n; ++i) {
      const int j = static_cast<int>(rng() % kKeys);
      other = hs::insert(md.key(j), other);
      oref[j] = 1;
    }
    switch (op) {
      case 0:
      case 1:
        s = hs::insert(md.key(id), s);
        ref[id] = 1;
        break;
      case 2:
        s = hs::delete_(md.key(id), s);
        ref.erase(id);
        break;
      case 3:
        s = hs::union_(s, other);
        ref.insert(oref.begin(), oref.end());
        break;
      case 4: {
        s = hs::intersection(s, other);
        std::map<int, int> next;
        for (auto& [key, x] : ref)
          if (oref.count(key)) next[key] = 1;
        ref = next;
        break;
      }
      default: {
        s = hs::difference(s, other);
        for (auto& [key, x] : oref) ref.erase(key);
        break;
      }
    }
    ASSERT_EQ(validText(s.asMap()), "Valid");
    std::map<int, int> got;
    for (const CK& x : hs::toList(s)) got[x.id] = 1;
    ASSERT_EQ(got, ref);
    for (int j = 0; j < 8; ++j) {
      const int q = static_cast<int>(rng() % kKeys);
      ASSERT_EQ(hs::member(md.key(q), s), ref.count(q) == 1);
    }
  }
}
