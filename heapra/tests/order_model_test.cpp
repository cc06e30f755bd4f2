// Exact extraction and storage orders of every queue family against a model: a direct,
// position-by-position forest written from the linking, carry and extraction rules, run on
// random operation sequences over tagged elements whose order looks at the key only, so
// every tie the rules break shows up in the tags.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <heapra/BinomialQueue/Max.hpp>
#include <heapra/Data/Heapra/Max.hpp>
#include <heapra/Data/Heapra/Prio/Max/Internals.hpp>
#include <heapra/Nattish.hpp>

using namespace heapra;
using E = std::pair<int, int>;  // key, tag

namespace {

// Compares the keys only.
struct ByKey {
  static platform::Ordering compare(const E& a, const E& b) { return platform::compare(a.first, b.first); }
  static bool le(const E& a, const E& b) { return a.first <= b.first; }
};
// Both comparisons hold on equal keys, so whichever element is passed first wins a tie. leMax only
// swaps the operands: for keys 5 and 3 it asks whether 3 <= 5, and 5 goes first.
bool leMin(const E& a, const E& b) { return a.first <= b.first; }
bool leMax(const E& a, const E& b) { return b.first <= a.first; }
using Le = bool (*)(const E&, const E&);

// A tree of rank r has r children of ranks r - 1 down to 0 and so holds 2^r elements; the child at
// index j has rank r - 1 - j. Extraction relies on this indexing.
struct MTree {
  E root;
  std::vector<MTree> kids;  // highest rank first
};
using MForest = std::vector<std::optional<MTree>>;  // position = rank, never ends empty

// Drops empty positions from the end, so that the last position, if there is one, holds a tree. An
// empty forest stays as it is.
void trim(MForest& f) {
  while (!f.empty() && !f.back()) f.pop_back();
}
// Joins two trees of equal rank r without comparing them. The loser becomes the child of highest
// rank, so it must go to the front of the list, and the result has rank r + 1.
MTree under(MTree winner, MTree loser) {
  winner.kids.insert(winner.kids.begin(), std::move(loser));
  return winner;
}
// On a tie the left operand a becomes the root, so the order of the arguments at each call decides
// which tag surfaces first.
MTree link(Le le, MTree a, MTree b) { return le(a.root, b.root) ? under(std::move(a), std::move(b)) : under(std::move(b), std::move(a)); }
// The tree added at position p; it is the left operand of every link.
void incr(Le le, MTree t, MForest& f, std::size_t p) {
  // Works like adding one to a binary number: t has rank p, and each occupied position is emptied
  // while the linked tree moves on with rank p + 1. With positions 0 and 1 filled, a new single
  // element ends up as the root or a descendant in one tree at position 2.
  for (; p < f.size() && f[p]; ++p) {
    t = link(le, std::move(t), std::move(*f[p]));
    f[p].reset();
  }
  // One slot is enough only because p never exceeds f.size(): callers start at 0 or, during
  // extraction, at most at the position the removed tree came from.
  if (p == f.size()) f.emplace_back();
  f[p] = std::move(t);
}
// The same carry as incr, but t is placed on top without any comparison. That is valid only if the
// root of t is not beaten by anything in the forest, which holds for the old cached minimum that
// MQueue::insert passes in.
void insertMin(MTree t, MForest& f) {
  std::size_t p = 0;
  for (; p < f.size() && f[p]; ++p) {
    t = under(std::move(t), std::move(*f[p]));
    f[p].reset();
  }
  if (p == f.size()) f.emplace_back();
  f[p] = std::move(t);
}
// The sum of two forests and an optional carry, position by position.
MForest add(Le le, std::optional<MTree> c, MForest a, MForest b) {
  // Adds like two binary numbers, lowest rank first. At the start of each round the carry c, if
  // set, is a tree of rank p, and out holds exactly the positions below p.
  MForest out;
  for (std::size_t p = 0;; ++p) {
    bool endA = p >= a.size(), endB = p >= b.size();
    if (endA || endB) {
      // Once one forest has ended, only the other one's positions from p on remain. Index 0 of
      // tail stands for rank p, which is also the rank of the carry, so the carry is added at 0.
      MForest rest = endA ? b : a;
      MForest tail(rest.begin() + static_cast<long>(std::min(p, rest.size())), rest.end());
      if (c) incr(le, std::move(*c), tail, 0);
      out.insert(out.end(), tail.begin(), tail.end());
      trim(out);
      return out;
    }
    std::optional<MTree> x = a[p], y = b[p];
    // Against a single tree the carry is the left operand and wins ties. With trees on both sides
    // the carry stays at this position unlinked, and the trees of a and b form the next carry,
    // with the one from a on the left.
    if (c) {
      // The reset matters: an optional that has been moved from still counts as holding a value,
      // and the next round would take it for a real carry.
      if (!x && !y) out.push_back(std::move(c)), c.reset();
      else if (!x) c = link(le, std::move(*c), std::move(*y)), out.emplace_back();
      else if (!y) c = link(le, std::move(*c), std::move(*x)), out.emplace_back();
      else out.push_back(std::move(c)), c = link(le, std::move(*x), std::move(*y));
    } else {
      // Without a carry, two trees leave this position empty and move up as one, the tree of a
      // winning ties; a single tree, or none, is copied into place.
      if (x && y) c = link(le, std::move(*x), std::move(*y)), out.emplace_back();
      else out.push_back(x ? x : y);
    }
  }
}
// Finds the least root (lowest position among equal ones) and rebuilds from the top down.
std::optional<E> extract(Le le, MForest& f) {
  // A later position replaces the best one only when the best root does not pass le against it,
  // that is, when the later root is strictly better. Equal roots therefore leave the lower
  // position chosen.
  std::optional<std::size_t> best;
  for (std::size_t p = 0; p < f.size(); ++p)
    if (f[p] && (!best || !le(f[*best]->root, f[p]->root))) best = p;
  // An empty forest is left untouched and gives no element; MQueue stores that result directly as
  // its missing minimum.
  if (!best) return std::nullopt;
  std::size_t pm = *best;
  MTree m = std::move(*f[pm]);
  f[pm].reset();
  // Children return to the positions of their ranks, highest first. For pm = 3, position 2 gets
  // kids[0], position 1 gets kids[1] and position 0 gets kids[2].
  for (std::size_t i = pm; i-- > 0;) {
    MTree kid = m.kids[pm - 1 - i];
    if (!f[i]) {
      f[i] = std::move(kid);
    } else {
      // The tree already in the forest is the left operand, so it wins a tie against the returned
      // child. The link has rank i + 1, so position i becomes empty and the carry starts one
      // above, where the higher children have already been placed.
      MTree t = link(le, std::move(*f[i]), std::move(kid));
      f[i].reset();
      incr(le, std::move(t), f, i + 1);
    }
  }
  // The removed tree may have been the last one. With a single tree at position 1, its child lands
  // at 0 and position 1 is left empty at the end.
  trim(f);
  return m.root;
}
// Children are visited in list order, highest rank first, in both modes; only the place of the
// root changes, at every level of the tree. The element queues use root first, the key/value
// queues root last.
void walkTree(const MTree& t, bool rootLast, std::vector<E>& out) {
  if (!rootLast) out.push_back(t.root);
  for (const MTree& k : t.kids) walkTree(k, rootLast, out);
  if (rootLast) out.push_back(t.root);
}
std::vector<E> storage(const MForest& f, bool rootLast) {
  std::vector<E> out;
  for (const auto& t : f)
    if (t) walkTree(*t, rootLast, out);
  return out;
}

// The cached-minimum queue: size, minimum, forest.
struct MQueue {
  Le le;
  // Missing exactly when the queue is empty, in which case rest is empty too. When present, no
  // element of rest is strictly better under le.
  std::optional<E> min;
  MForest rest;
  // A new element that ties with the cached one takes its place, and the old one goes on top of
  // the rest without comparisons. Inserting (1, tag 0) and then (1, tag 1) caches tag 1 and leaves
  // tag 0 in rest.
  void insert(E x) {
    if (!min) min = x;
    else if (le(x, *min)) insertMin(MTree{*std::exchange(min, x), {}}, rest);
    else incr(le, MTree{x, {}}, rest, 0);
  }
  void unite(const MQueue& o) {
    if (!o.min) return;
    if (!min) {
      *this = o;
      return;
    }
    // On a tie this queue keeps its own minimum. Whichever minimum loses becomes a tree of rank 0
    // and enters the addition as its first carry, so the new rest holds both old ones plus that
    // element.
    E loser = le(*min, *o.min) ? *o.min : *std::exchange(min, *o.min);
    rest = add(le, MTree{loser, {}}, rest, o.rest);
  }
  // The best element of rest becomes the new minimum; if rest is empty, the missing result makes
  // the whole queue empty.
  void deleteMin() { min = extract(le, rest); }
  // Removes everything from a copy, so the model itself survives the check. "Ascending" is meant
  // in terms of le: with leMax the keys come out from greatest to least.
  std::vector<E> ascending() const {
    MQueue c = *this;
    std::vector<E> out;
    while (c.min) out.push_back(*c.min), c.deleteMin();
    return out;
  }
  // The cached element comes first in both modes; rootLast affects the trees of rest alone.
  std::vector<E> stored(bool rootLast) const {
    std::vector<E> out;
    if (min) out.push_back(*min);
    auto r = storage(rest, rootLast);
    out.insert(out.end(), r.begin(), r.end());
    return out;
  }
  // Images inserted in reverse storage order.
  MQueue mapped() const {
    MQueue out{le, std::nullopt, {}};
    auto xs = stored(false);
    // Going backwards puts the cached element in last, and since insert lets a newcomer win ties,
    // it becomes the cached element again.
    for (std::size_t i = xs.size(); i-- > 0;) out.insert(xs[i]);
    return out;
  }
  // The key/value filter: the cached pair starts a bare forest, the rest follow in storage
  // order, then one extraction rebuilds the queue.
  MQueue filteredKV(bool (*keep)(const E&)) const {
    MForest f;
    // The cached pair goes in first here, and each later pair is the left operand when it links,
    // so the cached pair can lose a tie. With tag 1 cached and tag 0 in rest under the same key,
    // tag 0 ends up in front even if every pair is kept.
    if (min && keep(*min)) f.push_back(MTree{*min, {}});
    for (const E& x : storage(rest, true))
      if (keep(x)) incr(le, MTree{x, {}}, f, 0);
    MQueue out{le, std::nullopt, {}};
    // Extraction has to come before the copy to rest, because it takes the new minimum out of f.
    out.min = extract(le, f);
    out.rest = f;
    return out;
  }
};

// Decides by the tag, not the key, so a filter separates elements that tie and the survivors'
// order can be checked.
bool evenTag(const E& x) { return x.second % 2 == 0; }

template <class L>
auto vec(const L& list) {
  return list.toVector();
}

// One random run: inserts of keys 0..4 (so ties are common), minimum removals, unions with
// freshly built queues, and the family's order-sensitive rebuilds, checked after each step.
template <class Ops>
void runModel(unsigned seed, bool maxOrder) {
  // Names the seed in each failure message; a fixed seed makes the run repeat the same draws.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  Le le = maxOrder ? leMax : leMin;
  int tag = 0;
  for (int round = 0; round < 20; ++round) {
    typename Ops::Q q{};
    MQueue m{le, std::nullopt, {}};
    for (int step = 0; step < 60; ++step) {
      // Of ten equally likely values, 0 to 4 insert, 5 and 6 remove the top, 7 unites, 8 rebuilds
      // with an identity map and 9 filters by tag.
      unsigned op = rng() % 10;
      if (op < 5) {
        // The tag counter runs on across rounds and also serves the second queue of a union, so no
        // two elements of a run share a tag.
        E x{static_cast<int>(rng() % 5), tag++};
        q = Ops::insert(x, q);
        m.insert(x);
      } else if (op < 7) {
        q = Ops::deleteTop(q);
        // The queue is asked to remove its top even when it is empty, while the model then does
        // nothing; the checks below thus require that an empty queue stays empty.
        if (m.min) m.deleteMin();
      } else if (op == 7) {
        typename Ops::Q o{};
        MQueue mo{le, std::nullopt, {}};
        // Builds zero to five elements, so unions with an empty second queue occur as well.
        for (unsigned i = rng() % 6; i-- > 0;) {
          E x{static_cast<int>(rng() % 5), tag++};
          o = Ops::insert(x, o);
          mo.insert(x);
        }
        q = Ops::unite(q, o);
        m.unite(mo);
      } else if (op == 8) {
        q = Ops::rebuildSame(q);
        m = Ops::modelRebuildSame(m);
      } else {
        q = Ops::filterEven(q);
        m = Ops::modelFilterEven(m);
      }
      // Extraction order and storage order are both compared, since differently shaped forests can
      // still give elements up in the same order. ASSERT leaves the run at the first mismatch,
      // before later steps build on queues that already differ.
      ASSERT_EQ(Ops::ordered(q), m.ascending()) << "after step " << step << " (op " << op << ")";
      ASSERT_EQ(Ops::stored(q), m.stored(Ops::rootLast)) << "after step " << step << " (op " << op << ")";
    }
  }
}

// Gives runModel one set of names for a queue family, together with the model's version of the two
// rebuilds, whose insertion order differs between families. Mapping the identity changes no
// element but still rebuilds the queue, which is what the model's mapped() imitates.
struct MinOps {
  using Q = MinQueue<E>;
  static constexpr bool rootLast = false;
  static Q insert(E x, const Q& q) { return heapra::insert<ByKey>(x, q); }
  static Q deleteTop(const Q& q) { return heapra::deleteMin<ByKey>(q); }
  static Q unite(const Q& a, const Q& b) { return heapra::union_<ByKey>(a, b); }
  static Q rebuildSame(const Q& q) { return heapra::map<ByKey>([](const E& x) { return x; }, q); }
  static MQueue modelRebuildSame(const MQueue& m) { return m.mapped(); }
  static Q filterEven(const Q& q) { return heapra::filter<ByKey>(evenTag, q); }
  static MQueue modelFilterEven(const MQueue& m) {
    // The element filter: the rest filtered in storage order, the minimum added last.
    MForest f;
    for (const E& x : storage(m.rest, false))
      if (evenTag(x)) incr(m.le, MTree{x, {}}, f, 0);
    // Added last and as the left operand, the minimum wins ties against the filtered rest; the
    // key/value filter adds it first instead.
    if (m.min && evenTag(*m.min)) incr(m.le, MTree{*m.min, {}}, f, 0);
    MQueue out{m.le, std::nullopt, {}};
    out.min = extract(m.le, f);
    out.rest = f;
    return out;
  }
  static std::vector<E> ordered(const Q& q) { return vec(heapra::toAscList<ByKey>(q)); }
  static std::vector<E> stored(const Q& q) { return vec(heapra::toListU(q)); }
};
// Replaces the queue operations and inherits rootLast and both model rebuilds. Those need no
// maximum version, because the model carries its own comparison in le.
struct MaxOps : MinOps {
  using Q = max::MaxQueue<E>;
  static Q insert(E x, const Q& q) { return max::insert<ByKey>(x, q); }
  static Q deleteTop(const Q& q) { return max::deleteMax<ByKey>(q); }
  static Q unite(const Q& a, const Q& b) { return max::union_<ByKey>(a, b); }
  static Q rebuildSame(const Q& q) { return max::map<ByKey>([](const E& x) { return x; }, q); }
  static Q filterEven(const Q& q) { return max::filter<ByKey>(evenTag, q); }
  static std::vector<E> ordered(const Q& q) { return vec(max::toDescList<ByKey>(q)); }
  static std::vector<E> stored(const Q& q) { return vec(max::toListU(q)); }
};

using KV = prio::MinHeapra<int, int>;
// The key of E becomes the queue's key and the tag its value, so filtering by even value matches
// evenTag. Mapping the keys with the identity is modelled as a filter that keeps every pair.
struct KVMinOps {
  using Q = KV;
  static constexpr bool rootLast = true;
  static Q insert(E x, const Q& q) { return prio::insert(x.first, x.second, q); }
  static Q deleteTop(const Q& q) { return prio::deleteMin(q); }
  static Q unite(const Q& a, const Q& b) { return prio::union_(a, b); }
  static Q rebuildSame(const Q& q) { return prio::mapKeys([](int k) { return k; }, q); }
  static MQueue modelRebuildSame(const MQueue& m) { return m.filteredKV([](const E&) { return true; }); }
  static Q filterEven(const Q& q) { return prio::filter([](int v) { return v % 2 == 0; }, q); }
  static MQueue modelFilterEven(const MQueue& m) { return m.filteredKV(evenTag); }
  static std::vector<E> ordered(const Q& q) { return vec(prio::toAscList(q)); }
  static std::vector<E> stored(const Q& q) { return vec(prio::assocsU(q)); }
};
// As with MaxOps, the storage rule and model rebuilds are inherited and the queue operations are
// replaced.
struct KVMaxOps : KVMinOps {
  using Q = prio::max::MaxHeapra<int, int>;
  static Q insert(E x, const Q& q) { return prio::max::insert(x.first, x.second, q); }
  static Q deleteTop(const Q& q) { return prio::max::deleteMax(q); }
  static Q unite(const Q& a, const Q& b) { return prio::max::union_(a, b); }
  static Q rebuildSame(const Q& q) { return prio::max::mapKeys([](int k) { return k; }, q); }
  static Q filterEven(const Q& q) { return prio::max::filter([](int v) { return v % 2 == 0; }, q); }
  static std::vector<E> ordered(const Q& q) { return vec(prio::max::toDescList(q)); }
  static std::vector<E> stored(const Q& q) { return vec(prio::max::assocsU(q)); }
};

// The flag must agree with the family: the maximum queues need leMax in the model, the minimum
// queues leMin.
TEST(QueueOrderModel, CachedMinimumElementQueue) { runModel<MinOps>(7, false); }
TEST(QueueOrderModel, CachedMaximumElementQueue) { runModel<MaxOps>(8, true); }
TEST(QueueOrderModel, KeyValueMinimumQueue) { runModel<KVMinOps>(9, false); }
TEST(QueueOrderModel, KeyValueMaximumQueue) { runModel<KVMaxOps>(10, true); }

// The same runs with every queue handed over by move, so that each operation works on nodes
// it holds alone and relinks them in place; the orders must not change.
template <class Ops>
struct Moved : Ops {
  using Q = typename Ops::Q;
  // Takes the queue by non-const reference so that the variable runModel passes can be moved from.
  // This relies on runModel assigning the result back to q at once and not reading the second
  // queue of a union again. Rebuilds, filters and checks are inherited and still take const
  // references.
  static Q insert(E x, Q& q) { return Ops::insertMoved(x, std::move(q)); }
  static Q deleteTop(Q& q) { return Ops::deleteTopMoved(std::move(q)); }
  static Q unite(Q& a, Q& b) { return Ops::uniteMoved(std::move(a), std::move(b)); }
};
// The by-value parameter receives the moved queue and is moved once more into the library call,
// because a named parameter would otherwise be passed as an lvalue.
struct MinMovedOps : MinOps {
  static Q insertMoved(E x, Q q) { return heapra::insert<ByKey>(x, std::move(q)); }
  static Q deleteTopMoved(Q q) { return heapra::deleteMin<ByKey>(std::move(q)); }
  static Q uniteMoved(Q a, Q b) { return heapra::union_<ByKey>(std::move(a), std::move(b)); }
};
struct MaxMovedOps : MaxOps {
  static Q insertMoved(E x, Q q) { return max::insert<ByKey>(x, std::move(q)); }
  static Q deleteTopMoved(Q q) { return max::deleteMax<ByKey>(std::move(q)); }
  static Q uniteMoved(Q a, Q b) { return max::union_<ByKey>(std::move(a), std::move(b)); }
};
struct KVMinMovedOps : KVMinOps {
  static Q insertMoved(E x, Q q) { return prio::insert(x.first, x.second, std::move(q)); }
  static Q deleteTopMoved(Q q) { return prio::deleteMin(std::move(q)); }
  static Q uniteMoved(Q a, Q b) { return prio::union_(std::move(a), std::move(b)); }
};
struct KVMaxMovedOps : KVMaxOps {
  static Q insertMoved(E x, Q q) { return prio::max::insert(x.first, x.second, std::move(q)); }
  static Q deleteTopMoved(Q q) { return prio::max::deleteMax(std::move(q)); }
  static Q uniteMoved(Q a, Q b) { return prio::max::union_(std::move(a), std::move(b)); }
};
TEST(QueueOrderModel, MovedCachedMinimumElementQueue) { runModel<Moved<MinMovedOps>>(12, false); }
TEST(QueueOrderModel, MovedCachedMaximumElementQueue) { runModel<Moved<MaxMovedOps>>(13, true); }
TEST(QueueOrderModel, MovedKeyValueMinimumQueue) { runModel<Moved<KVMinMovedOps>>(14, false); }
TEST(QueueOrderModel, MovedKeyValueMaximumQueue) { runModel<Moved<KVMaxMovedOps>>(15, true); }

// The plain queues: the forest alone, extraction for every element.
TEST(QueueOrderModel, PlainQueues) {
  const unsigned seed = 11;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Both queues go through the operations in each pass, but only the one whose direction matches
  // le is compared with the model.
  for (bool maxOrder : {false, true}) {
    Le le = maxOrder ? leMax : leMin;
    binomialqueue::MinQueue<E> qmin;
    binomialqueue::max::MaxQueue<E> qmax;
    MForest m;
    int tag = 0;
    for (int step = 0; step < 400; ++step) {
      // Of eight values, 0 to 3 insert, 4 and 5 remove the best element, and 6 and 7 rebuild
      // through an identity map.
      unsigned op = rng() % 8;
      if (op < 4) {
        E x{static_cast<int>(rng() % 5), tag++};
        qmin = binomialqueue::insert<ByKey>(x, qmin);
        qmax = binomialqueue::max::insert<ByKey>(x, qmax);
        incr(le, MTree{x, {}}, m, 0);
      } else if (op < 6) {
        qmin = binomialqueue::deleteMin<ByKey>(qmin);
        qmax = binomialqueue::max::deleteMax<ByKey>(qmax);
        // The extracted element is not needed here; on an empty forest the call changes nothing.
        extract(le, m);
      } else {
        // map with the identity: reverse storage order through `incr`.
        qmin = binomialqueue::map<ByKey>([](const E& x) { return x; }, qmin);
        qmax = binomialqueue::max::map<ByKey>([](const E& x) { return x; }, qmax);
        MForest f;
        auto xs = storage(m, false);
        for (std::size_t i = xs.size(); i-- > 0;) incr(le, MTree{xs[i], {}}, f, 0);
        m = f;
      }
      std::vector<E> got = maxOrder ? vec(binomialqueue::max::toListU(qmax)) : vec(binomialqueue::toListU(qmin));
      ASSERT_EQ(got, storage(m, false)) << "after step " << step;
      // Extraction empties the forest it works on, so the expected order is taken from a copy and
      // m goes on to the next step.
      MForest c = m;
      std::vector<E> want;
      while (auto x = extract(le, c)) want.push_back(*x);
      got = maxOrder ? vec(binomialqueue::max::toDescList<ByKey>(qmax)) : vec(binomialqueue::toAscList<ByKey>(qmin));
      ASSERT_EQ(got, want) << "after step " << step;
    }
  }
}

// Key 0 stays cached and 1 to 4 form one tree: root 1 with the children 3, which holds 4, and 2.
// Visiting each root after its children gives 4, 3, 2, 1 behind the cached 0, while root first
// gives 1, 3, 4, 2.
TEST(QueueStorageOrder, KeyValueTreesVisitTheirRootLast) {
  KV q;
  for (int k = 0; k < 5; ++k) q = prio::insert(k, k * 10, q);
  EXPECT_EQ(vec(prio::keysU(q)), (std::vector<int>{0, 4, 3, 2, 1}));
  EXPECT_EQ(vec(prio::elemsU(q)), (std::vector<int>{0, 40, 30, 20, 10}));
  // The function puts each key before acc, so a right fold returns the keys in the order in which
  // they are stored.
  EXPECT_EQ(prio::foldrWithKeyU([](int k, int, std::vector<int> acc) { acc.insert(acc.begin(), k); return acc; },
                                std::vector<int>{}, q),
            (std::vector<int>{0, 4, 3, 2, 1}));
  // The element queue of the same insertions keeps each root before its children.
  MinQueue<int> e;
  for (int k = 0; k < 5; ++k) e = heapra::insert(k, e);
  EXPECT_EQ(vec(heapra::toListU(e)), (std::vector<int>{0, 1, 3, 4, 2}));
}

TEST(QueueTieRules, ElementMapKeepsEqualElementsInOrder) {
  MinQueue<E> q;
  // Every insertion ties and takes the cached place, so tag 3 is in front before the map and must
  // be there after it.
  for (int t = 0; t < 4; ++t) q = heapra::insert<ByKey>(E{1, t}, q);
  auto before = vec(heapra::toAscList<ByKey>(q));
  auto after = vec(heapra::toAscList<ByKey>(heapra::map<ByKey>([](const E& x) { return x; }, q)));
  EXPECT_EQ(heapra::findMin(heapra::map<ByKey>([](const E& x) { return x; }, q)), heapra::findMin(q));
  EXPECT_EQ(after.front(), before.front());
}

// A value type ordered by its first field only, to tell equal values apart.
struct Tagged {
  int v;
  char tag;
};
}  // namespace

