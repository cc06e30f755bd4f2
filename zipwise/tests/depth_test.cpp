// Crosswalks and zipping traversals over a million elements: every result kind gathers
// the mapped containers in one pass (no nesting of one alignment or zip per element, no
// copying of the gathered vector at every step), streams and lists still on demand.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <platform/Data/Traversable.hpp>
#include <trievo/Data/HashMap/Lazy.hpp>
#include <platform/tests/depth_support.hpp>
#include <zipwise/Data/Crosswalk.hpp>
#include <zipwise/Data/Zip.hpp>

#include "support.hpp"

namespace zipwise::test {
namespace {

using depth_test::kDeep;
using platform::IdentityTag;
using platform::Int;
using platform::Step;
using platform::Stream;
using IV = std::vector<Int>;

// Has to be even and above 12345. The ordered map case expects kN / 2 even numbers as well as kN /
// 2 odd ones (7 elements would give 4 and 3), and checkAll reads index 12345.
const std::size_t kN = static_cast<std::size_t>(kDeep);

// Each element equals its index, so the checks below can work out an expected value from a
// position alone.
IV naturals(std::size_t n) {
  IV v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<Int>(i);
  return v;
}
// The first `count` elements of a stream over Identity (it may be endless).
template <class A>
std::vector<A> takeStream(const Stream<IdentityTag, A>& s, std::size_t count) {
  std::vector<A> out;
  platform::StreamState st = s.initial;
  // The length is tested before stepping, so an endless stream is not stepped again once `count`
  // elements are held. A stream that skips forever would keep the loop running.
  while (out.size() < count) {
    Step<platform::StreamState, A> r = s.step(st).runIdentity;
    // Tested before the state is read below: only a yield or a skip carries a state to go on from.
    if (r.isDone()) break;
    if (r.isYield()) out.push_back(std::move(*r.element));
    st = std::move(*r.state);
  }
  return out;
}
// i % 3 copies of i: column 0 holds the elements not divisible by 3, column 1 those
// leaving 2, in order.
IV copies(Int i) { return IV(static_cast<std::size_t>(i % 3), i); }
// Checks the two columns that `copies` gives over 0..kN-1. From 0, 1, 2, 3, 4, 5 the rows are {},
// {1}, {2,2}, {}, {4}, {5,5}, so column 0 starts 1, 2, 4, 5 and column 1 starts 2, 5. The expected
// sizes are counted with a plain loop, independent of the code under test. A failed size check
// returns before anything is indexed.
void expectCopiesColumns(const std::vector<IV>& cols) {
  ASSERT_EQ(cols.size(), 2u);
  std::size_t ones = 0, twos = 0;
  Int lastOne = 0;
  for (std::size_t i = 0; i < kN; ++i) {
    // The comma keeps both updates under the one condition, so `lastOne` ends as the largest index
    // not divisible by 3.
    if (i % 3 != 0) ++ones, lastOne = static_cast<Int>(i);
    if (i % 3 == 2) ++twos;
  }
  ASSERT_EQ(cols[0].size(), ones);
  ASSERT_EQ(cols[1].size(), twos);
  EXPECT_EQ(cols[0][0], 1);
  EXPECT_EQ(cols[0][1], 2);
  EXPECT_EQ(cols[0][2], 4);
  EXPECT_EQ(cols[1][1], 5);
  EXPECT_EQ(cols[0].back(), lastOne);
}

TEST(DeepCrosswalk, EveryResultKind) {
  const IV xs = naturals(kN);
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // The closures hold `xs` by reference and run inside this test body, while it is still alive.
  const Case cases[] = {
      {"vector", [&] { expectCopiesColumns(zipwise::crosswalk<platform::VectorTag>(copies, xs)); }},
      {"sequenceL of vectors",
       [&] {
         std::vector<IV> rows;
         rows.reserve(kN);
         for (Int x : xs) rows.push_back(copies(x));
         expectCopiesColumns(zipwise::sequenceL<platform::VectorTag>(rows));
       }},
      {"optional",
       [&] {
         // Even numbers map to nullopt and add nothing; the odd ones are gathered in order, 1, 3,
         // 5 and so on, which makes kN / 2 of them.
         auto r = zipwise::crosswalk<platform::MaybeTag>(
             [](Int i) { return i % 2 ? std::optional<Int>(i) : std::nullopt; }, xs);
         ASSERT_TRUE(r);
         ASSERT_EQ(r->size(), kN / 2);
         EXPECT_EQ(r->front(), 1);
         EXPECT_EQ((*r)[1], 3);
       }},
      {"stream, to its end",
       [&] {
         auto r = zipwise::crosswalk<platform::StreamTag<IdentityTag>>(
             [](Int i) { return platform::streamVector<IdentityTag>(copies(i)); }, xs);
         expectCopiesColumns(platform::streamToVector(r));
       }},
      {"stream of endless streams, on demand",
       [&] {
         // Stream i counts up from i without end, so column c holds i + c at position i: position
         // 7 gives 7, then 8, and the last entry of column 1 is (kN - 1) + 1. Draining this result
         // would not finish, hence `takeStream`.
         auto r = zipwise::crosswalk<platform::StreamTag<IdentityTag>>([](Int i) {
           using T = Step<Int, Int>;
           return Stream<IdentityTag, Int>::make([](const Int& s) { return platform::Identity<T>{T::Yield(s, s + 1)}; }, i);
         }, xs);
         auto cols = takeStream(r, 2);
         ASSERT_EQ(cols.size(), 2u);
         ASSERT_EQ(cols[1].size(), kN);
         EXPECT_EQ(cols[0][7], 7);
         EXPECT_EQ(cols[1][7], 8);
         EXPECT_EQ(cols[1].back(), static_cast<Int>(kN));
       }},
      {"stream steps, in order",
       [&] {
         // Each mapped stream skips before each of its two elements and before its end, and
         // logs its index at every step: column by column, every stream in order, each
         // until it yields or ends, and an ended stream not stepped again.
         auto log = std::make_shared<IV>();
         // The log is shared through a pointer held by value, so copies of the step function
         // append to the same vector.
         auto r = zipwise::crosswalk<platform::StreamTag<IdentityTag>>([log](Int i) {
           struct S {
             int next;
             bool waited;
           };
           using T = Step<S, Int>;
           return Stream<IdentityTag, Int>::make([log, i](const S& s) {
             log->push_back(i);
             // The wait comes before the end test, so the end too is preceded by a skip. One
             // stream's steps are skip, yield i, skip, yield -i, skip, done.
             if (!s.waited) return platform::Identity<T>{T::Skip(S{s.next, true})};
             if (s.next == 2) return platform::Identity<T>{T::Done()};
             return platform::Identity<T>{T::Yield(s.next == 0 ? i : -i, S{s.next + 1, false})};
           }, S{0, false});
         }, xs);
         auto cols = platform::streamToVector(r);
         ASSERT_EQ(cols.size(), 2u);
         ASSERT_EQ(cols[1].size(), kN);
         EXPECT_EQ(cols[1][5], -5);
         // Six steps per stream, two in each of three columns; the third column only finds the
         // ends. Stepping an ended stream again would make the log longer.
         ASSERT_EQ(log->size(), 6 * kN);
         std::size_t wrong = 0;
         // A column logs 2 * kN entries, two in a row per stream, so k % (2 * kN) / 2 is the
         // stream due at entry k: k = 5 gives stream 2, and k = 2 * kN + 3 gives stream 1.
         // Mismatches are counted so that a failure reports once, not once per entry.
         for (std::size_t k = 0; k < log->size(); ++k) wrong += (*log)[k] != static_cast<Int>(k % (2 * kN) / 2);
         EXPECT_EQ(wrong, 0u);
       }},
      {"hash map",
       [&] {
         using HM = decltype(trievo::singleton(Int{0}, Int{0}));
         // The singletons share just two keys, so elements with the same parity collect under one
         // key in input order: key 1 holds 1, 3, 5.
         auto r = zipwise::crosswalk<platform::tagOf<HM>>([](Int i) { return trievo::singleton(i % 2, i); }, xs);
         EXPECT_EQ(trievo::size(r), 2);
         const IV* odd = trievo::lookupRaw(Int{1}, r);
         ASSERT_NE(odd, nullptr);
         ASSERT_EQ(odd->size(), kN / 2);
         EXPECT_EQ((*odd)[2], 5);
       }},
      {"bundle",
       [&] {
         using BT = platform::BundleTag<IdentityTag, platform::VectorTag>;
         auto r = zipwise::crosswalk<BT>([](Int i) { return platform::stream(copies(i)); }, xs);
         // The rows have exact sizes 0, 1 or 2, and aligning keeps the larger size, so the hint
         // counts the two columns, not the elements in them.
         EXPECT_TRUE(r.sSize.isExact());
         EXPECT_EQ(r.sSize.count, 2);
         expectCopiesColumns(platform::streamToVector(r.sElems));
       }},
      {"list of lists, on demand",
       [&] {
         auto r = zipwise::crosswalk<platform::ListTag>([](const Int& i) { return List<Int>::fromVector(copies(i)); },
                                                        List<Int>::fromVector(xs));
         auto cols = r.toVector();
         ASSERT_EQ(cols.size(), 2u);
         std::vector<IV> asVectors{cols[0].toVector(), cols[1].toVector()};
         expectCopiesColumns(asVectors);
       }},
      {"ordered map",
       [&] {
         auto r = zipwise::crosswalk<platform::MapTag<Int>>([](Int i) { return std::map<Int, Int>{{i % 2, i}}; }, xs);
         // Checked first because operator[] on the map below would insert an absent key instead of
         // failing.
         ASSERT_EQ(r.size(), 2u);
         EXPECT_EQ(r[0].size(), kN / 2);
         EXPECT_EQ(r[1][1], 3);
       }},
      {"zip list",
       [&] {
         auto r = zipwise::crosswalk<platform::ZipListTag>(
             [](Int i) { return platform::ZipList<Int>{copies(i), std::nullopt}; }, xs);
         EXPECT_FALSE(r.isEndless());
         expectCopiesColumns(r.getZipList);
       }},
      {"seq",
       [&] {
         auto r = zipwise::crosswalk<platform::SeqTag>([](Int i) { return platform::Seq<Int>::fromList(copies(i)); },
                                                       platform::Seq<Int>::fromList(xs));
         ASSERT_EQ(r.length(), 2u);
         expectCopiesColumns({r.index(0).toVector(), r.index(1).toVector()});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

// traverse / sequenceA / mapM into the zipping applicative of every kind with `pure`.
TEST(DeepZippyTraversal, EveryKind) {
  const IV xs = naturals(kN);
  // Expects the numbers 0..kN-1 back in their places, which is what the first column of a zipping
  // traversal holds when element i maps to a container starting with i.
  auto checkAll = [](const IV& v) {
    ASSERT_EQ(v.size(), kN);
    EXPECT_EQ(v[12345], 12345);
    EXPECT_EQ(v.back(), static_cast<Int>(kN - 1));
  };
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"optional",
       [&] {
         auto r = platform::traverse([](Int i) { return Zippy<std::optional<Int>>{i}; }, xs);
         ASSERT_TRUE(r.getZippy);
         checkAll(*r.getZippy);
         // A zip needs a value from each element, so the single nullopt at 777 empties the whole
         // result, unlike the crosswalk above, which just leaves such elements out.
         auto none = platform::traverse(
             [](Int i) { return Zippy<std::optional<Int>>{i == 777 ? std::nullopt : std::optional<Int>(i)}; }, xs);
         EXPECT_FALSE(none.getZippy);
       }},
      {"identity", [&] { checkAll(platform::traverse([](Int i) { return Zippy<platform::Identity<Int>>{{i}}; }, xs).getZippy.runIdentity); }},
      {"tagged",
       [&] { checkAll(platform::mapM([](Int i) { return Zippy<labelo::Tagged<char, Int>>{{i}}; }, xs).getZippy.unTagged); }},
      {"list, on demand",
       [&] {
         // Every list but one is endless: the result has that one's length.
         auto r = platform::traverse([](Int i) {
           // {5, 6} is how the endless list from 5 would begin, so the columns keep one pattern: i
           // in the first, i + 1 in the second. That one finite list is also what lets `toVector`
           // below finish.
           return Zippy<List<Int>>{i == 5 ? list<Int>({5, 6}) : List<Int>::iterate([](const Int& k) { return k + 1; }, i)};
         }, xs);
         auto cols = r.getZippy.toVector();
         ASSERT_EQ(cols.size(), 2u);
         checkAll(cols[0]);
         EXPECT_EQ(cols[1][9], 10);
       }},
      {"sequenceA of a list of lists",
       [&] {
         std::vector<Zippy<List<Int>>> zs;
         for (Int x : xs) zs.push_back({list<Int>({x, -x})});
         // The outer container is a list here, so each column comes back as a list and is
         // converted before its elements are checked.
         auto r = platform::sequenceA(List<Zippy<List<Int>>>::fromVector(std::move(zs)));
         auto cols = r.getZippy.toVector();
         ASSERT_EQ(cols.size(), 2u);
         checkAll(cols[0].toVector());
         EXPECT_EQ(cols[1].toVector()[3], -3);
       }},
      {"zip list",
       [&] {
         auto r = platform::traverse([](Int i) { return Zippy<platform::ZipList<Int>>{{IV{i, i + 1}, std::nullopt}}; }, xs);
         ASSERT_EQ(r.getZippy.getZipList.size(), 2u);
         EXPECT_FALSE(r.getZippy.isEndless());
         checkAll(r.getZippy.getZipList[0]);
       }},
      {"function",
       [&] {
         using Fn = std::function<Int(Int)>;
         // Zipped functions all receive the same argument: 1 gives i * 1 = i at position i, and 2
         // gives 21 * 2 = 42 at position 21. The second call also shows that the first did not use
         // the result up.
         auto r = platform::traverse([](Int i) { return Zippy<Fn>{Fn([i](Int k) { return i * k; })}; }, xs);
         IV at1 = r.getZippy(1);
         checkAll(at1);
         EXPECT_EQ(r.getZippy(2)[21], 42);
       }},
      {"ordered map of optional values",
       [&] {
         std::map<Int, Int> m;
         // Keys arrive in ascending order, so the end hint is right each time and an insertion
         // takes amortized constant time.
         for (Int x : xs) m.emplace_hint(m.end(), x, x);
         auto r = platform::traverse([](Int i) { return Zippy<std::optional<Int>>{i}; }, m);
         ASSERT_TRUE(r.getZippy);
         ASSERT_EQ(r.getZippy->size(), kN);
         // The traversal replaces values and keeps keys, so the largest key still holds its own
         // number.
         EXPECT_EQ(r.getZippy->rbegin()->second, static_cast<Int>(kN - 1));
       }},
  };
  for (const Case& c : cases) {
    // Adds the case name to failure messages, since the shared helpers report their own location.
    // A failed ASSERT leaves only the function it stands in, so the remaining cases still run.
    SCOPED_TRACE(c.name);
    c.run();
  }
}

}  // namespace
}  // namespace zipwise::test
