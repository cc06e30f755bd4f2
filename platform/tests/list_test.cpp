/*
 * Exercises a lazy list whose cells are computed on demand and then kept: finite results, endless
 * sources, demand counts, stored exceptions, iterators, shared walks by threads and chains of a
 * million cells. Most tests build a list and compare toVector() with an expected vector, so an
 * endless list has to be cut by take or takeWhile first. The laziness tests count calls through
 * variables captured by reference, and their checks depend on statement order, because a forced
 * cell adds nothing to the counts on a later walk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <thread>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>

using namespace platform;

namespace {

using Ints = std::vector<Int>;
using IntList = List<Int>;

// Walks must be repeatable, and the second check also requires begin() and end() to work on a
// const list.
static_assert(std::ranges::forward_range<IntList>);
static_assert(std::ranges::forward_range<const List<std::string>>);

// Has no end: calling length() or toVector() on it without a take or takeWhile would never return.
IntList naturals() {
  return IntList::iterate([](Int x) { return x + 1; }, 0);
}

TEST(List, BuildAndTakeApartFiniteLists) {
  EXPECT_TRUE(IntList::nil().null());
  EXPECT_TRUE(IntList().toVector().empty());
  auto xs = IntList::fromVector({1, 2, 3});
  EXPECT_FALSE(xs.null());
  EXPECT_EQ(xs.head(), 1);
  EXPECT_EQ(xs.tail().toVector(), (Ints{2, 3}));
  EXPECT_EQ(xs.length(), 3);
  EXPECT_EQ(IntList::cons(0, xs).toVector(), (Ints{0, 1, 2, 3}));
  // The delayed tail captures xs by value, so it holds its own handle on the list until it is
  // forced.
  EXPECT_EQ(IntList::cons(0, Lazy<IntList>::delay([xs] { return xs; })).toVector(), (Ints{0, 1, 2, 3}));
  EXPECT_EQ(IntList::delay([] { return IntList::fromVector({4}); }).toVector(), (Ints{4}));
  EXPECT_EQ(IntList::fromLazy(Lazy<IntList>::ready(xs)).toVector(), (Ints{1, 2, 3}));
  EXPECT_EQ(IntList::fromVector({5}).tail().null(), true);
  EXPECT_EQ(IntList::fromVector({9, 8}).head(), 9);  // head of a temporary, by value
}

TEST(List, EmptyListErrorsCarryTheirMessages) {
  struct Case {
    const char* what;
    std::function<void()> run;
    String message;
  };
  const auto empty = IntList::fromVector({1}).tail();
  // null() is called on the cycle so that the case holds whether the error is raised at once or on
  // first demand. In the last case both 1 and 3 are odd, so head runs off a list that only turns
  // out to be empty while filtering.
  const Case cases[] = {
      {"head", [&] { (void)empty.head(); }, U"Prelude.head: empty list"},
      {"tail", [&] { (void)empty.tail(); }, U"Prelude.tail: empty list"},
      {"cycle", [&] { (void)empty.cycle().null(); }, U"Prelude.cycle: empty list"},
      {"head of filtered", [] { (void)IntList::fromVector({1, 3}).filter([](Int x) { return x % 2 == 0; }).head(); },
       U"Prelude.head: empty list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      // Reached only when run() returns normally. It does not end the test, so the remaining cases
      // still run.
      ADD_FAILURE() << "no exception";
    } catch (const ErrorCall& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST(List, TransformationsOfFiniteLists) {
  const auto xs = IntList::fromVector({1, 2, 3, 4, 5, 6});
  const auto ys = IntList::fromVector({10, 20, 30});
  auto even = [](Int x) { return x % 2 == 0; };
  struct Case {
    const char* what;
    IntList result;
    Ints expected;
  };
  // Counts are clamped: take(-3) gives nothing, take(10) stops at the six elements there are, and
  // drop(-1) removes nothing. The minus case also fixes the argument order of zipWith: 10-1, 20-2,
  // 30-3 gives 9, 18, 27, and the extra elements of xs are ignored.
  const Case cases[] = {
      {"take 2", xs.take(2), {1, 2}},
      {"take more than there is", xs.take(10), {1, 2, 3, 4, 5, 6}},
      {"take 0", xs.take(0), {}},
      {"take negative", xs.take(-3), {}},
      {"drop 4", xs.drop(4), {5, 6}},
      {"drop all and more", xs.drop(7), {}},
      {"drop negative", xs.drop(-1), {1, 2, 3, 4, 5, 6}},
      {"filter", xs.filter(even), {2, 4, 6}},
      {"filter none", xs.filter([](Int) { return false; }), {}},
      {"map", xs.map([](Int x) { return x * x; }), {1, 4, 9, 16, 25, 36}},
      {"takeWhile", xs.takeWhile([](Int x) { return x < 4; }), {1, 2, 3}},
      {"takeWhile all", xs.takeWhile([](Int) { return true; }), {1, 2, 3, 4, 5, 6}},
      {"zipWith, shorter right", xs.zipWith(std::plus<>(), ys), {11, 22, 33}},
      {"zipWith, shorter left", ys.zipWith(std::minus<>(), xs), {9, 18, 27}},
      {"append", ys.append(xs.take(2)), {10, 20, 30, 1, 2}},
      {"append to empty", IntList().append(ys), {10, 20, 30}},
      {"append empty", ys.append(IntList()), {10, 20, 30}},
      {"append after filter to nothing", xs.filter([](Int) { return false; }).append(ys), {10, 20, 30}},
      {"cycle", ys.cycle().take(7), {10, 20, 30, 10, 20, 30, 10}},
      {"unfoldr", IntList::unfoldr(
                      [](Int n) -> std::optional<std::pair<Int, Int>> {
                        // An empty optional ends the list; otherwise the pair is the element and
                        // the next seed. Seeds 1, 3, 9 and 27 are emitted, then 81 exceeds 40 and
                        // stops it.
                        if (n > 40) return std::nullopt;
                        return std::pair{n, n * 3};
                      },
                      Int{1}),
       {1, 3, 9, 27}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.toVector(), c.expected);
  }
  // map may change the element type.
  auto shown = xs.take(3).map([](Int x) { return std::to_string(x); });
  EXPECT_EQ(shown.toVector(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(List, EndlessListsAreConsumedWithTake) {
  auto counter = 0;
  // The closure owns its count and changes it on each call. If the second walk in the table below
  // called the same closure again it would get 4, 5, 6, 7; it gets 0 to 3 because the cells are
  // kept.
  auto counting = IntList::generate([counter]() mutable -> std::optional<Int> { return counter++; });
  // The state is the current number and the one after it: (0, 1) emits 0 and becomes (1, 1), then
  // (1, 2), then (2, 3). It never returns an empty optional, so the list is endless.
  auto fib = IntList::unfoldr([](std::pair<Int, Int> s) { return std::optional(std::pair{s.first, std::pair{s.second, s.first + s.second}}); },
                              std::pair<Int, Int>{0, 1});
  struct Case {
    const char* what;
    IntList result;
    Ints expected;
  };
  // Dropping 3 from the cycle 1, 2, 1, 2, 1, 2 leaves it in mid-period, at 2, 1, 2. The zipWith
  // case multiplies each number by its successor: 0*1, 1*2, 2*3. takeWhile ends by itself at 5,
  // since 25 is not below 20; a filter with the same test would keep searching after 4 and never
  // finish.
  const Case cases[] = {
      {"iterate", naturals().take(5), {0, 1, 2, 3, 4}},
      {"repeat", IntList::repeat(7).take(3), {7, 7, 7}},
      {"cycle", IntList::fromVector({1, 2}).cycle().drop(3).take(3), {2, 1, 2}},
      {"generate with state", counting.take(4), {0, 1, 2, 3}},
      {"generate walked twice agrees", counting.take(4), {0, 1, 2, 3}},
      {"unfoldr", fib.take(8), {0, 1, 1, 2, 3, 5, 8, 13}},
      {"map", naturals().map([](Int x) { return 2 * x; }).take(3), {0, 2, 4}},
      {"filter", naturals().filter([](Int x) { return x % 3 == 0; }).take(3), {0, 3, 6}},
      {"zipWith", naturals().zipWith(std::multiplies<>(), naturals().drop(1)).take(3), {0, 2, 6}},
      {"takeWhile", naturals().takeWhile([](Int x) { return x * x < 20; }), {0, 1, 2, 3, 4}},
      {"append endless", IntList::fromVector({9}).append(naturals()).take(3), {9, 0, 1}},
      {"endless append", naturals().append(IntList::repeat(-1)).take(2), {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.toVector(), c.expected);
  }
  // generate stops at the first empty answer.
  int left = 3;
  // left is copied into the closure, so the countdown 3, 2, 1 happens there and the outer variable
  // stays 3.
  auto finite = IntList::generate([left]() mutable -> std::optional<Int> {
    if (left == 0) return std::nullopt;
    return left--;
  });
  EXPECT_EQ(finite.toVector(), (Ints{3, 2, 1}));
}

TEST(List, OperationsForceOnlyWhatIsDemanded) {
  // Declared before the lists because the lambdas hold these by reference and run only when cells
  // are forced.
  int produced = 0, mapped = 0, tested = 0;
  auto source = IntList::generate([&produced, n = Int{0}]() mutable -> std::optional<Int> {
    ++produced;
    return n++;
  });
  auto pipeline = source
                      .map([&mapped](Int x) {
                        ++mapped;
                        return x * 10;
                      })
                      .filter([&tested](Int x) {
                        ++tested;
                        return x % 20 == 0;
                      })
                      .take(3);
  EXPECT_EQ(produced + mapped + tested, 0);  // building the pipeline does no work
  EXPECT_EQ(pipeline.toVector(), (Ints{0, 20, 40}));
  // Five source elements (0..4) give the three even ones; the sixth is never produced.
  EXPECT_EQ(produced, 5);
  // Each element passes once through both stages as 0, 10, 20, 30, 40; 10 and 30 fail the test for
  // multiples of 20.
  EXPECT_EQ(mapped, 5);
  EXPECT_EQ(tested, 5);
  // Cells are memoised: walking again computes nothing.
  EXPECT_EQ(pipeline.toVector(), (Ints{0, 20, 40}));
  EXPECT_EQ(produced + mapped + tested, 15);

  int steps = 0;
  auto it = IntList::iterate(
      [&steps](Int x) {
        ++steps;
        return x + 1;
      },
      0);
  EXPECT_EQ(it.take(3).toVector(), (Ints{0, 1, 2}));
  // The seed is itself the first element, so three elements cost two steps. Asking for the head
  // afterwards costs none.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(it.head(), 0);
  EXPECT_EQ(steps, 2);

  // zipWith looks at its left list first: an empty left list leaves the right one alone.
  int rightForced = 0;
  auto right = IntList::delay([&rightForced] {
    ++rightForced;
    return IntList::repeat(1);
  });
  EXPECT_TRUE(IntList().zipWith(std::plus<>(), right).null());
  EXPECT_EQ(rightForced, 0);
  // drop and append leave the rest unforced.
  int tailForced = 0;
  auto lazyTail = IntList::cons(1, Lazy<IntList>::delay([&tailForced] {
                                  ++tailForced;
                                  return IntList::fromVector({2, 3});
                                }));
  EXPECT_EQ(lazyTail.append(IntList::repeat(0)).head(), 1);
  // take(1) has to stop on its count. Looking whether another cell follows would force the tail
  // and make tailForced 1.
  EXPECT_EQ(lazyTail.take(1).toVector(), (Ints{1}));
  EXPECT_EQ(tailForced, 0);
  EXPECT_EQ(lazyTail.drop(1).head(), 2);
  EXPECT_EQ(tailForced, 1);
}

TEST(List, InitsGivesThePrefixesShortestFirstOnDemand) {
  // Collects at most n prefixes as vectors. The bound lets the same helper read the endless list
  // of prefixes of naturals(); with a finite list fewer than n may come back, such as four for
  // three elements.
  auto prefixes = [](const List<IntList>& ps, Int n) {
    std::vector<Ints> out;
    for (const IntList& p : ps.take(n)) out.push_back(p.toVector());
    return out;
  };
  EXPECT_EQ(prefixes(inits(IntList::fromVector({1, 2, 3})), 10), (std::vector<Ints>{{}, {1}, {1, 2}, {1, 2, 3}}));
  EXPECT_EQ(prefixes(inits(IntList()), 10), (std::vector<Ints>{{}}));
  EXPECT_EQ(prefixes(inits(naturals()), 3), (std::vector<Ints>{{}, {0}, {0, 1}}));
  // The empty prefix comes without examining the list.
  int forced = 0;
  auto later = IntList::delay([&forced] {
    ++forced;
    return IntList::fromVector({5});
  });
  const auto ps = inits(later);
  EXPECT_TRUE(ps.head().null());
  EXPECT_EQ(forced, 0);
  // The prefixes are the empty one and {5}. Counting them needs the list itself, which is forced
  // once.
  EXPECT_EQ(ps.length(), 2);
  EXPECT_EQ(forced, 1);
}

TEST(List, ExceptionInACellIsKeptAndReachedAgain) {
  int calls = 0;
  auto xs = IntList::fromVector({1, 2, 3}).map([&calls](Int x) {
    ++calls;
    if (x == 2) error("bad element");
    return x;
  });
  // Reads element 1 only, so calls is 1 here. The first round below adds the failing call for 2,
  // and the second must raise the same error without a new call. Element 3 lies behind the failed
  // cell and is never mapped.
  EXPECT_EQ(xs.take(1).toVector(), (Ints{1}));
  for (int round = 0; round < 2; ++round) {
    try {
      xs.toVector();
      ADD_FAILURE() << "no exception";
    } catch (const ErrorCall& e) {
      EXPECT_EQ(e.message(), U"bad element");
    }
  }
  EXPECT_EQ(calls, 2);  // the failing element was tried once
}

TEST(List, IterationAsARange) {
  auto xs = naturals().map([](Int x) { return x * x; });
  Int sum = 0;
  for (Int x : xs.take(5)) sum += x;
  EXPECT_EQ(sum, 0 + 1 + 4 + 9 + 16);

  // Breaking out of a walk over an endless list.
  Int firstOver50 = -1;
  for (Int x : xs) {
    // The walk passes 36 and 49 and stops at 64; without the break it would not end.
    if (x > 50) {
      firstOver50 = x;
      break;
    }
  }
  EXPECT_EQ(firstOver50, 64);

  // There is no end to reach, so only a match lets find_if return. The x > 0 part is needed
  // because the first square, 0, is also divisible by 7.
  auto found = std::ranges::find_if(xs.begin(), xs.end(), [](Int x) { return x % 7 == 0 && x > 0; });
  ASSERT_NE(found, xs.end());
  EXPECT_EQ(*found, 49);
  auto tenSquares = xs.take(10);
  EXPECT_EQ(std::ranges::distance(tenSquares), 10);
  EXPECT_TRUE(std::ranges::equal(tenSquares, tenSquares.toVector()));
  auto strings = List<std::string>::fromVector({"a", "bc"});
  EXPECT_EQ(strings.begin()->size(), 1u);
  auto it = strings.begin();
  // The copy keeps the old position: it still reads "a" after the original has moved on to "bc".
  auto before = it++;
  EXPECT_EQ(*before, "a");
  EXPECT_EQ(*it, "bc");
  EXPECT_TRUE(++it == strings.end());
  // The two iterators come from separate temporary lists, so the end position must compare equal
  // whichever list it came from.
  EXPECT_TRUE(IntList().begin() == IntList().end());
}

TEST(List, ListDefinedAsItselfRaisesNonTermination) {
  // fix hands the function a reference to its own result. The function only wraps that reference
  // in a delayed list, so it can finish; the later demand for the first cell then leads back to
  // the same cell.
  auto knot = Lazy<IntList>::fix([](const LazyRef<IntList>& self) {
    return IntList::delay([self] { return self.force(); });
  });
  EXPECT_THROW(knot.force().null(), NonTermination);
  // A longer loop of hand-overs is caught as well.
  auto ring = Lazy<IntList>::fix([](const LazyRef<IntList>& self) {
    IntList back = IntList::delay([self] { return self.force(); });
    // Each pass wraps the previous list by value, so a demand crosses these five cells and then
    // the first one before it returns to self.
    for (int i = 0; i < 5; ++i) back = IntList::delay([back] { return back; });
    return back;
  });
  EXPECT_THROW(ring.force().toVector(), NonTermination);
}

TEST(List, ConcurrentWalkersShareOneComputation) {
  constexpr int n = 10000;
  constexpr int walkers = 8;
  std::atomic<int> calls{0};
  auto xs = naturals().map([&calls](Int x) {
    // Relaxed order is enough: only the total matters, and it is read after join() has
    // synchronised with every walker.
    calls.fetch_add(1, std::memory_order_relaxed);
    return x * 3;
  }).take(n);
  // Releases all the walkers together, so that they compete for cells nobody has forced yet.
  std::latch start(walkers);
  std::vector<Ints> got(walkers);
  std::vector<std::thread> threads;
  for (int i = 0; i < walkers; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      // got has its full size before the threads start and each thread writes only its own slot,
      // so no lock is needed. That is why i is captured by value.
      got[i] = xs.toVector();
    });
  }
  for (auto& t : threads) t.join();
  // Exactly one call per element: eight walks repeat none, and nothing past the ten thousandth is
  // mapped.
  EXPECT_EQ(calls.load(), n);
  for (const auto& g : got) {
    ASSERT_EQ(g.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(g.back(), 3 * (n - 1));
  }
}

// Recursion with a stack frame per cell, in forcing or in destruction, could exhaust the stack at
// this length. Each block therefore lets its list go out of scope as part of the test.
TEST(List, MillionCellListsAreWalkedAndDestroyedWithLoops) {
  constexpr Int n = 1000000;
  {
    Ints v(n);
    for (Int i = 0; i < n; ++i) v[i] = i;
    auto xs = IntList::fromVector(std::move(v));
    EXPECT_EQ(xs.length(), n);
  }
  {
    // A forced endless list held from its head, then dropped.
    auto xs = naturals();
    EXPECT_EQ(xs.drop(n - 1).head(), n - 1);
    // Adding 1 gives 1, 2, 3 and so on, so the n/2 even results end at n, which comes from element
    // n - 1. That is the last cell the line above has already forced.
    EXPECT_EQ(xs.map([](Int x) { return x + 1; }).filter([](Int x) { return x % 2 == 0; }).take(n / 2).length(), n / 2);
  }
  {
    // Filtering past a million rejected elements.
    EXPECT_EQ(naturals().filter([](Int x) { return x >= n; }).head(), n);
  }
  {
    // A million nested hand-overs, forced and destroyed.
    IntList nested = IntList::fromVector({42});
    // The capture copies the old list before the assignment replaces it, so each layer holds the
    // one inside it, down to the list with 42.
    for (Int i = 0; i < n; ++i) nested = IntList::delay([nested] { return nested; });
    EXPECT_EQ(nested.head(), 42);
  }
  {
    // A million unforced computations, each holding the previous list.
    IntList chain;
    // No element is ever asked for, so leaving the block releases a million pending steps, each
    // reached through the one after it.
    for (Int i = 0; i < n; ++i) chain = chain.append(IntList::fromVector({i})).drop(0);
    (void)chain;
  }
}

}  // namespace
