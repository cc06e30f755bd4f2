// Alignment of monadic streams, vector bundles and vectors through the generic vector
// class: the merged and zipped streams against the vector results, the order in which the
// two streams are stepped, size hints, and streams over a computation type other than
// Identity.
#include <random>
#include <string>
#include <vector>

#include "support.hpp"

namespace zipwise::test {
namespace {

using platform::Bundle;
using platform::IdentityTag;
using platform::Int;
using platform::Size;
using platform::Step;
using platform::Stream;
using platform::VectorTag;
using TI = These<Int, Int>;
using IStream = Stream<IdentityTag, Int>;

// The elements of v, with `skips` Skip steps before every element and before the end; each
// step is recorded in *log as the stream's name.
IStream skippy(std::vector<Int> v, int skips, std::string* log = nullptr, char name = '?') {
  struct S {
    std::size_t i;
    int waited;
  };
  using T = Step<S, Int>;
  return IStream::make([v = std::move(v), skips, log, name](const S& s) {
    if (log) log->push_back(name);
    if (s.waited < skips) return platform::Identity<T>{T::Skip(S{s.i, s.waited + 1})};
    if (s.i >= v.size()) return platform::Identity<T>{T::Done()};
    return platform::Identity<T>{T::Yield(v[s.i], S{s.i + 1, 0})};
  }, S{0, 0});
}

std::vector<Int> range(Int from, Int count) {
  std::vector<Int> v;
  for (Int i = 0; i < count; ++i) v.push_back(from + i);
  return v;
}

TEST(VectorAlignThroughStreams, PartExamples) {
  using TC = These<Int, char>;
  struct Case {
    std::vector<Int> xs;
    std::vector<char> ys;
    std::vector<TC> want;
  };
  const Case cases[] = {
      {{1, 2, 3}, {'p'}, {TC(1, 'p'), TC::mkThis(2), TC::mkThis(3)}},
      {{}, {'p', 'q'}, {TC::mkThat('p'), TC::mkThat('q')}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(alignVectorWith(detail::TheseIdentity{}, c.xs, c.ys), c.want);
    EXPECT_EQ(zipwise::align(c.xs, c.ys), c.want);
  }
}

// Random lengths and skip counts: the merged stream gives what the vectors align to, the
// function runs once per element in emission order, and the zip takes the shorter length.
TEST(StreamAlign, AgreesWithTheVectorAlignment) {
  std::mt19937 gen(2207);
  for (int round = 0; round < 60; ++round) {
    const auto xs = range(0, gen() % 7), ys = range(100, gen() % 7);
    const int sx = int(gen() % 3), sy = int(gen() % 3);
    std::vector<TI> seen;
    auto merged = zipwise::alignWith([&seen](const TI& t) {
      seen.push_back(t);
      return t;
    }, skippy(xs, sx), skippy(ys, sy));
    const auto want = alignVectorWith(detail::TheseIdentity{}, xs, ys);
    EXPECT_EQ(platform::streamToVector(merged), want) << "round " << round;
    EXPECT_EQ(seen, want);
    EXPECT_EQ(platform::streamToVector(zipwise::align(skippy(xs, sx), skippy(ys, sy))), want);
    // Walking again starts afresh from the initial state.
    EXPECT_EQ(platform::streamToVector(merged), want);

    const auto zipped = platform::streamToVector(zipwise::zip(skippy(xs, sx), skippy(ys, sy)));
    ASSERT_EQ(zipped.size(), std::min(xs.size(), ys.size()));
    for (std::size_t i = 0; i < zipped.size(); ++i) EXPECT_EQ(zipped[i], std::pair(xs[i], ys[i]));
  }
}

TEST(StreamAlign, FirstStreamSteppedFirstAndSkipsStillPairHeads) {
  std::string log;
  auto merged = zipwise::align(skippy({1, 2}, 2, &log, 'a'), skippy({7}, 0, &log, 'b'));
  EXPECT_EQ(platform::streamToVector(merged), (std::vector<TI>{TI(1, 7), TI::mkThis(2)}));
  // a skips twice then yields 1, b yields 7; a skips twice, yields 2; b is done (2 alone);
  // a skips twice and ends; b is asked again and still answers Done.
  EXPECT_EQ(log, "aaab" "aaab" "aaab");
}

TEST(StreamZip, TakesAndDropsOneExtraElementOfALongerFirstStream) {
  std::string log;
  auto zipped = zipwise::zipWith([](Int a, Int b) { return a * b; }, skippy({2, 3, 4}, 0, &log, 'a'),
                                 skippy({5}, 0, &log, 'b'));
  EXPECT_EQ(platform::streamToVector(zipped), (std::vector<Int>{10}));
  EXPECT_EQ(log, "abab");
}

TEST(StreamAlign, NilIsEmptyAndNeutral) {
  auto none = zipwise::nil<platform::StreamTag<IdentityTag>, Int>();
  EXPECT_TRUE(platform::streamToVector(none).empty());
  EXPECT_EQ(platform::streamToVector(zipwise::align(skippy({4, 5}, 1), none)),
            (std::vector<TI>{TI::mkThis(4), TI::mkThis(5)}));
  EXPECT_EQ(platform::streamToVector(zipwise::align(none, skippy({4}, 0))), (std::vector<TI>{TI::mkThat(4)}));
  EXPECT_EQ(platform::streamToVector(platform::fmap([](Int x) { return x + 1; }, skippy({1, 2}, 1))),
            (std::vector<Int>{2, 3}));
}

TEST(SizeHints, SmallerAndLarger) {
  struct Case {
    Size a, b, smaller, larger;
  };
  const Case cases[] = {
      {Size::Exact(2), Size::Exact(7), Size::Exact(2), Size::Exact(7)},
      {Size::Exact(9), Size::Max(4), Size::Max(4), Size::Exact(9)},
      {Size::Exact(3), Size::Max(4), Size::Max(3), Size::Max(4)},
      {Size::Max(3), Size::Unknown(), Size::Max(3), Size::Unknown()},
      {Size::Unknown(), Size::Unknown(), Size::Unknown(), Size::Unknown()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::smaller(c.a, c.b), c.smaller);
    EXPECT_EQ(platform::smaller(c.b, c.a), c.smaller);
    EXPECT_EQ(platform::larger(c.a, c.b), c.larger);
    EXPECT_EQ(platform::larger(c.b, c.a), c.larger);
  }
}

TEST(BundleAlign, HintsChunksAndRebuilding) {
  using B = Bundle<IdentityTag, VectorTag, Int>;
  using Tag = platform::BundleTag<IdentityTag, VectorTag>;
  const B nil = zipwise::nil<Tag, Int>();
  EXPECT_EQ(nil.sSize, Size::Exact(0));
  EXPECT_FALSE(nil.sVector);
  EXPECT_TRUE(platform::unstream(nil).empty());

  const std::vector<Int> xs{1, 2}, ys = range(10, 7);
  const B a = platform::stream(xs), b = platform::stream(ys);
  EXPECT_EQ(a.sSize, Size::Exact(2));
  ASSERT_TRUE(a.sVector);
  auto merged = zipwise::align(a, b);
  EXPECT_EQ(merged.sSize, Size::Exact(7));
  EXPECT_FALSE(merged.sVector);
  EXPECT_EQ(platform::unstream(merged), alignVectorWith(detail::TheseIdentity{}, xs, ys));
  EXPECT_EQ(platform::streamToVector(merged.sElems), platform::unstream(merged));
  for (const auto& c : platform::streamToVector(merged.sChunks)) EXPECT_EQ(c.count, 1);

  auto zipped = zipwise::zip(a, b);
  EXPECT_EQ(zipped.sSize, Size::Exact(2));
  EXPECT_EQ(platform::unstream(zipped), (std::vector<std::pair<Int, Int>>{{1, 10}, {2, 11}}));
  auto sums = zipwise::zipWith([](Int x, Int y) { return x + y; }, b, a);
  EXPECT_EQ(sums.sSize, Size::Exact(2));
  EXPECT_EQ(platform::unstream(sums), (std::vector<Int>{11, 13}));

  // A bundle with a hint below its length still rebuilds every element.
  auto hinted = B::fromStream(skippy(range(0, 40), 1), Size::Max(3));
  EXPECT_EQ(platform::unstream(hinted), range(0, 40));
}

// Over optional results: a step that fails (Nothing) ends the walk with Nothing.
template <class A>
std::optional<std::vector<A>> runMaybe(const Stream<platform::MaybeTag, A>& s) {
  std::vector<A> out;
  platform::StreamState st = s.initial;
  while (true) {
    auto r = s.step(st);
    if (!r) return std::nullopt;
    if (r->isDone()) return out;
    if (r->isYield()) out.push_back(*r->element);
    st = *r->state;
  }
}

TEST(StreamAlign, OverOptionalResults) {
  using MS = Stream<platform::MaybeTag, Int>;
  using T = Step<Int, Int>;
  auto upTo = [](Int n, Int failAt) {
    return MS::make([n, failAt](const Int& i) -> std::optional<T> {
      if (i == failAt) return std::nullopt;
      if (i >= n) return T::Done();
      return T::Yield(i, i + 1);
    }, Int{0});
  };
  EXPECT_EQ(runMaybe(zipwise::align(upTo(1, -1), upTo(2, -1))), (std::vector<TI>{TI(0, 0), TI::mkThat(1)}));
  EXPECT_EQ(runMaybe(zipwise::align(upTo(3, 2), upTo(1, -1))), std::nullopt);
  EXPECT_EQ(runMaybe(zipwise::zip(upTo(3, -1), upTo(2, -1))), (std::vector<std::pair<Int, Int>>{{0, 0}, {1, 1}}));
  EXPECT_EQ(runMaybe(zipwise::nil<platform::StreamTag<platform::MaybeTag>, Int>()), std::vector<Int>{});
}

}  // namespace
}  // namespace zipwise::test