namespace platform {
// A template can be specialised only in a namespace that encloses it, which is why the unnamed
// namespace is closed here and opened again afterwards. Both instances look at v alone, so two
// Tagged values with different tags can be equal.
template <>
struct Eq<Tagged> : EqBase<Tagged, Eq<Tagged>> {
  static bool eq(const Tagged& a, const Tagged& b) { return a.v == b.v; }
};
template <>
struct Ord<Tagged> : OrdFromCompare<Tagged, Ord<Tagged>> {
  static Ordering compare(const Tagged& a, const Tagged& b) { return platform::compare(a.v, b.v); }
};
}  // namespace platform

namespace {
TEST(QueueTieRules, FoldableMaximumAndMinimumKeepTheFirstOfEqualValues) {
  // Keys 1 to 4 carry 5a, 5b, 1c and 1d. Ascending order meets 5a and 1c first; the maximum queue
  // runs from key 4 down and meets 1d and 5b first.
  prio::MinHeapra<int, Tagged> q = prio::fromList(std::vector<std::pair<int, Tagged>>{
      {1, {5, 'a'}}, {2, {5, 'b'}}, {3, {1, 'c'}}, {4, {1, 'd'}}});
  EXPECT_EQ(platform::maximum(q).tag, 'a');
  EXPECT_EQ(platform::minimum(q).tag, 'c');
  prio::max::MaxHeapra<int, Tagged> m = prio::max::fromList(std::vector<std::pair<int, Tagged>>{
      {1, {5, 'a'}}, {2, {5, 'b'}}, {3, {1, 'c'}}, {4, {1, 'd'}}});
  EXPECT_EQ(platform::maximum(m).tag, 'b');  // descending keys: key 2 is met first
  EXPECT_EQ(platform::minimum(m).tag, 'd');
  std::vector<Tagged> xs{{2, 'x'}, {2, 'y'}};
  EXPECT_EQ(platform::maximum(xs).tag, 'x');
  EXPECT_EQ(platform::minimum(xs).tag, 'x');
}

// Zero and Succ hold no data; they only spell a number as a type, such as Succ<Succ<Zero>> for
// two.
struct Zero {};
template <class N>
struct Succ {};
// Generic over the index: both patterns can be tried on a witness of any index.
template <class N>
int countDown(Nattish<Zero, Succ, N> w) {
  // Each successful match adds one and goes on with the predecessor, so three gives 1 + 1 + 1 + 0.
  // The result -1 would mean that neither pattern matched.
  if (matchZeroy(w)) return 0;
  if (auto p = matchSuccy(w)) return 1 + countDown(*p);
  return -1;
}
TEST(Nattish, BuildsMatchesAndPrints) {
  auto z = Zeroy<Zero, Succ>();
  EXPECT_TRUE(matchZeroy(z));
  auto one = Succy(z);
  // The index is part of the type, so this is settled at compile time, while the pattern matches
  // below run on the value.
  static_assert(std::is_same_v<decltype(one), Nattish<Zero, Succ, Succ<Zero>>>);
  EXPECT_FALSE(matchZeroy(one));
  auto pred = matchSuccy(one);
  ASSERT_TRUE(pred.has_value());
  EXPECT_EQ(pred->count, 0u);
  EXPECT_TRUE(matchZeroy(*pred));
  EXPECT_FALSE(matchSuccy(z).has_value());
  auto three = Succy(Succy(one));
  EXPECT_EQ(countDown(three), 3);
  EXPECT_EQ(countDown(z), 0);
  EXPECT_EQ(platform::toUtf8(platform::show(three)), "Nattish 3");
  platform::String s;
  platform::Show<decltype(three)>::showsPrec(11, three, s);
  EXPECT_EQ(platform::toUtf8(s), "(Nattish 3)");
  // Cleared so that the second text is compared on its own; precedence 10 prints without
  // parentheses, 11 with them.
  s.clear();
  platform::Show<decltype(three)>::showsPrec(10, three, s);
  EXPECT_EQ(platform::toUtf8(s), "Nattish 3");
  EXPECT_TRUE(res(three).isSucc);
  // Three is the successor of two, hence the count of 2.
  EXPECT_EQ(res(three).predecessorCount, 2u);
  EXPECT_FALSE(res(z).isSucc);
  // The index types take no storage in the witness, which is as large as one 64-bit count.
  static_assert(sizeof(three) == sizeof(std::uint64_t));
}
}  // namespace

