// The traced transformer: reading, shifting in order, the instances.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <contexo/Control/Comonad/Trans/Traced.hpp>

using platform::Identity;
using V = std::vector<int>;

namespace {
using T = contexo::Traced<V, int>;
// Reading the length turns the combined monoid value into a plain number, so the tests can see how
// many elements reached the accessor.
T lengthTrace() {
  return contexo::traced<V>([](const V& v) { return static_cast<int>(v.size()); });
}
}  // namespace

TEST(TracedT, ReadingAtMoves) {
  const T t = lengthTrace();
  // Extracting reads at the monoid's empty value, here the empty vector, so the length is 0.
  EXPECT_EQ(contexo::extract(t), 0);
  EXPECT_EQ(contexo::trace(V{1, 2}, t), 2);
  auto d = contexo::duplicate(t);
  EXPECT_EQ(contexo::runTraced(contexo::extract(d))(V{5}), 1);
  // The outer reading shifts by one element and the inner one adds two, so the accessor sees
  // three.
  EXPECT_EQ(contexo::runTraced(contexo::runTraced(d)(V{1}))(V{2, 3}), 3);
  EXPECT_EQ(contexo::lower(t).runIdentity, 0);
}

TEST(TracedT, EarlierMoveIsTheLeftOperand) {
  // This accessor returns the vector itself, which makes the order of the operands visible; a
  // length would be the same either way.
  const auto t = contexo::traced<V>([](const V& v) { return v; });
  auto d = contexo::duplicate(t);
  EXPECT_EQ(contexo::runTraced(contexo::runTraced(d)(V{1}))(V{2}), (V{1, 2}));
  // The function reads two-step traces: running e at {1} hands it a trace already shifted by {1},
  // and its own {2} lands to the right.
  auto e = contexo::extend([](const contexo::Traced<V, V>& x) { return contexo::trace(V{2}, x); }, t);
  EXPECT_EQ(contexo::runTraced(e)(V{1}), (V{1, 2}));
}

TEST(TracedT, ListenListensCensor) {
  const T t = lengthTrace();
  EXPECT_EQ(contexo::runTraced(contexo::listen(t))(V{7, 8}), (std::pair<int, V>{2, {7, 8}}));
  auto ls = contexo::listens([](const V& v) { return v.empty() ? -1 : v.front(); }, t);
  EXPECT_EQ(contexo::runTraced(ls)(V{7, 8}), (std::pair<int, int>{2, 7}));
  // The value is changed before the accessor reads it: {1} becomes {1, 0}, so the length is 2.
  auto c = contexo::censor([](V v) {
    v.push_back(0);
    return v;
  }, t);
  EXPECT_EQ(contexo::runTraced(c)(V{1}), 2);
}

TEST(TracedT, ApplicativeReadsBothAtTheSameValue) {
  using Fn = std::function<int(int)>;
  // Both accessors are read at the same value; the monoid is never used.
  auto f = contexo::traced<int>([](int p) { return Fn([p](int x) { return x * p; }); });
  auto g = contexo::traced<int>([](int p) { return p + 1; });
  using Ap = platform::Applicative<contexo::TracedTTag<int, platform::IdentityTag>>;
  // At 3, f yields multiplication by 3 and g yields 4, giving 12.
  EXPECT_EQ(contexo::runTraced(Ap::ap(f, g))(3), 12);
  // A pure trace ignores the value it is run at.
  EXPECT_EQ(contexo::runTraced(Ap::pure(3))(99), 3);
  EXPECT_EQ(contexo::runTraced(platform::fmap([](int x) { return x * 2; }, g))(4), 10);
}

TEST(TracedT, DistributeAndImap) {
  const std::vector<T> ts{lengthTrace(), contexo::traced<V>([](const V& v) { return v.empty() ? 0 : v.back(); })};
  auto d = spreadly::distribute(ts);
  // Distributing turns a vector of traces into one trace of a vector: at {4, 9} the length is 2
  // and the last element 9.
  EXPECT_EQ(contexo::runTraced(d)(V{4, 9}), (V{2, 9}));
  // The index passed to the function pairs the monoid value being read with the inner functor's
  // index, which is Unit for Identity.
  auto im = ordix::FunctorWithIndex<contexo::TracedTTag<V, platform::IdentityTag>>::imap(
      [](const auto& i, int) { return i; }, lengthTrace());
  auto at = contexo::runTraced(im)(V{3});
  EXPECT_EQ(at.first, (V{3}));
  static_assert(std::is_same_v<decltype(at.second), platform::Unit>);
}
