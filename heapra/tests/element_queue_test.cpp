/*
 * Exercises the minimum, maximum and plain binomial queues by comparing their results with sorted
 * vectors, literal lists and exact error texts. A random run drives three queues and their vector
 * models in step, while the other tests pin down ties, empty input, text forms, folding order and
 * the survival of old versions. Two points of representation matter throughout: some queues cache
 * their extreme element beside the forest, and toListU and mapU follow the stored shape rather
 * than sorted order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include <heapra/BinomialQueue/Internals.hpp>
#include <heapra/BinomialQueue/Min.hpp>
#include <heapra/Data/Heapra/Max.hpp>
#include <heapra/Data/Heapra/Min.hpp>
#include <platform/Control/Exception.hpp>

using namespace heapra;
namespace bq = heapra::binomialqueue;
using platform::List;

namespace {

// Only ErrorCall is caught, so another exception type escapes to the test framework. A call that
// returns normally yields a marker text, which makes a missing error show up as an ordinary
// mismatch.
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "<no error>";
}

template <class T>
std::vector<T> vec(const List<T>& l) {
  return l.toVector();
}

// Elements ordered by their key only, so ties can be told apart by their tag.
struct Tagged {
  int key;
  char tag;
};
// Passed as the explicit order argument of the queue operations. Both functions ignore the tag and
// must agree with each other: le has to hold exactly when compare does not give GT.
struct ByKey {
  static platform::Ordering compare(const Tagged& a, const Tagged& b) { return platform::compare(a.key, b.key); }
  static bool le(const Tagged& a, const Tagged& b) { return a.key <= b.key; }
};

// Random operations on the three queue families, each against a sorted vector.
TEST(ElementQueueModel, RandomOperationsMatchSortedModel) {
  const unsigned seed = 20261219;
  // The standard fixes the output of mt19937 for a given seed, and the values are reduced with %
  // instead of a library distribution, so the same operations run on every platform.
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  auto sorted = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  for (int round = 0; round < 40; ++round) {
    // Two models are needed because removals take the smallest element from one side and the
    // largest from the other, so the contents drift apart although the insertions are the same.
    std::vector<int> model, xmodel;  // the min queues' elements; the max queue's
    MinQueue<int> mq;
    max::MaxQueue<int> xq;
    bq::MinQueue<int> pq;
    for (int step = 0; step < 200; ++step) {
      int op = static_cast<int>(rng() % 10);
      // Of the ten values, 0 to 4 insert, 5 and 6 unite, 7 and 8 remove, and 9 splits. Insertions
      // being the most frequent, the queues tend to grow, and with only 50 distinct values
      // duplicates soon appear.
      if (op < 5) {
        int x = static_cast<int>(rng() % 50);
        model.push_back(x);
        xmodel.push_back(x);
        mq = insert(x, mq);
        xq = max::insert(x, xq);
        pq = bq::insert(x, pq);
      } else if (op < 7) {
        std::vector<int> other;
        // The length is drawn once, from 0 to 5, so uniting with an empty queue is also covered.
        for (int i = static_cast<int>(rng() % 6); i > 0; --i) other.push_back(static_cast<int>(rng() % 50));
        model.insert(model.end(), other.begin(), other.end());
        xmodel.insert(xmodel.end(), other.begin(), other.end());
        mq = union_(mq, fromList(other));
        // The new queue comes first here and second in the neighbouring calls. Equal integers
        // cannot be told apart, so the model is the same either way.
        xq = max::union_(max::fromList(other), xq);
        pq = bq::union_(pq, bq::fromList(other));
      } else if (op < 9) {
        // The peek is guarded because findMin fails on an empty queue. The deletion below is not
        // guarded, since on an empty queue it must simply give an empty queue back.
        if (!model.empty()) {
          auto it = std::min_element(model.begin(), model.end());
          ASSERT_EQ(findMin(mq), *it);
          ASSERT_EQ(*bq::getMin(pq), *it);
          // Erasing by iterator removes a single occurrence, as the queue does, and leaves other
          // equal elements in place.
          model.erase(it);
        }
        mq = deleteMin(mq);
        // An empty queue has no view, and pq then stays as it is.
        if (auto v = bq::minView(pq)) pq = v->second;
        if (!xmodel.empty()) {
          auto jt = std::max_element(xmodel.begin(), xmodel.end());
          ASSERT_EQ(max::findMax(xq), *jt);
          xmodel.erase(jt);
        }
        xq = max::deleteMax(xq);
      } else {
        // Splitting leaves mq unchanged, so the model is not touched and the size check below
        // still compares the full contents.
        auto [taken, rest] = splitAt(2, mq);
        auto want = sorted(model);
        // The minimum with 2 keeps resize from padding a short model with zeros: with one element
        // left, the expected prefix has length 1.
        want.resize(std::min<std::size_t>(2, want.size()));
        ASSERT_EQ(taken, want);
        ASSERT_EQ(size(rest), static_cast<Int>(model.size() - want.size()));
      }
      ASSERT_EQ(size(mq), static_cast<Int>(model.size()));
      ASSERT_EQ(bq::size(pq), static_cast<Int>(model.size()));
      ASSERT_EQ(max::size(xq), static_cast<Int>(xmodel.size()));
      // Sizes are compared after each step, but the full ordered contents only at steps 0, 20 and
      // so on up to 180, because that needs sorting and listing everything.
      if (step % 20 == 0) {
        ASSERT_EQ(vec(toAscList(mq)), sorted(model));
        ASSERT_EQ(vec(bq::toAscList(pq)), sorted(model));
        ASSERT_EQ(vec(max::toAscList(xq)), sorted(xmodel));
        auto desc = sorted(xmodel);
        std::reverse(desc.begin(), desc.end());
        ASSERT_EQ(vec(max::toDescList(xq)), desc);
        // Only the length of the plain queue's descending list is compared here, not its order.
        ASSERT_EQ(vec(bq::toDescList(pq)).size(), model.size());
      }
    }
  }
}

TEST(ElementQueue, TiesFavourTheNewElementAndTheFirstQueue) {
  Tagged a{1, 'a'}, b{1, 'b'};
  // Equal keys make the order of insertion visible: b goes in after a and must come out before it.
  auto q = insert<ByKey>(b, insert<ByKey>(a, MinQueue<Tagged>{}));
  EXPECT_EQ(findMin(q).tag, 'b');
  EXPECT_EQ(findMin(deleteMin<ByKey>(q)).tag, 'a');
  // For a union the left operand wins the tie, so a is found although both keys are 1.
  auto u = union_<ByKey>(singleton(a), singleton(b));
  EXPECT_EQ(findMin(u).tag, 'a');
  // The maximum queue must also prefer the newer element; reversing the order for the maximum must
  // not reverse the treatment of ties.
  auto x = max::insert<ByKey>(b, max::insert<ByKey>(a, max::MaxQueue<Tagged>{}));
  EXPECT_EQ(max::findMax(x).tag, 'b');
  EXPECT_EQ(max::findMax(max::deleteMax<ByKey>(x)).tag, 'a');
}

TEST(ElementQueue, PartialOperationsStopWithTheirMessages) {
  MinQueue<int> e;
  max::MaxQueue<int> xe;
  auto three = fromList(std::vector<int>{3, 1, 2});
  auto xthree = max::fromList(std::vector<int>{3, 1, 2});
  // std::function gives the differently typed lambdas one element type for the array. They capture
  // the queues by reference, which is sound because they run before this scope ends.
  struct Case {
    std::function<void()> run;
    std::string message;
  } cases[] = {
      {[&] { findMin(e); }, "Error: findMin called on empty queue"},
      {[&] { deleteFindMin(e); }, "Error: deleteFindMin called on empty queue"},
      {[&] { max::findMax(xe); }, "Error: findMax called on empty queue"},
      {[&] { max::deleteFindMax(xe); }, "Error: deleteFindMax called on empty queue"},
      {[&] { at(three, 3); }, "Data.Heapra.Min.!!: index too large"},
      {[&] { at(e, 0); }, "Data.Heapra.Min.!!: index too large"},
      {[&] { max::at(xthree, 3); }, "Data.Heapra.Min.!!: index too large"},
      {[&] { at(three, -1); }, "Prelude.!!: negative index"},
  };
  // The whole text is compared, including any prefix, so rewording a message in the library breaks
  // this test.
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.run), c.message);
  // Positions count from the front of the queue's own order: for {3, 1, 2}, position 0 is 1 in the
  // minimum queue and 3 in the maximum queue.
  EXPECT_EQ(at(three, 0), 1);
  EXPECT_EQ(at(three, 2), 3);
  EXPECT_EQ(max::at(xthree, 0), 3);
  EXPECT_EQ(max::at(xthree, 2), 1);
  // Unlike findMax and deleteFindMax, these deletions accept an empty queue: delete_ reports
  // absence and the others return an empty queue.
  EXPECT_FALSE(max::delete_(xe));
  EXPECT_TRUE(max::null(max::deleteMax(xe)));
  EXPECT_TRUE(null(deleteMin(e)));
}

TEST(ElementQueue, PrefixesAndSplits) {
  auto q = fromList(std::vector<int>{5, 3, 2, 1, 4});
  // Counts outside the range are clamped: zero and negative take nothing, and 10 takes all five
  // elements.
  EXPECT_EQ(vec(take(0, q)), std::vector<int>{});
  EXPECT_EQ(vec(take(-1, q)), std::vector<int>{});
  EXPECT_EQ(vec(take(10, q)), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(vec(toAscList(drop(2, q))), (std::vector<int>{3, 4, 5}));
  // The predicate is tried in ascending order and the scan stops at the first failure: 1 and 2
  // pass, 3 fails, and 3 becomes the minimum of the remaining queue.
  auto [lo, hi] = span([](int x) { return x < 3; }, q);
  EXPECT_EQ(lo, (std::vector<int>{1, 2}));
  EXPECT_EQ(findMin(hi), 3);
  EXPECT_EQ(vec(toAscList(dropWhile([](int x) { return x < 4; }, q))), (std::vector<int>{4, 5}));
  // Here every element is tested, not just a prefix, and both halves come back as queues.
  auto [ev, od] = partition([](int x) { return x % 2 == 0; }, q);
  EXPECT_EQ(vec(toAscList(ev)), (std::vector<int>{2, 4}));
  EXPECT_EQ(vec(toAscList(od)), (std::vector<int>{1, 3, 5}));
  // Negation reverses the order, so the result is only right because map rebuilds the queue by
  // comparison instead of keeping the old shape.
  EXPECT_EQ(vec(toAscList(map([](int x) { return -x; }, q))), (std::vector<int>{-5, -4, -3, -2, -1}));
  auto x = max::fromList(std::vector<int>{5, 3, 2, 1});
  // A maximum queue starts from its largest element, so 5 and 3 are dropped and the scan stops at
  // 2.
  EXPECT_EQ(vec(max::toDescList(max::dropWhile([](int v) { return v > 2; }, x))), (std::vector<int>{2, 1}));
  // A right fold over the ascending order 1, 2, 3, 5 combines the last element first, so appending
  // to the accumulator lists the elements from 5 down to 1.
  EXPECT_EQ(max::foldrAsc([](int v, std::vector<int> acc) { acc.push_back(v); return acc; }, std::vector<int>{}, x),
            (std::vector<int>{5, 3, 2, 1}));
  EXPECT_EQ(foldlDesc([](std::vector<int> acc, int v) { acc.push_back(v); return acc; }, std::vector<int>{}, q),
            (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST(ElementQueue, ComparisonWalksTheOrderedSequences) {
  auto q = [](std::vector<int> xs) { return fromList(xs); };
  using O = platform::Ord<MinQueue<int>>;
  // When one sequence is a prefix of the other, the shorter is less.
  EXPECT_EQ(O::compare(q({1, 2}), q({1, 2, 3})), platform::Ordering::LT);
  // The first differing elements decide, 2 against 1, so the greater length of the second queue
  // plays no part.
  EXPECT_EQ(O::compare(q({2}), q({1, 5})), platform::Ordering::GT);
  EXPECT_EQ(O::compare(q({}), q({})), platform::Ordering::EQ);
  // Equality depends on the ordered contents and not on how a queue was built: one side comes from
  // a single list, the other from a union.
  EXPECT_TRUE(platform::Eq<MinQueue<int>>::eq(q({3, 1, 2, 7}), union_(q({7, 2}), q({1, 3}))));
  // Repeated elements count, so {1} and {1, 1} differ.
  EXPECT_FALSE(platform::Eq<MinQueue<int>>::eq(q({1}), q({1, 1})));
  using X = platform::Ord<max::MaxQueue<int>>;
  // Maximum queues compare under the reversed element order, which makes 5 come before 3. The
  // empty queue still comes first, as the next check shows.
  EXPECT_EQ(X::compare(max::singleton(5), max::singleton(3)), platform::Ordering::LT);
  EXPECT_EQ(X::compare(max::MaxQueue<int>{}, max::singleton(3)), platform::Ordering::LT);
  auto bq1 = bq::fromList(std::vector<int>{2, 1, 3});
  // This builder trusts its input to be ascending, so the list must already be sorted for the two
  // queues to agree.
  auto bq2 = bq::fromAscList(std::vector<int>{1, 2, 3});
  EXPECT_TRUE(platform::Eq<bq::MinQueue<int>>::eq(bq1, bq2));
  EXPECT_EQ(bq::size(bq::fromList(std::vector<int>{1, 2, 3, 4, 5, 6})), 6);
}

TEST(ElementQueue, MonoidLaws) {
  auto a = fromList(std::vector<int>{4, 1});
  auto b = fromList(std::vector<int>{3});
  EXPECT_TRUE(platform::Eq<MinQueue<int>>::eq(platform::sappend(a, platform::mempty<MinQueue<int>>()), a));
  // Nothing is merged away: a has two elements and appears twice, b has one, giving 2 + 1 + 2 = 5.
  EXPECT_EQ(size(platform::mconcat(std::vector<MinQueue<int>>{a, b, a})), 5);
  EXPECT_EQ(size(platform::stimes(3, b)), 3);
  // Zero repetitions give the empty queue instead of an error.
  EXPECT_TRUE(null(platform::stimes(0, b)));
  EXPECT_TRUE(null(unions(std::vector<MinQueue<int>>{})));
}

// One element list with two expected texts; the min text serves both the cached and the plain
// minimum queue.
struct TextCase {
  int prec;
  std::vector<int> elems;
  std::string min, max;
};

TEST(ElementQueueText, PrintedForms) {
  const TextCase cases[] = {
      {0, {3, 1, 2}, "fromAscList [1,2,3]", "fromDescList [3,2,1]"},
      {11, {3, 1, 2}, "(fromAscList [1,2,3])", "(fromDescList [3,2,1])"},
      {0, {}, "fromAscList []", "fromDescList []"},
      {11, {}, "(fromAscList [])", "(fromDescList [])"},
  };
  // At precedence 0 the text stands bare and at 11 it is parenthesised, even when the list is
  // empty.
  for (const auto& c : cases) {
    platform::String s;
    platform::Show<MinQueue<int>>::showsPrec(c.prec, fromList(c.elems), s);
    EXPECT_EQ(platform::toUtf8(s), c.min);
    // The buffer is reused and showsPrec appends to it, so it must be emptied before the next
    // queue is printed.
    s.clear();
    platform::Show<max::MaxQueue<int>>::showsPrec(c.prec, max::fromList(c.elems), s);
    EXPECT_EQ(platform::toUtf8(s), c.max);
    s.clear();
    platform::Show<bq::MinQueue<int>>::showsPrec(c.prec, bq::fromList(c.elems), s);
    EXPECT_EQ(platform::toUtf8(s), c.min);
  }
}

TEST(ElementQueueText, ReadsBackAndTrustsTheListOrder) {
  auto q = platform::read<MinQueue<int>>(U"((fromAscList [1,2,3]))");
  EXPECT_TRUE(platform::Eq<MinQueue<int>>::eq(q, fromList(std::vector<int>{3, 2, 1})));
  // At precedence 11 the unparenthesised form is rejected with an empty list of parses, not with
  // an error; the parenthesised one below gives exactly one parse.
  EXPECT_TRUE(platform::readsPrec<MinQueue<int>>(11, U"fromAscList [1,2,3]").empty());
  EXPECT_EQ(platform::readsPrec<MinQueue<int>>(11, U"(fromAscList [1,2,3])").size(), 1u);
  auto x = platform::read<max::MaxQueue<int>>(U"fromDescList [3,2,1]");
  EXPECT_TRUE(platform::Eq<max::MaxQueue<int>>::eq(x, max::fromList(std::vector<int>{3, 1, 2})));
  EXPECT_TRUE(platform::readsPrec<max::MaxQueue<int>>(11, U"fromDescList [3,2,1]").empty());
  // Reading does not sort: the first listed element is cached as it stands.
  EXPECT_EQ(findMin(platform::read<MinQueue<int>>(U"fromAscList [5,1]")), 5);
  auto p = platform::read<bq::MinQueue<int>>(U"(fromAscList [1,2])");
  EXPECT_EQ(vec(bq::toAscList(p)), (std::vector<int>{1, 2}));
  // Round trip over generated queues.
  std::mt19937 rng(7);
  for (int i = 0; i < 50; ++i) {
    std::vector<int> xs;
    // Draws 0 to 11 elements between -20 and 19, so empty queues and negative numbers make the
    // round trip too.
    for (int n = static_cast<int>(rng() % 12); n > 0; --n) xs.push_back(static_cast<int>(rng() % 40) - 20);
    auto m = fromList(xs);
    EXPECT_TRUE(platform::Eq<MinQueue<int>>::eq(platform::read<MinQueue<int>>(platform::show(m)), m));
    auto mx = max::fromList(xs);
    EXPECT_TRUE(platform::Eq<max::MaxQueue<int>>::eq(platform::read<max::MaxQueue<int>>(platform::show(mx)), mx));
  }
}

TEST(ElementQueue, OrderTrustingBuildersMakeNoComparison) {
  EXPECT_EQ(max::findMax(max::fromAscList(std::vector<int>{1, 2, 3})), 3);
  // The largest element stands last in an ascending list and first in a descending one; both
  // builders must find it from position.
  EXPECT_EQ(max::findMax(max::fromDescList(std::vector<int>{3, 2, 1})), 3);
  EXPECT_EQ(vec(max::toDescList(max::fromAscList(std::vector<int>{1, 2, 3}))), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(vec(toAscList(fromDescList(std::vector<int>{3, 2, 1}))), (std::vector<int>{1, 2, 3}));
  // Ascending allows equal neighbours, and both copies of 1 are kept.
  EXPECT_EQ(vec(toAscList(fromAscList(std::vector<int>{1, 1, 2}))), (std::vector<int>{1, 1, 2}));
  // mapU keeps the shape: an order-reversing map leaves a wrong cached minimum.
  EXPECT_EQ(getMin(mapU([](int x) { return -x; }, fromList(std::vector<int>{1, 2, 3}))), -1);
}

// mapU maps the forest's higher positions before its lower ones (each tree root first,
// then its children), and the cached minimum after the whole forest; map meets the
// elements in storage order (the cached minimum first), though it inserts the images in
// the reverse order.
TEST(ElementQueue, MapsCallTheirFunctionInTheirOwnOrder) {
  auto plain = bq::fromList(std::vector<int>{7, 6, 5, 4, 3, 2, 1});  // trees at positions 0, 1, 2
  const std::vector<int> stored = vec(toListU(plain));
  ASSERT_EQ(stored.size(), 7u);
  // Seven is 1 + 2 + 4, so stored holds the tree of one element at 0, the tree of two at 1 and 2,
  // and the tree of four from 3 on. The expected call order takes these blocks from the largest
  // tree to the smallest.
  std::vector<int> want(stored.begin() + 3, stored.end());
  want.insert(want.end(), stored.begin() + 1, stored.begin() + 3);
  want.push_back(stored[0]);
  std::vector<int> calls;
  auto record = [&calls](int x) {
    calls.push_back(x);
    return x;
  };
  auto mapped = bq::mapU(record, plain);
  EXPECT_EQ(calls, want);
  // The calls come in a different order, yet each image lands where its source was, so the storage
  // order is unchanged.
  EXPECT_EQ(vec(toListU(mapped)), stored);
  // Built by hand, so its parts must agree: 8 counts the seven forest elements plus the cached
  // one, and 0 is no greater than any element of the forest.
  MinQueue<int> cached{8, 0, plain};
  calls.clear();
  mapU(record, cached);
  want.push_back(0);
  EXPECT_EQ(calls, want);

  calls.clear();
  bq::map(record, plain);
  EXPECT_EQ(calls, stored);
  calls.clear();
  map(record, cached);
  std::vector<int> cachedFirst{0};
  cachedFirst.insert(cachedFirst.end(), stored.begin(), stored.end());
  EXPECT_EQ(calls, cachedFirst);
}

TEST(ElementQueue, MillionElementsBuildPopAndDrop) {
  const int n = 1000000;
  MinQueue<int> q;
  // Since 7919 shares no factor with 1000000, the products modulo n run through 0 to n - 1 exactly
  // once in scattered order. The product reaches about 7.9 billion, more than a 32-bit int holds,
  // hence the wider type.
  for (int i = 0; i < n; ++i) q = insert(static_cast<int>((static_cast<long long>(i) * 7919) % n), q);
  ASSERT_EQ(size(q), n);
  // The ascending list of the whole queue is walked and dropped with loops.
  EXPECT_EQ(toAscList(q).take(10).toVector(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Pops while the full queue is still held (each pop copies the paths it changes), then
  // the rest from the queue alone, in place.
  int expect = 0;
  // From here q and cur hold the same version, so the first thousand pops must leave q untouched;
  // the size check after the loop confirms that.
  MinQueue<int> cur = q;
  for (; expect < 1000; ++expect) {
    ASSERT_EQ(findMin(cur), expect);
    cur = deleteMin(cur);
  }
  EXPECT_EQ(size(q), n);
  // Gives up the other holder of the full queue, without which the moving pops below could not
  // work in place on the parts still shared with it.
  q = MinQueue<int>();
  while (!null(cur)) {
    // The assertion evaluates its arguments once, so the increment is sound. Finding 0 to n - 1 in
    // turn proves that nothing was lost, repeated or misplaced.
    ASSERT_EQ(findMin(cur), expect++);
    cur = deleteMin(std::move(cur));
  }
  EXPECT_EQ(expect, n);
}

}  // namespace

#include <heapra/BinomialQueue/Max.hpp>

namespace {
namespace bx = heapra::binomialqueue::max;

TEST(PlainQueue, PublicOperationsAndMessages) {
  auto q = bq::fromList(std::vector<int>{5, 3, 2, 1});
  EXPECT_EQ(bq::findMin(q), 1);
  EXPECT_EQ(bq::at(q, 3), 5);
  EXPECT_EQ(errorOf([&] { bq::at(q, 4); }), "Data.Heapra.Min.!!: index too large");
  EXPECT_EQ(errorOf([] { bq::findMin(bq::MinQueue<int>{}); }), "Error: findMin called on empty queue");
  EXPECT_EQ(errorOf([] { bq::deleteFindMin(bq::MinQueue<int>{}); }), "Error: deleteFindMin called on empty queue");
  EXPECT_EQ(vec(bq::toAscList(bq::dropWhile([](int x) { return x < 3; }, q))), (std::vector<int>{3, 5}));
  auto x = bx::fromList(std::vector<int>{5, 3, 2, 1});
  EXPECT_EQ(bx::findMax(x), 5);
  EXPECT_EQ(bx::at(x, 0), 5);
  EXPECT_EQ(bx::at(x, 3), 1);
  // The plain maximum queue reports its own module name here, unlike max::at above.
  EXPECT_EQ(errorOf([&] { bx::at(x, 4); }), "BinomialQueue.Max.!!: index too large");
  EXPECT_EQ(errorOf([] { bx::at(bx::MaxQueue<int>{}, 0); }), "BinomialQueue.Max.!!: index too large");
  EXPECT_EQ(errorOf([&] { bx::at(x, -1); }), "Prelude.!!: negative index");
  EXPECT_EQ(errorOf([] { bx::findMax(bx::MaxQueue<int>{}); }), "Error: findMax called on empty queue");
  EXPECT_EQ(errorOf([] { bx::deleteFindMax(bx::MaxQueue<int>{}); }), "Error: deleteFindMax called on empty queue");
  EXPECT_EQ(vec(bx::toDescList(bx::dropWhile([](int v) { return v > 2; }, x))), (std::vector<int>{2, 1}));
  Tagged a{1, 'a'}, b{1, 'b'};
  auto t = bx::insert<ByKey>(b, bx::insert<ByKey>(a, bx::MaxQueue<Tagged>{}));
  // The order is given to findMax as well; the cached maximum queue was read without one in the
  // earlier tie test.
  EXPECT_EQ(bx::findMax<ByKey>(t).tag, 'b');
  EXPECT_EQ(bx::findMax<ByKey>(bx::deleteMax<ByKey>(t)).tag, 'a');
}
}  // namespace

// The fold classes visit a tree's root, then its children from the highest rank down; the
// forest's positions from rank 0 up. Tree of rank 2: root 1, children (3 over 4) and 2.
TEST(ForestFolds, VisitStorageOrderAtEveryShape) {
  namespace bq = heapra::binomialqueue;
  using Tr = bq::BinomTree<int>;
  Tr leaf4{4, nullptr}, leaf2{2, nullptr};
  Tr three{3, bq::succ(leaf4, bq::Kids<int>())};
  // Children are listed from the highest rank down: the rank 1 tree (3 over 4), then the rank 0
  // tree 2. That makes four elements, with no child smaller than its parent.
  Tr tree{1, bq::succ(three, bq::succ(leaf2, bq::Kids<int>()))};
  auto snoc = [](std::vector<int> acc, int x) {
    acc.push_back(x);
    return acc;
  };
  // Inserts at the front because a right fold handles the last visited element first; this gives
  // the same list as appending in a left fold.
  auto cons = [](int x, std::vector<int> acc) {
    acc.insert(acc.begin(), x);
    return acc;
  };
  auto one = [](int x) { return std::vector<int>{x}; };
  const std::vector<int> order{1, 3, 4, 2};
  EXPECT_EQ(foldr_(cons, std::vector<int>{}, tree), order);
  EXPECT_EQ(foldl_(snoc, std::vector<int>{}, tree), order);
  EXPECT_EQ(foldlPrime_(snoc, std::vector<int>{}, tree), order);
  EXPECT_EQ(foldMap_<std::vector<int>>(one, tree), order);
  // Folding only the children leaves out the root 1, and the starting value 9 stays at the end.
  EXPECT_EQ(foldr_(cons, std::vector<int>{9}, tree.children), (std::vector<int>{3, 4, 2, 9}));

  // A forest with a rank-0 tree (7) and the tree above at position 2.
  auto f = bq::forest::cons(Tr{7, nullptr}, bq::forest::skip(bq::forest::cons(tree, bq::BinomForest<int>())));
  // Position 0 holds 7, position 1 is skipped and position 2 holds the four-element tree. Starting
  // with 7 shows that this is storage order and not sorted order.
  const std::vector<int> forestOrder{7, 1, 3, 4, 2};
  EXPECT_EQ(foldr_(cons, std::vector<int>{}, f), forestOrder);
  EXPECT_EQ(foldl_(snoc, std::vector<int>{}, f), forestOrder);
  EXPECT_EQ(foldMap_<std::vector<int>>(one, f), forestOrder);
  EXPECT_EQ(vec(toListU(bq::MinQueue<int>{f})), forestOrder);
  EXPECT_TRUE(foldr_(cons, std::vector<int>{}, bq::BinomForest<int>()).empty());
  // These two calls check only that full evaluation completes on such shapes; there is no result
  // to compare.
  bq::rnfRk(tree.children);
  platform::rnf(f);
}

// A queue handed over by move is updated in place, and every older version that is still
// held keeps its elements.
TEST(ElementQueue, MovedAndSharedVersionsStayApart) {
  std::mt19937 rng(11);
  MinQueue<int> q;
  // versions[i] and contents[i] belong together: both are appended in the same step, and the
  // sorted model is the reference for the saved queue.
  std::vector<MinQueue<int>> versions;
  std::vector<std::vector<int>> contents;
  std::vector<int> model;
  for (int i = 0; i < 300; ++i) {
    // Each group of three steps has two insertions and one deletion, so the queue keeps growing
    // even without the unions.
    if (i % 3 == 2 && !model.empty()) {
      q = deleteMin(std::move(q));
      model.erase(std::min_element(model.begin(), model.end()));
    } else {
      int x = static_cast<int>(rng() % 50);
      q = insert(x, std::move(q));
      model.push_back(x);
    }
    if (i % 7 == 0) {
      // The copy keeps this version held while q is moved into the next operation, which must then
      // leave the saved elements alone.
      versions.push_back(q);
      contents.push_back(model);
      std::sort(contents.back().begin(), contents.back().end());
    }
    // At step 0 the saved version equals q, so a one-element queue is united with its own copy and
    // the element then occurs twice.
    if (i % 11 == 0 && !versions.empty()) q = union_(std::move(q), versions[versions.size() / 2]);
    if (i % 11 == 0 && !versions.empty()) {
      // The two vectors have equal length, so the middle index picks the contents of the very
      // version that was just united.
      const auto& c = contents[contents.size() / 2];
      model.insert(model.end(), c.begin(), c.end());
    }
  }
  // The check waits until all 300 steps are done, so a late change that reached an early version
  // would still be noticed.
  for (std::size_t i = 0; i < versions.size(); ++i) EXPECT_EQ(vec(toAscList(versions[i])), contents[i]) << "version " << i;
  std::sort(model.begin(), model.end());
  EXPECT_EQ(vec(toAscList(q)), model);
}

// The patterns `Empty` and `:<` (MinCons) build and match.
TEST(ElementQueue, EmptyAndMinConsPatterns) {
  // The innermost call inserts first. Although 2 is added last, matching yields 1, because MinCons
  // compares instead of simply placing its element in front.
  auto q = MinCons(2, MinCons(5, MinCons(1, Empty<int>())));
  EXPECT_TRUE(matchEmpty(Empty<int>()));
  EXPECT_FALSE(matchEmpty(q));
  auto m = matchMinCons(q);
  // Stops the test before the empty result of a failed match could be dereferenced.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->first, 1);
  EXPECT_EQ(vec(toAscList(m->second)), (std::vector<int>{2, 5}));
  EXPECT_FALSE(matchMinCons(Empty<int>()));
  EXPECT_EQ(size(q), 3);
}
