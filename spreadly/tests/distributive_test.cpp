// Distribution through functors and monads for each implementation, and the defaults.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <platform/Control/Monad/Trans/State.hpp>
#include <spreadly/Data/Distributive.hpp>

using platform::Complex;
using platform::Identity;
using platform::IdentityTag;
using platform::VectorTag;
using spreadly::Distributive;

namespace {
using Fn = std::function<int(int)>;
using V = std::vector<int>;
}  // namespace

// Swaps list and argument: d(3) hands the same 3 to both functions and keeps their order, which
// gives {3 + 1, 3 * 10}.
TEST(Distribute, ListOfFunctionsGivesFunctionOfLists) {
  const std::vector<Fn> gs{[](int e) { return e + 1; }, [](int e) { return e * 10; }};
  auto d = spreadly::distribute(gs);
  EXPECT_EQ(d(3), (V{4, 30}));
  EXPECT_EQ(d(0), (V{1, 0}));
  // The folding function gets the list that comes out for one argument, so at 3 it sees {4, 30}
  // and adds them to 34.
  auto total = spreadly::cotraverse([](const V& xs) { return xs[0] + xs[1]; }, gs);
  EXPECT_EQ(total(3), 34);
  // collect makes a function from each k and swaps in one go: at 2 the list is {1 * 2, 2 * 2, 3 *
  // 2}.
  auto c = spreadly::collect([](int k) { return Fn([k](int e) { return k * e; }); }, V{1, 2, 3});
  EXPECT_EQ(c(2), (V{2, 4, 6}));
}

// A proxy holds no int, so there is no value to compare. The static_asserts check the result
// types, and compiling is the test; three proxies still give one.
TEST(Distribute, ProxyLooksAtNothing) {
  const std::vector<platform::Proxy<int>> xs(3);
  static_assert(std::is_same_v<decltype(spreadly::distribute(xs)), platform::Proxy<V>>);
  auto m = spreadly::distributeM(std::optional<platform::Proxy<int>>{});
  static_assert(std::is_same_v<decltype(m), platform::Proxy<std::optional<int>>>);
}

TEST(Distribute, SingleValueWrappers) {
  const std::vector<Identity<int>> is{{1}, {2}};
  EXPECT_EQ(spreadly::distribute(is).runIdentity, (V{1, 2}));
  // Declared but not defined: the label serves as a type argument and no object of it is made.
  struct L;
  const std::vector<labelo::Tagged<L, int>> ts{{5}, {6}};
  EXPECT_EQ(spreadly::distribute(ts).unTagged, (V{5, 6}));
  // Same swap with an optional as the outer layer: the 7 stays inside the optional, which moves
  // under the Identity.
  auto m = spreadly::distributeM(std::optional<Identity<int>>{Identity<int>{7}});
  EXPECT_EQ(m.runIdentity, std::optional<int>(7));
}

TEST(Distribute, ComplexSplitsParts) {
  const std::vector<Complex<int>> cs{{1, 2}, {3, 4}};
  // Works as a transpose: {1, 2} and {3, 4} become the real parts {1, 3} and the imaginary parts
  // {2, 4}.
  auto d = spreadly::distribute(cs);
  EXPECT_EQ(d.realPart, (V{1, 3}));
  EXPECT_EQ(d.imagPart, (V{2, 4}));
}

TEST(Distribute, ComplexDistributeMBindsTheComputationOncePerPart) {
  using S = platform::State<int, Complex<int>>;
  using SI = platform::State<int, int>;
  using Tag = platform::tagOf<SI>;
  // From state s the computation yields {s, s * 10} and leaves s + 1, so the final state counts
  // its runs and the value shows which run each part came from.
  const S tick{[](int s) { return Identity<std::pair<Complex<int>, int>>{{Complex<int>{s, s * 10}, s + 1}}; }};
  auto parts = spreadly::distributeM(tick);
  static_assert(std::is_same_v<decltype(parts), Complex<SI>>);
  // The order of the binds matters: the real part runs first from state 0 and gives 0, then the
  // imaginary part runs from state 1 and gives 10.
  auto both = platform::Monad<Tag>::bind(parts.realPart, [parts](int re) {
    return platform::Monad<Tag>::bind(parts.imagPart, [re](int im) { return platform::Monad<Tag>::return_(re * 100 + im); });
  });
  auto [value, count] = platform::runStateT(both, 0).runIdentity;
  // Each part carries its own copy of the whole computation, hence two ticks. A result shared
  // between the parts would leave 1 here and give an imaginary part of 0.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(value, 0 * 100 + 10);
}

TEST(Distribute, ProductGivesPairOfLists) {
  using P = platform::functor::Product<IdentityTag, platform::FunctionTag<int>, int>;
  const std::vector<P> ps{{{1}, [](int e) { return e; }}, {{2}, [](int e) { return -e; }}};
  // Each half of the product is distributed by its own rule: the Identity half collects {1, 2},
  // the function half waits for an argument and then gives {5, -5}.
  auto d = spreadly::distribute(ps);
  EXPECT_EQ(d.first.runIdentity, (V{1, 2}));
  EXPECT_EQ(d.second(5), (V{5, -5}));
}

