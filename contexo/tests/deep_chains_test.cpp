// Long chains of the operations that build closures over closures (extend, fmap, censor,
// composition of co-Kleisli arrows, extend over functions): each is built in linear time,
// read from the top down through every level without overflowing the stack, and dropped
// without recursion.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Cokleisli.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <contexo/Control/Comonad/Trans/Traced.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/System/StackGuard.hpp>
#include <platform/tests/depth_support.hpp>

namespace {

using Int = std::int64_t;
using Mv = platform::monoid::Sum<Int>;  // the moves of the traced chains
using St = contexo::Store<Int, Int>;
using Tr = contexo::Traced<Mv, Int>;
using Fn = std::function<Int(Mv)>;
using K = contexo::Cokleisli<platform::IdentityTag, Int, Int>;

// Levels of every chain: 10^6 in the optimised build, 10^5 under the address sanitizer.
constexpr Int kDeep = depth_test::kDeep;

// A failure at the bottom unwinds every level. The address sanitizer cleans up the stack
// after an exception only on stacks of at most 64 MiB, so there that chain is shorter and
// the guard's segments smaller.
#if defined(__SANITIZE_ADDRESS__)
constexpr Int kFailingDepth = 20000;
constexpr std::size_t kFailingBound = std::size_t(48) << 20;
#else
constexpr Int kFailingDepth = kDeep;
constexpr std::size_t kFailingBound = std::size_t(2) << 30;
#endif

// Reading the top of a chain goes down every level, each some hundreds of bytes of stack on
// the guard's segments: more than the default bound carries at a million levels, so the
// reading runs with a bound of 2 GiB unless said otherwise (the old bound is restored
// afterwards).
struct RoomyStack {
  std::size_t old = platform::stackBound();
  explicit RoomyStack(std::size_t bound = std::size_t(2) << 30) { platform::setStackBound(bound); }
  ~RoomyStack() { platform::setStackBound(old); }
};

St storeChain(Int n) {
  St s = contexo::store([](Int t) { return t * 10; }, Int(5));
  for (Int i = 0; i < n; ++i) s = contexo::extend([](const St& w) { return contexo::extract(w) + 1; }, s);
  return s;
}
Tr tracedChain(Int n) {
  Tr t = contexo::traced<Mv>([](const Mv& m) { return m.getSum; });
  for (Int i = 0; i < n; ++i) t = contexo::extend([](const Tr& w) { return contexo::extract(w) + 1; }, t);
  return t;
}

}  // namespace

