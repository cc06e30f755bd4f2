/*
 * Checks the list, non-empty list, functor, two-slot container and type-equality additions against
 * small worked results. How far a list is walked is tested with two sources: an endless list, on
 * which a full walk would never finish, and a list that throws once its good cells are used up. A
 * passing test on either therefore shows that the function stopped in time. On-demand results are
 * forced into vectors before they are compared.
 */
#include <gtest/gtest.h>

#include <string>

#include <coreshim/Data/Bitraversable/Compat.hpp>
#include <coreshim/Data/Functor/Compat.hpp>
#include <coreshim/Data/List/Compat.hpp>
#include <coreshim/Data/List/NonEmpty/Compat.hpp>
#include <coreshim/Data/Typeable/Compat.hpp>
#include <platform/Control/Exception.hpp>

namespace {

using platform::Int;
using platform::List;
using platform::NonEmpty;
using platform::Ordering;
using V = std::vector<int>;

List<int> list(V v) { return List<int>::fromVector(std::move(v)); }
List<int> naturals() {
  return List<int>::iterate([](int x) { return x + 1; }, 0);
}
// A list whose cells past the first `n` fail when examined.
List<int> poisonedAfter(int n) {
  // The throw sits inside the delayed cell, so building the list succeeds and the failure comes
  // when the cell is examined.
  if (n == 0) return List<int>::delay([]() -> List<int> { throw std::runtime_error("examined"); });
  // The elements count down: poisonedAfter(3) holds 3, 2, 1 and then the failing cell.
  return List<int>::cons(n, List<int>::delay([n] { return poisonedAfter(n - 1); }));
}

TEST(ListCompat, AtMaybeExaminesAtMostTheCellsItNeeds) {
  // A negative index has to be answered before the first cell is touched, since that cell would
  // throw.
  EXPECT_EQ(coreshim::atMaybe(poisonedAfter(0), -1), std::nullopt);
  EXPECT_EQ(coreshim::atMaybe(List<int>::nil(), 0), std::nullopt);
  EXPECT_EQ(coreshim::atMaybe(list({10, 20, 30}), 2), std::optional<int>(30));
  EXPECT_EQ(coreshim::atMaybe(list({10, 20, 30}), 3), std::nullopt);
  EXPECT_EQ(coreshim::atMaybe(naturals(), 1000), std::optional<int>(1000));
  // Index 2 is the last good cell, holding 1; looking one cell further would throw.
  EXPECT_EQ(coreshim::atMaybe(poisonedAfter(3), 2), std::optional<int>(1));
}

TEST(ListCompat, UnsnocSplitsOffTheLastElementOnDemand) {
  EXPECT_FALSE(coreshim::unsnoc(List<int>::nil()).has_value());
  auto one = coreshim::unsnoc(list({7}));
  ASSERT_TRUE(one.has_value());
  // With a single element the initial part is empty and that element is the last one.
  EXPECT_TRUE(one->first.null());
  EXPECT_EQ(one->second.force(), 7);
  auto three = coreshim::unsnoc(list({1, 2, 3}));
  EXPECT_EQ(three->first.toVector(), (V{1, 2}));
  EXPECT_EQ(three->second.force(), 3);
  // The pair must come back at once. The last element is not forced here, because that walk would
  // have no end.
  auto endless = coreshim::unsnoc(naturals());
  ASSERT_TRUE(endless.has_value());
  EXPECT_EQ(endless->first.take(3).toVector(), (V{0, 1, 2}));
  // The first k elements of the initial part need k + 1 cells.
  EXPECT_EQ(coreshim::unsnoc(poisonedAfter(3))->first.take(2).toVector(), (V{3, 2}));
}

TEST(ListCompat, CompareLengthStopsAfterNPlusOneCells) {
  EXPECT_EQ(coreshim::compareLength(List<int>::nil(), 0), Ordering::EQ);
  EXPECT_EQ(coreshim::compareLength(List<int>::nil(), 5), Ordering::LT);
  // The very first cell fails here, so GT must follow from the sign of n alone.
  EXPECT_EQ(coreshim::compareLength(poisonedAfter(0), -1), Ordering::GT);
  EXPECT_EQ(coreshim::compareLength(list({1, 2}), 1), Ordering::GT);
  EXPECT_EQ(coreshim::compareLength(list({1, 2}), 2), Ordering::EQ);
  EXPECT_EQ(coreshim::compareLength(naturals(), 1000), Ordering::GT);
  // For n = 2 the third cell is enough to know the list is longer, so the failing fourth one stays
  // untouched.
  EXPECT_EQ(coreshim::compareLength(poisonedAfter(3), 2), Ordering::GT);
  NonEmpty<int> single(1);
  EXPECT_EQ(coreshim::compareLength(single, 1), Ordering::EQ);
  EXPECT_EQ(coreshim::compareLength(single, 0), Ordering::GT);
  // A non-empty list has at least one element, so it is longer than any n below 1.
  EXPECT_EQ(coreshim::compareLength(single, -3), Ordering::GT);
  EXPECT_EQ(coreshim::compareLength(single, 2), Ordering::LT);
}

TEST(ListCompat, NonEmptyPrefixesAndSuffixes) {
  std::vector<NonEmpty<int>> inits = coreshim::inits1(list({1, 2, 3})).toVector();
  ASSERT_EQ(inits.size(), 3u);
  EXPECT_EQ(inits[0].toVector(), (V{1}));
  EXPECT_EQ(inits[1].toVector(), (V{1, 2}));
  EXPECT_EQ(inits[2].toVector(), (V{1, 2, 3}));
  std::vector<NonEmpty<int>> tails = coreshim::tails1(list({1, 2, 3})).toVector();
  ASSERT_EQ(tails.size(), 3u);
  EXPECT_EQ(tails[0].toVector(), (V{1, 2, 3}));
  EXPECT_EQ(tails[1].toVector(), (V{2, 3}));
  EXPECT_EQ(tails[2].toVector(), (V{3}));
  // An empty list has no non-empty prefixes, so the result is empty and does not hold an empty
  // prefix.
  EXPECT_TRUE(coreshim::inits1(List<int>::nil()).null());
  EXPECT_TRUE(coreshim::tails1(List<int>::nil()).null());
  // Prefixes of an endless list come on demand.
  EXPECT_EQ(coreshim::inits1(naturals()).take(4).toVector().back().toVector(), (V{0, 1, 2, 3}));
}

// Every suffix of a long list, walked with a cursor so that each goes once passed; a list
// that fails further on fails at the first suffix, as every suffix needs the whole rest.
TEST(ListCompat, SuffixesOfALongListAreEachTheRest) {
  constexpr int n = 3000;
  V all;
  for (int i = 0; i < n; ++i) all.push_back(i);
  int k = 0;
  // The counter k moves together with the cursor, so the suffix reached after k steps is compared
  // with the elements from k on.
  for (List<NonEmpty<int>> cur = coreshim::tails1(list(all)); !cur.null(); cur = cur.tail(), ++k)
    ASSERT_EQ(cur.head().toVector(), V(all.begin() + k, all.end())) << k;
  // The loop also ends if the suffixes run out early, so the count is checked separately.
  EXPECT_EQ(k, n);
  // Building the suffixes reads nothing yet. The first look at them copies the whole list into a
  // vector and so runs into the failing cell, even though three good cells come before it.
  const List<NonEmpty<int>> poisoned = coreshim::tails1(poisonedAfter(3));
  EXPECT_THROW(poisoned.null(), std::runtime_error);
  // Asking again must fail again; the first failure may not leave behind a list that looks empty
  // or finished.
  EXPECT_THROW(poisoned.null(), std::runtime_error);
}

TEST(NonEmptyCompat, PermutationsInTheFixedOrder) {
  // Zero elements have exactly one arrangement, the empty one, so the result is still a non-empty
  // list.
  NonEmpty<V> none = coreshim::permutations(V{});
  EXPECT_EQ(none.toVector(), std::vector<V>{V{}});
  EXPECT_EQ(coreshim::permutations(V{1, 2, 3}).toVector(),
            (std::vector<V>{{1, 2, 3}, {2, 1, 3}, {3, 2, 1}, {2, 3, 1}, {3, 1, 2}, {1, 3, 2}}));
  std::vector<V> four = coreshim::permutations(V{1, 2, 3, 4}).toVector();
  ASSERT_EQ(four.size(), 24u);
  // The first six arrangements permute 1, 2, 3 and keep 4 at the end. Then 4 is inserted before
  // each element of 3 2 1 in turn, giving 4 3 2 1 and 3 4 2 1.
  EXPECT_EQ(std::vector<V>(four.begin(), four.begin() + 8),
            (std::vector<V>{{1, 2, 3, 4}, {2, 1, 3, 4}, {3, 2, 1, 4}, {2, 3, 1, 4}, {3, 1, 2, 4}, {1, 3, 2, 4},
                            {4, 3, 2, 1}, {3, 4, 2, 1}}));
  // std::unique detects adjacent duplicates, so a sorted copy is needed. If it returns the end,
  // all 24 arrangements differ, and 24 is 4!, so none is absent.
  std::vector<V> sorted = four;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  NonEmpty<NonEmpty<int>> p1 = coreshim::permutations1(NonEmpty<int>(1, {2, 3}));
  ASSERT_EQ(p1.size(), 6u);
  EXPECT_EQ(p1.head.toVector(), (V{1, 2, 3}));
  // Indexing counts the head as 0, so 5 is the last of the six arrangements.
  EXPECT_EQ(p1[5].toVector(), (V{1, 3, 2}));
}

TEST(NonEmptyCompat, SortOnIsStableByKey) {
  NonEmpty<int> xs(3, {1, 2});
  // The keys are -3, -1 and -2, so ascending keys put the elements in descending order.
  EXPECT_EQ(coreshim::sortOn([](int x) { return -x; }, xs).toVector(), (V{3, 2, 1}));
  // With all keys equal, the input order 3, 1, 2 has to survive unchanged.
  EXPECT_EQ(coreshim::sortOn([](int) { return 0; }, xs).toVector(), (V{3, 1, 2}));
  int calls = 0;
  (void)coreshim::sortOn([&](int x) { ++calls; return x; }, NonEmpty<int>(5, {4, 3, 2, 1}));
  // Five elements mean five key calls; the sort compares the stored keys and does not compute them
  // again.
  EXPECT_EQ(calls, 5);
}

TEST(FunctorCompat, UnzipMapsTwice) {
  std::vector<std::pair<int, std::string>> ps{{1, "a"}, {2, "b"}};
  auto [ns, ss] = coreshim::unzip(ps);
  EXPECT_EQ(ns, (V{1, 2}));
  EXPECT_EQ(ss, (std::vector<std::string>{"a", "b"}));
  // The same function works on an optional, where a present pair splits into two present values.
  auto [n, s] = coreshim::unzip(std::optional<std::pair<int, std::string>>({3, "c"}));
  EXPECT_EQ(n, std::optional<int>(3));
  EXPECT_EQ(s, std::optional<std::string>("c"));
}

TEST(BitraversableCompat, TraversesOneSlot) {
  // The function fails for numbers that are not positive, so a result shows which slot it was
  // applied to.
  auto positive = [](int x) { return x > 0 ? std::optional<int>(x * 10) : std::nullopt; };
  std::pair<int, int> p{1, -1};
  // The second slot is passed through by pure, so its -1 does not cause a failure.
  EXPECT_EQ(coreshim::firstA(positive, p), (std::optional<std::pair<int, int>>({10, -1})));
  // Now the function meets the -1, and its failure makes the whole pair absent.
  EXPECT_EQ(coreshim::secondA(positive, p), std::nullopt);
  EXPECT_EQ(coreshim::secondA(positive, std::pair<int, int>{-5, 2}), (std::optional<std::pair<int, int>>({-5, 20})));
}

TEST(TypeEquality, DecidersCompareFingerprints) {
  EXPECT_TRUE(coreshim::sameTypeRep(platform::typeRep<int>(), platform::typeRep<int>()));
  EXPECT_FALSE(coreshim::sameTypeRep(platform::typeRep<int>(), platform::typeRep<bool>()));
  EXPECT_TRUE(coreshim::decTypeRep(platform::typeRep<int>(), platform::typeRep<int>()).isRight());
  auto d = coreshim::decTypeRep(platform::typeRep<Int>(), platform::typeRep<bool>());
  // A fatal check is needed here, because the code below takes the left value.
  ASSERT_TRUE(d.isLeft());
  try {
    (void)d.leftValue()(coreshim::HRefl{});
    FAIL() << "the refutation returned";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.displayException()), "decTypeRep: Impossible equality proof Int :~: Bool");
  }
  EXPECT_TRUE((coreshim::hdecT<int, int>().isRight()));
  EXPECT_TRUE((coreshim::decT<int, int>().isRight()));
  auto h = coreshim::decT<int, bool>();
  ASSERT_TRUE(h.isLeft());
  // The refutation of Refl calls the one for HRefl, so applying it ends in the same kind of error.
  EXPECT_THROW((void)h.leftValue()(coreshim::Refl{}), platform::ErrorCall);
}

}  // namespace