TEST(Distribute, ComposeOfFunctionsAndIdentity) {
  using C = platform::Compose<platform::FunctionTag<int>, IdentityTag, int>;
  const std::vector<C> cs{{[](int e) { return Identity<int>{e + 1}; }}, {[](int e) { return Identity<int>{e * 2}; }}};
  // The list passes through both layers, first the function and then the Identity, so calling with
  // 4 gives one Identity that holds {4 + 1, 4 * 2}.
  auto d = spreadly::distribute(cs);
  EXPECT_EQ(d.getCompose(4).runIdentity, (V{5, 8}));
}

TEST(Distribute, TransformersAndWrappers) {
  using R = platform::ReaderT<int, IdentityTag, int>;
  const std::vector<R> rs{R{[](const int& e) { return Identity<int>{e}; }}, R{[](const int& e) { return Identity<int>{e + 100}; }}};
  EXPECT_EQ(spreadly::distribute(rs).runReaderT(1).runIdentity, (V{1, 101}));

  using IT = platform::IdentityT<IdentityTag, int>;
  // This wrapper is built from a function without arguments, so the result has to be called before
  // its Identity can be read.
  const std::vector<IT> its{IT{[] { return Identity<int>{3}; }}};
  EXPECT_EQ(spreadly::distribute(its).runIdentityT().runIdentity, (V{3}));

  using B = platform::Backwards<platform::FunctionTag<int>, int>;
  const std::vector<B> bs{{[](int e) { return e * 3; }}};
  EXPECT_EQ(spreadly::distribute(bs).forwards(2), (V{6}));

  using Rv = platform::Reverse<IdentityTag, int>;
  const std::vector<Rv> rvs{{{8}}, {{9}}};
  EXPECT_EQ(spreadly::distribute(rvs).getReverse.runIdentity, (V{8, 9}));

  using W = platform::WrappedMonad<IdentityTag, int>;
  const std::vector<W> ws{{{1}}, {{2}}};
  EXPECT_EQ(spreadly::distribute(ws).unwrapMonad.runIdentity, (V{1, 2}));
}

TEST(Distribute, DefaultsAgreeWithEachOther) {
  // Identity gives only collect; Complex gives only distribute.
  auto h = [](int k) { return Identity<int>{k * k}; };
  // The same function goes through collect and through fmap followed by distribute; both ways must
  // give the same value, whichever of the two an implementation defines.
  const V xs{1, 2, 3};
  EXPECT_EQ(spreadly::collect(h, xs).runIdentity, spreadly::distribute(platform::fmap(h, xs)).runIdentity);
  EXPECT_EQ(Distributive<IdentityTag>::distribute<VectorTag>(std::vector<Identity<int>>{{4}}).runIdentity, (V{4}));
  auto hc = [](int k) { return Complex<int>{k, -k}; };
  auto viaCollect = spreadly::collect(hc, xs);
  auto viaDistribute = spreadly::distribute(platform::fmap(hc, xs));
  EXPECT_EQ(viaCollect, viaDistribute);
  EXPECT_EQ(viaCollect.imagPart, (V{-1, -2, -3}));
}

TEST(Distribute, FunctionsDistributeMAndComapM) {
  const std::optional<Fn> present{[](int e) { return e + 1; }};
  auto d = spreadly::distributeM(present);
  EXPECT_EQ(d(4), std::optional<int>(5));
  // With no function inside there is nothing to call, yet the result is still a function; it
  // answers nullopt.
  auto absent = spreadly::distributeM(std::optional<Fn>{});
  EXPECT_EQ(absent(4), std::nullopt);
  // The fold sees the optional result for the argument: 9 + 1 arrives as a present value, so the
  // fallback 0 is not used.
  auto orZero = spreadly::comapM([](const std::optional<int>& m) { return m.value_or(0); }, present);
  EXPECT_EQ(orZero(9), 10);
  auto cm = spreadly::collectM([](int k) { return Fn([k](int e) { return k + e; }); }, std::optional<int>(2));
  EXPECT_EQ(cm(3), std::optional<int>(5));
}

TEST(Distribute, MonoidAndSemigroupWrappers) {
  // The wrappers are taken off without combining their contents: the products 4 and 5 come out as
  // {4, 5}, not 20.
  EXPECT_EQ(spreadly::distribute(std::vector<platform::Dual<int>>{{1}, {2}}).getDual, (V{1, 2}));
  EXPECT_EQ(spreadly::distribute(std::vector<platform::monoid::Sum<int>>{{3}}).getSum, (V{3}));
  EXPECT_EQ(spreadly::distribute(std::vector<platform::monoid::Product<int>>{{4}, {5}}).getProduct, (V{4, 5}));
  EXPECT_EQ(spreadly::distribute(std::vector<platform::Min<int>>{{6}}).getMin, (V{6}));
  EXPECT_EQ(spreadly::distribute(std::vector<platform::Max<int>>{{7}}).getMax, (V{7}));
  EXPECT_EQ(spreadly::distribute(std::vector<platform::semigroup::First<int>>{{8}, {9}}).getFirst, (V{8, 9}));
  auto last = spreadly::collect([](int k) { return platform::semigroup::Last<int>{k * 2}; }, V{1, 2});
  EXPECT_EQ(last.getLast, (V{2, 4}));
}
