/*
 * Exercises the key/value queues in both directions, H with the least key first and X with the
 * greatest first, mostly by building small literal queues and comparing exact results. One test
 * instead drives random inserts and removals against a plain vector of keys. Operations such as
 * insert and deleteMin return a queue, so a test that goes on working with it assigns the result
 * back. Calls that are expected to fail go through errorOf, which turns the exception into text. X
 * is declared halfway down, after its own include, so the tests above that point use H alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <heapra/Data/Heapra/Prio/Min.hpp>
#include <ordix/WithIndex.hpp>
#include <platform/Control/Exception.hpp>

using namespace heapra;
namespace pq = heapra::prio;
using platform::Char;
using KV = std::pair<int, Char>;
using H = pq::MinHeapra<int, Char>;

namespace {

// Runs f and gives back the message of the ErrorCall it throws, as UTF-8. When f returns normally
// a marker text comes back instead, so a comparison with a message also fails if nothing was
// thrown. Exceptions of unrelated types are not caught here.
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "<no error>";
}

TEST(KeyValueQueue, RandomOperationsMatchSortedModel) {
  const unsigned seed = 99;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 30; ++round) {
    std::vector<int> keys;
    H q;
    for (int step = 0; step < 150; ++step) {
      // About two steps in three insert, so the queue tends to grow over a round. A removal drawn
      // while the model is empty does nothing, and only the size check runs.
      if (rng() % 3 != 0) {
        int k = static_cast<int>(rng() % 30);
        keys.push_back(k);
        // The value follows from the key (27 % 26 = 1 gives 'b'), so pairs with equal keys are
        // identical. That is why a vector of keys is enough of a model: which of two ties leaves
        // first cannot be seen here.
        q = pq::insert(k, static_cast<Char>(U'a' + k % 26), q);
      } else if (!keys.empty()) {
        auto it = std::min_element(keys.begin(), keys.end());
        ASSERT_EQ(pq::findMin(q).first, *it);
        // Erases one copy only; further duplicates of the least key must stay in the model as they
        // stay in the queue.
        keys.erase(it);
        q = pq::deleteMin(q);
      }
      ASSERT_EQ(pq::size(q), static_cast<Int>(keys.size()));
    }
    // The model is kept in insertion order, so it has to be sorted before it can be compared with
    // the ascending keys.
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(pq::keys(q).toVector(), keys);
  }
}

TEST(KeyValueQueue, EqualKeysKeepTheNewestCachedAndFirstQueueInUnions) {
  // 'a' goes in first, then 'b': the later pair takes the front although its key only ties, and
  // 'a' returns once 'b' is removed. In a union a tie goes to the first argument, hence 'x'.
  H q = pq::insert(1, U'b', pq::insert(1, U'a', H{}));
  EXPECT_EQ(pq::findMin(q).second, U'b');
  EXPECT_EQ(pq::findMin(pq::deleteMin(q)).second, U'a');
  EXPECT_EQ(pq::findMin(pq::union_(pq::singleton(2, U'x'), pq::singleton(2, U'y'))).second, U'x');
}

TEST(KeyValueQueue, PatternFormsBuildByInsertAndMatchTheCachedPair) {
  EXPECT_TRUE(pq::matchEmpty(pq::Empty<int, Char>()));
  EXPECT_FALSE(pq::matchMinCons(pq::Empty<int, Char>()));
  // matchMinCons splits a queue into its least pair and the remaining queue, and gives no match on
  // an empty one. With a single pair the remaining queue must therefore match matchEmpty.
  H one = pq::MinCons(KV{4, U'd'}, pq::Empty<int, Char>());
  EXPECT_FALSE(pq::matchEmpty(one));
  auto m = pq::matchMinCons(one);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->first, KV(4, U'd'));
  EXPECT_TRUE(pq::matchEmpty(m->second));
  // Building compares like `insert`: an equal key takes the cached place.
  H two = pq::MinCons(KV{4, U'e'}, one);
  auto n = pq::matchMinCons(two);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->first, KV(4, U'e'));
  EXPECT_EQ(pq::findMin(n->second), KV(4, U'd'));
}

TEST(KeyValueQueue, EmptyQueueMessages) {
  // The two functions that have to produce a pair throw on an empty queue, while minView reports
  // the same case through an empty result.
  EXPECT_EQ(errorOf([] { pq::findMin(H{}); }), "Error: findMin called on an empty queue");
  EXPECT_EQ(errorOf([] { pq::deleteFindMin(H{}); }), "Error: deleteFindMin called on an empty queue");
  EXPECT_FALSE(pq::minView(H{}));
}

TEST(KeyValueQueue, PrintsAndReadsInAscendingKeyOrder) {
  H q = pq::fromList(std::vector<KV>{{1, U'b'}, {0, U'a'}});
  EXPECT_EQ(platform::showUtf8(q), "fromAscList [(0,'a'),(1,'b')]");
  platform::String s;
  // Precedence 11 asks for parentheses, and reading accepts the text with them. Reading the bare
  // text at 11 yields an empty list of parses rather than an error.
  platform::Show<H>::showsPrec(11, q, s);
  EXPECT_EQ(platform::toUtf8(s), "(fromAscList [(0,'a'),(1,'b')])");
  H r = platform::read<H>(U"(fromAscList [(0,'a'),(1,'b')])");
  EXPECT_TRUE(platform::Eq<H>::eq(r, q));
  EXPECT_TRUE(platform::readsPrec<H>(11, U"fromAscList [(0,'a')]").empty());
}

TEST(KeyValueQueue, EqualityAndOrderingLookAtKeysThenValues) {
  using O = platform::Ord<H>;
  auto h = [](std::vector<KV> xs) { return pq::fromList(xs); };
  EXPECT_TRUE(platform::Eq<H>::eq(h({{2, U'b'}, {1, U'a'}}), h({{1, U'a'}, {2, U'b'}})));
  EXPECT_FALSE(platform::Eq<H>::eq(h({{1, U'a'}}), h({{1, U'b'}})));
  // Pairs are compared in ascending key order and the first difference decides: (1,'a') against
  // (1,'b') is settled by the value. An empty queue sorts before one holding a pair, and a queue
  // that goes on after an equal beginning is the greater.
  EXPECT_EQ(O::compare(h({{1, U'a'}}), h({{1, U'b'}})), platform::Ordering::LT);
  EXPECT_EQ(O::compare(h({}), h({{0, U'z'}})), platform::Ordering::LT);
  EXPECT_EQ(O::compare(h({{1, U'a'}, {2, U'a'}}), h({{1, U'a'}})), platform::Ordering::GT);
}

TEST(KeyValueQueue, IndexAwareInstancesSeeKeysInAscendingOrder) {
  H q = pq::fromList(std::vector<KV>{{3, U'c'}, {1, U'a'}, {2, U'b'}});
  using Tag = pq::MinHeapraTag<int>;
  auto m = ordix::FunctorWithIndex<Tag>::imap([](int k, Char v) { return std::to_string(k) + static_cast<char>(v); }, q);
  EXPECT_EQ(pq::elems(m).toVector(), (std::vector<std::string>{"1a", "2b", "3c"}));
  // Each call puts its own text before acc, so the string grows from the last key backwards: "3c",
  // "2b3c", "1a2b3c". The left fold appends instead and must reach the same text.
  std::string seen = ordix::FoldableWithIndex<Tag>::ifoldr(
      [](int k, Char v, std::string acc) { return std::to_string(k) + static_cast<char>(v) + acc; }, std::string(), q);
  EXPECT_EQ(seen, "1a2b3c");
  std::string left = ordix::FoldableWithIndex<Tag>::ifoldl(
      [](int k, std::string acc, Char v) { return acc + std::to_string(k) + static_cast<char>(v); }, std::string(), q);
  EXPECT_EQ(left, "1a2b3c");
  // The number mixes key and value, 3 * 10 + 2 = 32 for (3,'c'), so a value paired with the wrong
  // key would show.
  auto all = ordix::TraversableWithIndex<Tag>::itraverse<platform::MaybeTag>(
      [](int k, Char v) { return std::optional<int>(k * 10 + static_cast<int>(v - U'a')); }, q);
  ASSERT_TRUE(all);
  EXPECT_EQ(pq::elems(*all).toVector(), (std::vector<int>{10, 21, 32}));
  // A single empty result, here at key 2, makes the whole traversal empty although keys 1 and 3
  // give values.
  auto none = ordix::TraversableWithIndex<Tag>::itraverse<platform::MaybeTag>(
      [](int k, Char) { return k == 2 ? std::optional<int>() : std::optional<int>(k); }, q);
  EXPECT_FALSE(none);
  EXPECT_EQ(platform::Foldable<Tag>::length(q), 3u);
}

}  // namespace

#include <heapra/Data/Heapra/Prio/Max.hpp>

namespace {
namespace px = heapra::prio::max;
using X = px::MaxHeapra<int, platform::Char>;

TEST(KeyValueMaxQueue, GreatestKeyFirstInEveryView) {
  X q = px::fromList(std::vector<KV>{{1, U'a'}, {3, U'c'}, {2, U'b'}});
  EXPECT_EQ(px::findMax(q).first, 3);
  EXPECT_EQ(px::keys(q).toVector(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(px::toAscList(q).toVector().front().first, 1);
  EXPECT_EQ(px::findMax(px::deleteMax(q)).first, 2);
  EXPECT_EQ(platform::showUtf8(q), "fromDescList [(3,'c'),(2,'b'),(1,'a')]");
  X r = platform::read<X>(U"((fromDescList [(3,'c'),(2,'b'),(1,'a')]))");
  EXPECT_TRUE(platform::Eq<X>::eq(r, q));
  EXPECT_EQ(errorOf([] { px::findMax(X{}); }), "Error: findMax called on an empty queue");
  EXPECT_EQ(errorOf([] { px::deleteFindMax(X{}); }), "Error: deleteFindMax called on an empty queue");
  X t = px::insert(5, U'y', px::insert(5, U'x', X{}));
  EXPECT_EQ(px::findMax(t).second, U'y');
  using O = platform::Ord<X>;
  // Keys count in reverse for this type, so the queue led by 5 sorts before the one led by 3.
  EXPECT_EQ(O::compare(px::singleton(5, U'a'), px::singleton(3, U'a')), platform::Ordering::LT);
}

// `mconcat` is `unions`, a left fold: of equal keys the union order decides which pair a
// later extraction finds first (a right fold would give a, b, c here).
TEST(KeyValueMaxQueue, MconcatIsTheLeftFoldOfUnions) {
  std::vector<X> qs{px::singleton(5, U'a'), px::singleton(5, U'b'), px::singleton(5, U'c')};
  // Joining a and b keeps a in front and leaves b as the rest. When c joins, a stays in front
  // again, and c enters the rest as the left operand of the link with b and wins that tie: a, c,
  // b.
  const std::vector<KV> expected{{5, U'a'}, {5, U'c'}, {5, U'b'}};
  EXPECT_EQ(px::toDescList(px::unions(qs)).toVector(), expected);
  EXPECT_EQ(px::toDescList(platform::Monoid<X>::mconcat(qs)).toVector(), expected);
  EXPECT_TRUE(px::null(platform::Monoid<X>::mconcat({})));
}

TEST(KeyValueMaxQueue, IndexAwareInstancesVisitDescendingKeys) {
  X q = px::fromList(std::vector<KV>{{1, U'a'}, {3, U'c'}, {2, U'b'}});
  using Tag = px::MaxHeapraTag<int>;
  std::string seen = ordix::FoldableWithIndex<Tag>::ifoldr(
      [](int k, platform::Char v, std::string acc) { return std::to_string(k) + static_cast<char>(v) + acc; }, std::string(), q);
  EXPECT_EQ(seen, "3c2b1a");
  auto m = ordix::FunctorWithIndex<Tag>::imap([](int k, platform::Char) { return k * 2; }, q);
  EXPECT_EQ(px::elems(m).toVector(), (std::vector<int>{6, 4, 2}));
  auto t = ordix::TraversableWithIndex<Tag>::itraverse<platform::MaybeTag>(
      [](int k, platform::Char) { return std::optional<int>(k); }, q);
  ASSERT_TRUE(t);
  EXPECT_EQ(px::keys(*t).toVector(), (std::vector<int>{3, 2, 1}));
}
}  // namespace

namespace {
TEST(KeyValueMaxQueue, FoldMapCombinesInDescendingKeyOrder) {
  X q = px::fromList(std::vector<KV>{{1, U'a'}, {3, U'c'}, {2, U'b'}});
  // Vectors combine by concatenation, so the result spells out the order in which the keys were
  // visited.
  auto s = ordix::FoldableWithIndex<px::MaxHeapraTag<int>>::ifoldMap(
      [](int k, platform::Char) { return std::vector<int>{k}; }, q);
  EXPECT_EQ(s, (std::vector<int>{3, 2, 1}));
}
}  // namespace

namespace {
TEST(KeyValueQueue, KeysQueueKeepsShapeAndOrder) {
  H q = pq::fromList(std::vector<KV>{{4, U'd'}, {1, U'a'}, {3, U'c'}});
  // The values are dropped and an element queue remains, which is why the element functions size
  // and toAscList apply to it.
  auto k = heapra::keysQueue(q);
  EXPECT_EQ(heapra::size(k), 3);
  EXPECT_EQ(heapra::toAscList(k).toVector(), (std::vector<int>{1, 3, 4}));
  X x = px::fromList(std::vector<KV>{{4, U'd'}, {1, U'a'}, {3, U'c'}});
  EXPECT_EQ(heapra::max::toDescList(heapra::max::keysQueue(x)).toVector(), (std::vector<int>{4, 3, 1}));
}
}  // namespace

namespace {
// The empty queues keep the prefix and the list part; parentheses come above precedence 10.
TEST(KeyValueQueue, EmptyQueuesPrintTheirPrefixAndReadBack) {
  struct Case {
    int prec;
    std::string min, max;
  };
  for (const Case& c : {Case{10, "fromAscList []", "fromDescList []"}, Case{11, "(fromAscList [])", "(fromDescList [])"}}) {
    platform::String a, b;
    platform::Show<H>::showsPrec(c.prec, H{}, a);
    platform::Show<X>::showsPrec(c.prec, X{}, b);
    EXPECT_EQ(platform::toUtf8(a), c.min);
    EXPECT_EQ(platform::toUtf8(b), c.max);
  }
  EXPECT_TRUE(pq::null(platform::read<H>(U"(fromAscList [])")));
  EXPECT_TRUE(px::null(platform::read<X>(U"(fromDescList [])")));
  EXPECT_TRUE(platform::readsPrec<X>(11, U"fromDescList []").empty());
}
}  // namespace