#include <heapra/Data/Heapra/Reflection.hpp>

namespace {
// Returns the message of an ErrorCall thrown by f, or the marker text if f finishes, so that
// success can be checked with the same comparison as a failure.
template <class F>
std::string errorText(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "<no error>";
}

TEST(QueueReflection, ConstructorsChildrenAndRebuilds) {
  MinQueue<int> q = heapra::fromList(std::vector<int>{3, 1, 2});
  EXPECT_EQ(platform::dataTypeOf(q).name(), "Data.Heapra.Min.MinQueue");
  EXPECT_EQ(platform::toConstr(q).name(), ":<");
  EXPECT_EQ(platform::toConstr(q).fixity(), platform::ConstrFixity::Infix);
  EXPECT_EQ(platform::toConstr(MinQueue<int>{}).name(), "Empty");
  // The children are the minimum and the rest.
  auto kids = platform::Data<MinQueue<int>>::gmapQ<int>(q, [](const auto& c) {
    // Tells the two children apart by type: the minimum 1 is returned as it is and the remaining
    // queue of two elements as 2 * 100, giving {1, 200}.
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, int>) return c;
    else return static_cast<int>(heapra::size(c)) * 100;
  });
  EXPECT_EQ(kids, (std::vector<int>{1, 200}));
  // Makes a constructor with index i and unfolds a queue from it, filling the children with
  // default values. The queue is thrown away and only the error text counts. Index 1 works under
  // the name "x", so it is the index that selects the constructor.
  auto unfoldAt = [](const platform::DataType& dt, int i) {
    return errorText([&] {
      platform::Constr c = platform::Constr::algebraic(dt, i, "x", {}, platform::ConstrFixity::Prefix);
      platform::Data<MinQueue<int>>::gunfold(c, [](auto t) { return typename decltype(t)::type{}; });
    });
  };
  EXPECT_EQ(unfoldAt(heapra::queueDataType(), 1), "<no error>");
  EXPECT_EQ(unfoldAt(heapra::queueDataType(), 3), "gunfold: invalid constructor for MinQueue");
  binomialqueue::MinQueue<int> b = binomialqueue::fromList(std::vector<int>{2, 1});
  EXPECT_EQ(platform::toConstr(b).name(), "<|");
  EXPECT_EQ(platform::toConstr(binomialqueue::MinQueue<int>{}).name(), "empty");
  // A max queue has one child, the minimum queue of its reversed elements; rebuilding
  // through it keeps the maximum first.
  max::MaxQueue<int> m = max::fromList(std::vector<int>{3, 1, 2});
  EXPECT_EQ(platform::toConstr(m).name(), "MaxQ");
  auto same = platform::Data<max::MaxQueue<int>>::gmapT(m, [](const auto& c) { return c; });
  EXPECT_EQ(vec(max::toDescList(same)), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(platform::dataTypeOf(Down<int>{1}).name(), "Data.Heapra.Internals.Down.Down");
  EXPECT_EQ(platform::toConstr(Down<int>{1}).fields(), (std::vector<std::string>{"unDown"}));
}

// The reversed order exchanges the operands of one element method per call; `max` and
// `min` follow the element's <= alone, so of equal values `max` gives the second and `min`
// the first.
TEST(DownWrapper, ReversesTheOrderAndBreaksTiesByLessOrEqual) {
  using D = platform::Ord<Down<int>>;
  // Comparing Down 1 with Down 2 compares 2 with 1 underneath, hence GT, and lt asks whether 2 <
  // 1. Equal values satisfy both le and ge.
  EXPECT_EQ(D::compare(Down<int>{1}, Down<int>{2}), platform::Ordering::GT);
  EXPECT_FALSE(D::lt(Down<int>{1}, Down<int>{2}));
  EXPECT_TRUE(D::lt(Down<int>{2}, Down<int>{1}));
  EXPECT_TRUE(D::le(Down<int>{3}, Down<int>{3}));
  EXPECT_TRUE(D::ge(Down<int>{3}, Down<int>{3}));
  EXPECT_EQ(D::max(Down<int>{1}, Down<int>{2}).unDown, 1);
  EXPECT_EQ(D::min(Down<int>{1}, Down<int>{2}).unDown, 2);
  using T = platform::Ord<Down<Tagged>>;
  Down<Tagged> a{{1, 'a'}}, b{{1, 'b'}};
  EXPECT_EQ(T::max(a, b).unDown.tag, 'b');
  EXPECT_EQ(T::min(a, b).unDown.tag, 'a');
  EXPECT_TRUE(platform::Eq<Down<Tagged>>::eq(a, b));
  EXPECT_FALSE(platform::Eq<Down<int>>::eq(Down<int>{1}, Down<int>{2}));
}

// `Down x` is a container of x alone.
TEST(DownWrapper, IsAOneElementContainer) {
  Down<int> d{5};
  EXPECT_EQ(platform::length(d), 1u);
  EXPECT_FALSE(platform::null(d));
  EXPECT_EQ(platform::toList(d), std::vector<int>{5});
  // The extra 100 would appear if the function were called; with a single element the folds return
  // it untouched.
  EXPECT_EQ(platform::foldr1([](int x, int y) { return x + y + 100; }, d), 5);
  EXPECT_EQ(platform::foldl1([](int x, int y) { return x + y + 100; }, d), 5);
  EXPECT_EQ(platform::sum(d), 5);
  EXPECT_EQ(platform::product(d), 5);
  EXPECT_EQ(platform::maximum(d), 5);
  EXPECT_TRUE(platform::elem(5, d));
  EXPECT_FALSE(platform::elem(4, d));
  // The start value marks the direction: it stands behind the element in the right fold and before
  // it in the left one.
  EXPECT_EQ(platform::foldr([](int x, std::string acc) { return std::to_string(x) + acc; }, std::string("z"), d), "5z");
  EXPECT_EQ(platform::foldl([](std::string acc, int x) { return acc + std::to_string(x); }, std::string("z"), d), "z5");
  EXPECT_EQ(platform::foldMap([](int x) { return std::to_string(x); }, d), "5");
  EXPECT_EQ(platform::fmap([](int x) { return x * 2; }, d).unDown, 10);
  EXPECT_EQ(platform::replace(std::string("y"), d).unDown, "y");
  // Reflection sees the one field.
  EXPECT_EQ(platform::Data<Down<int>>::gmapQi<int>(0, d, [](const auto& x) { return x + 1; }), 6);
  // Index 0 is the only child, so asking for index 1 throws.
  EXPECT_EQ(errorText([&] { platform::Data<Down<int>>::gmapQi<int>(1, d, [](const auto& x) { return x + 1; }); }),
            "Maybe.fromJust: Nothing");
  EXPECT_EQ(platform::toConstr(d).name(), "Down");
}

// Casts through a one-parameter type constructor succeed for the queue's own constructor
// only; none of the queues casts through a two-parameter one.
struct MinQueueTag {
  template <class A>
  using apply = MinQueue<A>;
};
// Ignores its argument, so a cast can return a plain size whatever type it was applied to.
struct ConstSize {
  template <class A>
  using apply = std::size_t;
};
// The key/value queues reflect over their pairs: the least pair and the rest, or (for the
// max queue) one child, the min queue under reversed keys; rebuilding keeps every pair.
TEST(QueueReflection, KeyValueQueues) {
  KV q = prio::fromList(std::vector<std::pair<int, int>>{{3, 30}, {1, 10}, {2, 20}});
  EXPECT_EQ(platform::dataTypeOf(q).name(), "Data.Heapra.Prio.Min.MinHeapra");
  EXPECT_EQ(platform::toConstr(q).name(), ":<");
  EXPECT_EQ(platform::toConstr(KV{}).name(), "Empty");
  EXPECT_EQ(platform::toConstr(q).fixity(), platform::ConstrFixity::Infix);
  auto unfoldAt = [](int i) {
    return errorText([&] {
      platform::Constr c = platform::Constr::algebraic(heapra::detail::minHeapraDataType(), i, "x", {}, platform::ConstrFixity::Prefix);
      platform::Data<KV>::gunfold(c, [](auto t) { return typename decltype(t)::type{}; });
    });
  };
  EXPECT_EQ(unfoldAt(1), "<no error>");
  EXPECT_EQ(unfoldAt(3), "gunfold: invalid constructor for MinHeapra");
  auto firsts = platform::Data<KV>::gmapQ<int>(q, [](const auto& c) {
    // The pair child gives its value, 10 for the least key, and the remaining queue gives its
    // size, 2.
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, std::pair<int, int>>) return c.second;
    else return static_cast<int>(prio::size(c));
  });
  EXPECT_EQ(firsts, (std::vector<int>{10, 2}));
  KV same = platform::Data<KV>::gmapT(q, [](const auto& c) { return c; });
  EXPECT_EQ(vec(prio::toAscList(same)), vec(prio::toAscList(q)));
  prio::max::MaxHeapra<int, int> m = prio::max::fromList(std::vector<std::pair<int, int>>{{3, 30}, {1, 10}});
  EXPECT_EQ(platform::toConstr(m).name(), "MaxPQ");
  auto back = platform::Data<prio::max::MaxHeapra<int, int>>::gmapT(m, [](const auto& c) { return c; });
  EXPECT_EQ(vec(prio::max::toDescList(back)), vec(prio::max::toDescList(m)));
}

