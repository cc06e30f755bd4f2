// The random-generator interface: the state-passing handle and the endless draws.
#include <gtest/gtest.h>

#include <platform/System/Random/Stateful.hpp>

namespace {
struct Counter {
  std::uint64_t n = 0;
};
}  // namespace

template <>
struct platform::RandomGen<Counter> {
  // The output is ten times the state, so a drawn value tells which state produced it.
  static std::pair<std::uint64_t, Counter> genWord64(const Counter& g) { return {g.n * 10, Counter{g.n + 1}}; }
};

namespace {
struct Drawn {
  std::uint64_t w;
};
}  // namespace

template <>
struct platform::Random<Drawn> : platform::RandomDefaults<Drawn, platform::Random<Drawn>> {
  template <class G>
  static std::pair<Drawn, G> random(const G& g) {
    // Two draws through one handle: the second sees the state the first left behind. Starting from
    // 0 they are 0 and 10.
    return runStateGen(g, [](StateGenM<G>& h) { return Drawn{uniformWord64(h) + uniformWord64(h)}; });
  }
  template <class G>
  static std::pair<Drawn, G> randomR(const std::pair<Drawn, Drawn>& r, const G& g) {
    auto [d, next] = random(g);
    // Both bounds are included, hence the + 1: for 100 to 104 the remainder is taken modulo 5.
    return {Drawn{r.first.w + d.w % (r.second.w - r.first.w + 1)}, next};
  }
};

TEST(RandomStateful, HandleAdvancesTheCallersGenerator) {
  Counter g{3};
  // The handle refers to g itself, so the two draws move g from 3 to 5.
  platform::StateGenM<Counter> h(g);
  EXPECT_EQ(platform::uniformWord64(h), 30U);
  EXPECT_EQ(platform::uniformWord64(h), 40U);
  EXPECT_EQ(g.n, 5U);
  // runStateGen hands the advanced generator back beside the result.
  auto [x, after] = platform::runStateGen(Counter{1}, [](auto& handle) { return platform::uniformWord64(handle); });
  EXPECT_EQ(x, 10U);
  EXPECT_EQ(after.n, 2U);
}

TEST(RandomStateful, EndlessDrawsThreadTheGenerator) {
  const auto xs = platform::Random<Drawn>::randoms(Counter{0}).take(3).toVector();
  ASSERT_EQ(xs.size(), 3U);
  EXPECT_EQ(xs[0].w, 0U + 10U);
  EXPECT_EQ(xs[1].w, 20U + 30U);
  EXPECT_EQ(xs[2].w, 40U + 50U);
  const auto rs = platform::Random<Drawn>::randomRs({Drawn{100}, Drawn{104}}, Counter{0}).take(2).toVector();
  EXPECT_EQ(rs[0].w, 100U + 10U % 5U);
  // The second element continues from state 2 and draws 20 + 30.
  EXPECT_EQ(rs[1].w, 100U + 50U % 5U);
}
