// The class relations, checked as one table of sample pairs per instance: alignWith is a
// mapping of align, zip is zipWith with the pair constructor, unzip is unzipWith with the
// identity, ialignWith and izipWith are indexed mappings of align and zip, and
// unalign undoes align where the instance has it.
#include <map>
#include <optional>
#include <vector>

#include "support.hpp"

namespace zipwise::test {
namespace {

// Gives results a form that == can compare. Anything with toVector(), such as a list or a
// sequence, becomes its vector of elements, and other values come back as a copy.
template <class FA>
auto materialise(const FA& x) {
  if constexpr (requires { x.toVector(); }) return x.toVector();
  else return x;
}

template <class FA, class FB>
void checkLaws(const FA& a, const FB& b) {
  using A = platform::elemOf<FA>;
  using B = platform::elemOf<FB>;
  using T = These<A, B>;
  using F = platform::tagOf<FA>;
  // Packs the case and both values into one int, a missing side counting as 0. For {1, 2, 3}
  // against {4}, position 0 gives 200 + 1 + 4 = 205 and position 1, left only, gives 0 + 2 = 2.
  auto g = [](const T& t) { return int(t.index()) * 100 + int(t.here().value_or(0)) + int(t.there().value_or(0)); };
  EXPECT_EQ(materialise(zipwise::alignWith(g, a, b)), materialise(platform::Functor<F>::fmap(g, zipwise::align(a, b))));
  // Not symmetric, so swapped arguments would show: h(1, 4) is 11 but h(4, 1) is 29.
  auto h = [](const A& x, const B& y) { return int(x) * 7 + int(y); };
  EXPECT_EQ(materialise(zipwise::zipWith(h, a, b)),
            materialise(platform::Functor<F>::fmap([&h](const auto& p) { return h(p.first, p.second); }, zipwise::zip(a, b))));
  auto z = zipwise::zip(a, b);
  auto [u1, u2] = zipwise::unzip(z);
  auto [w1, w2] = zipwise::unzipWith([](const std::pair<A, B>& p) { return p; }, z);
  EXPECT_EQ(materialise(u1), materialise(w1));
  EXPECT_EQ(materialise(u2), materialise(w2));
  if constexpr (ZipwiseWithIndexInstance<F>) {
    using I = typename ZipwiseWithIndex<F>::Index;
    // The index is ignored here and in ih below, so these two checks compare elements only. The
    // index values are not tested by them.
    auto ig = [](const I&, const T& t) { return int(t.index()); };
    EXPECT_EQ(materialise(zipwise::ialignWith(ig, a, b)), materialise(ordix::FunctorWithIndex<F>::imap(ig, zipwise::align(a, b))));
    auto ih = [](const I&, const A& x, const B& y) { return int(x) - int(y); };
    EXPECT_EQ(materialise(zipwise::izipWith(ih, a, b)),
              materialise(ordix::FunctorWithIndex<F>::imap([&ih](const I& i, const auto& p) { return ih(i, p.first, p.second); },
                                                           zipwise::zip(a, b))));
  }
  // Decided at compile time, so an instance without unalign still compiles and skips the round
  // trip.
  if constexpr (UnalignInstance<F>) {
    auto [l, r] = zipwise::unalign(zipwise::align(a, b));
    EXPECT_EQ(materialise(l), materialise(a));
    EXPECT_EQ(materialise(r), materialise(b));
  }
}

TEST(Laws, HoldForEveryInstanceTable) {
  // Both empty, one side empty each way, each side longer in turn, and equal lengths.
  const std::vector<std::pair<std::vector<int>, std::vector<int>>> samples = {
      {{}, {}}, {{1}, {}}, {{}, {2}}, {{1, 2, 3}, {4}}, {{5}, {6, 7, 8}}, {{1, 2}, {3, 4}}};
  for (const auto& [xs, ys] : samples) {
    checkLaws(list(xs), list(ys));
    checkLaws(xs, ys);
    checkLaws(platform::Seq<int>::fromList(xs), platform::Seq<int>::fromList(ys));
    // Steps of 2 and 3 make the key sets overlap only in part. {1, 2} and {3, 4} become keys 0, 2
    // and 0, 3: one shared, one left only, one right only.
    std::map<platform::Int, int> mx, my;
    for (std::size_t i = 0; i < xs.size(); ++i) mx[platform::Int(i * 2)] = xs[i];
    for (std::size_t i = 0; i < ys.size(); ++i) my[platform::Int(i * 3)] = ys[i];
    checkLaws(mx, my);
    std::optional<int> ox, oy;
    if (!xs.empty()) ox = xs[0];
    if (!ys.empty()) oy = ys[0];
    checkLaws(ox, oy);
  }
}

}  // namespace
}  // namespace zipwise::test