TEST(DeepChains, ChainsOfAMillionLevelsAreBuiltReadAndDropped) {
  const RoomyStack roomy;
  const Int n = kDeep;
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"store extend",
       [n] {
         const St s = storeChain(n);
         EXPECT_EQ(contexo::extract(s), 50 + n);
         // every level reads the level below at the position it is read at
         EXPECT_EQ(contexo::peek(Int(7), s), 70 + n);
         EXPECT_EQ(contexo::extract(contexo::seek(Int(-1), s)), -10 + n);
       }},
      {"store fmap",
       [n] {
         St s = contexo::store([](Int t) { return t; }, Int(3));
         for (Int i = 0; i < n; ++i) s = platform::fmap([](Int x) { return x + 2; }, s);
         EXPECT_EQ(contexo::extract(s), 3 + 2 * n);
       }},
      {"traced extend",
       [n] {
         const Tr t = tracedChain(n);
         EXPECT_EQ(contexo::extract(t), n);
         // the move given at the top reaches the accessor at the bottom
         EXPECT_EQ(contexo::trace(Mv{2}, t), 2 + n);
       }},
      {"traced censor",
       [n] {
         Tr t = contexo::traced<Mv>([](const Mv& m) { return m.getSum; });
         for (Int i = 0; i < n; ++i) t = contexo::censor([](const Mv& m) { return m.getSum < 3 ? Mv{m.getSum + 1} : m; }, t);
         EXPECT_EQ(contexo::extract(t), 3);
       }},
      {"extend over functions",
       [n] {
         Fn g = [](const Mv& m) { return m.getSum; };
         for (Int i = 0; i < n; ++i) g = contexo::extend([](const Fn& h) { return h(Mv{0}) + 1; }, g);
         EXPECT_EQ(contexo::extract(g), n);
         EXPECT_EQ(g(Mv{3}), 3 + n);
       }},
      {"co-Kleisli composition",
       [n] {
         K k = contexo::idArrow<platform::IdentityTag, Int>();
         const K inc = contexo::arr<platform::IdentityTag, Int>([](Int x) { return x + 1; });
         for (Int i = 0; i < n; ++i) k = contexo::composeArrow(inc, k);
         EXPECT_EQ(k(platform::Identity<Int>{4}), 4 + n);
       }},
      {"store extend, dropped unread", [n] { const St s = storeChain(n); }},
      {"traced extend, dropped unread", [n] { const Tr t = tracedChain(n); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

// Traversals into the applicatives of the environment, store and traced comonads: the
// results gathered so far move from step to step (each element's value read once), the
// environments and positions combine left to right.
TEST(DeepChains, TraversalsIntoTheComonadApplicativesGatherAMillionResults) {
  const RoomyStack roomy;
  const Int n = kDeep;
  std::vector<Int> xs(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i) xs[static_cast<std::size_t>(i)] = i;
  using E = contexo::EnvT<Mv, platform::IdentityTag, std::vector<Int>>;
  using S = contexo::StoreT<Mv, platform::IdentityTag, std::vector<Int>>;
  using T = contexo::TracedT<Mv, platform::IdentityTag, std::vector<Int>>;
  struct Case {
    const char* name;
    std::function<std::pair<std::vector<Int>, Int>()> run;  // the gathered values, and the combined context
  };
  const Case cases[] = {
      {"environment",
       [&] {
         const E e = platform::traverse<contexo::EnvTTag<Mv, platform::IdentityTag>>([](Int x) { return contexo::env(Mv{1}, 2 * x); }, xs);
         return std::pair(contexo::extract(e), contexo::ask(e).getSum);
       }},
      {"store",
       [&] {
         const S st = platform::traverse<contexo::StoreTTag<Mv, platform::IdentityTag>>(
             [](Int x) { return contexo::store([x](Mv m) { return 2 * x + m.getSum - 1; }, Mv{1}); }, xs);
         // every accessor reads the combined position
         std::vector<Int> at = contexo::peek(Mv{1}, st);
         return std::pair(std::move(at), contexo::pos(st).getSum);
       }},
      {"traced",
       [&] {
         const T tr = platform::traverse<contexo::TracedTTag<Mv, platform::IdentityTag>>(
             [](Int x) { return contexo::traced<Mv>([x](const Mv& m) { return 2 * x + m.getSum; }); }, xs);
         return std::pair(contexo::extract(tr), contexo::trace(Mv{5}, tr)[1] - 2);
       }},
  };
  const Int context[] = {n, n, 5};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    const auto [values, ctx] = cases[k].run();
    ASSERT_EQ(static_cast<Int>(values.size()), n);
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(values.back(), 2 * (n - 1));
    EXPECT_EQ(ctx, context[k]);
  }
}

TEST(DeepChains, AFailureAtTheBottomOfADeepChainReachesTheTop) {
  const RoomyStack roomy(kFailingBound);
  St s = contexo::store(
      [](Int t) -> Int {
        if (t < 0) platform::error("below zero");
        return t;
      },
      Int(-1));
  for (Int i = 0; i < kFailingDepth; ++i) s = contexo::extend([](const St& w) { return contexo::extract(w) + 1; }, s);
  try {
    contexo::extract(s);
    ADD_FAILURE() << "no failure";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()), "below zero");
  }
  // the chain is intact afterwards
  EXPECT_EQ(contexo::peek(Int(1), s), 1 + kFailingDepth);
}