TEST(QueueReflection, CastsThroughTheirOwnConstructorOnly) {
  // Reports the size of the type argument found by the cast, so a successful cast on a queue of
  // int gives sizeof(int) and a failed one gives nullopt.
  const auto f = [](auto t) -> std::size_t { return sizeof(typename decltype(t)::type); };
  EXPECT_EQ((platform::dataCast1<MinQueue<int>, MinQueueTag, ConstSize>(f)), std::optional<std::size_t>(sizeof(int)));
  EXPECT_EQ((platform::dataCast1<MinQueue<int>, platform::VectorTag, ConstSize>(f)), std::nullopt);
  EXPECT_EQ((platform::dataCast1<max::MaxQueue<int>, MinQueueTag, ConstSize>(f)), std::nullopt);
  EXPECT_EQ((platform::dataCast2<MinQueue<int>, platform::Pair2Tag, ConstSize>(f)), std::nullopt);
}

// The key/value min queue casts through its own constructor over its values and over its
// keys and values; the max queue only through its own two-parameter constructor.
struct MinHeapraTag2 {
  template <class A, class B>
  using apply2 = prio::MinHeapra<A, B>;
};
struct MaxHeapraTag2 {
  template <class A, class B>
  using apply2 = prio::max::MaxHeapra<A, B>;
};
TEST(QueueReflection, KeyValueQueuesCastThroughTheirOwnConstructors) {
  using M = prio::MinHeapra<int, double>;
  using X = prio::max::MaxHeapra<int, double>;
  const auto f1 = [](auto t) -> std::size_t { return sizeof(typename decltype(t)::type); };
  const auto f2 = [](auto k, auto v) -> std::size_t {
    // Weighs the key by 100 so that swapped arguments would show: with a 4-byte int and an 8-byte
    // double this is 408, against 804 the other way round.
    return 100 * sizeof(typename decltype(k)::type) + sizeof(typename decltype(v)::type);
  };
  const std::size_t both = 100 * sizeof(int) + sizeof(double);
  EXPECT_EQ((platform::dataCast1<M, prio::MinHeapraTag<int>, ConstSize>(f1)), std::optional<std::size_t>(sizeof(double)));
  // The key type is part of the one-parameter constructor, so long does not match a queue keyed by
  // int, whatever the sizes of the two types.
  EXPECT_EQ((platform::dataCast1<M, prio::MinHeapraTag<long>, ConstSize>(f1)), std::nullopt);
  EXPECT_EQ((platform::dataCast2<M, MinHeapraTag2, ConstSize>(f2)), std::optional<std::size_t>(both));
  EXPECT_EQ((platform::dataCast2<M, MaxHeapraTag2, ConstSize>(f2)), std::nullopt);
  EXPECT_EQ((platform::dataCast2<M, platform::Pair2Tag, ConstSize>(f2)), std::nullopt);
  EXPECT_EQ((platform::dataCast1<X, prio::max::MaxHeapraTag<int>, ConstSize>(f1)), std::nullopt);
  EXPECT_EQ((platform::dataCast2<X, MaxHeapraTag2, ConstSize>(f2)), std::optional<std::size_t>(both));
  EXPECT_EQ((platform::dataCast2<X, MinHeapraTag2, ConstSize>(f2)), std::nullopt);
}
}  // namespace

namespace {
// Each queue type and `Down` is represented by its own type constructor, named after the
// module that defines it, applied to its arguments.
TEST(QueueTypeReps, NameTheDefiningModuleAndApplyTheArguments) {
  using platform::typeRep;
  // One row holds a type's representation, the text it must print and the module it must name. Two
  // queue types can print the same text, so the module is checked as well.
  struct Case {
    platform::TypeRep rep;
    const char* text;
    const char* module;
  };
  const Case cases[] = {
      {typeRep<MinQueue<std::int64_t>>(), "MinQueue Int", "Data.Heapra.Internals"},
      {typeRep<binomialqueue::MinQueue<std::int64_t>>(), "MinQueue Int", "BinomialQueue.Internals"},
      {typeRep<Down<bool>>(), "Down Bool", "Data.Heapra.Internals.Down"},
      {typeRep<max::MaxQueue<std::int64_t>>(), "MaxQueue Int", "Data.Heapra.Max"},
      {typeRep<binomialqueue::max::MaxQueue<std::int64_t>>(), "MaxQueue Int", "BinomialQueue.Max"},
      {typeRep<prio::MinHeapra<std::int64_t, bool>>(), "MinHeapra Int Bool", "Data.Heapra.Prio.Internals"},
      {typeRep<prio::max::MaxHeapra<std::int64_t, bool>>(), "MaxHeapra Int Bool", "Data.Heapra.Prio.Max.Internals"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::toUtf8(platform::showTypeRep(c.rep)), c.text);
    EXPECT_EQ(platform::typeRepTyCon(c.rep).tyConModule(), c.module);
    EXPECT_EQ(platform::typeRepTyCon(c.rep).tyConPackage(), "heapra");
  }
  // The two families' queues of one name are different types.
  EXPECT_NE(typeRep<MinQueue<std::int64_t>>(), typeRep<binomialqueue::MinQueue<std::int64_t>>());
  EXPECT_NE(typeRep<MinQueue<std::int64_t>>(), typeRep<MinQueue<bool>>());
  // A vector prints as its element type in square brackets, with the queue's own text inside.
  EXPECT_EQ(platform::showTypeRep(typeRep<std::vector<max::MaxQueue<std::int64_t>>>()), U"[MaxQueue Int]");
}
}  // namespace
