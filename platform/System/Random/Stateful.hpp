#pragma once
// The random-generator interface that value types implement their random values against.
//
//   - A pure generator G is an immutable value with `RandomGen<G>::genWord64(g)`, giving a
//     64-bit word and the advanced generator.
//   - A stateful generator handle H answers `StatefulGen<H>::uniformWord64(h)`, drawing a
//     word and advancing the state it refers to (effects are direct: the call draws).
//   - `StateGenM<G>` is the state-passing adapter: a handle over a pure generator held by the
//     caller, advanced in place at every draw.
//   - `Uniform<T>::uniformM(h)` draws a T from a handle; `Random<T>` has the slots `randomR`,
//     `random`, `randomRs`, `randoms` over a pure generator (values first, the advanced
//     generator last; the endless forms give on-demand lists).
#include <cstdint>
#include <optional>
#include <utility>

#include <platform/Data/List.hpp>

namespace platform {

template <class G, class = void>
struct RandomGen;  // specialised per pure generator

template <class G>
concept RandomGenInstance = requires(const G& g) {
  { RandomGen<G>::genWord64(g) } -> std::same_as<std::pair<std::uint64_t, G>>;
};

template <class H, class = void>
struct StatefulGen;  // specialised per handle

template <class H>
std::uint64_t uniformWord64(H& h) {
  return StatefulGen<H>::uniformWord64(h);
}

// A handle over a pure generator owned by the caller.
template <RandomGenInstance G>
class StateGenM {
 public:
  explicit StateGenM(G& g) noexcept : g_(&g) {}
  G& state() const noexcept { return *g_; }

 private:
  G* g_;
};

template <RandomGenInstance G>
struct StatefulGen<StateGenM<G>> {
  static std::uint64_t uniformWord64(StateGenM<G>& h) {
    auto [w, next] = RandomGen<G>::genWord64(h.state());
    h.state() = std::move(next);
    return w;
  }
};

// Runs f against a state-passing handle over g: (f's result, the advanced generator).
template <RandomGenInstance G, class F>
auto runStateGen(G g, F&& f) {
  StateGenM<G> h(g);
  auto x = f(h);
  return std::pair<decltype(x), G>(std::move(x), std::move(g));
}

template <class T, class = void>
struct Uniform;  // specialised per type: static T uniformM(H& handle)

template <class T, class = void>
struct Random;  // specialised per type

// `randoms` and `randomRs` from a type's `random`/`randomR`: each element is drawn from the
// generator left by the previous draw.
template <class T, class Self>
struct RandomDefaults {
  template <RandomGenInstance G>
  static List<T> randoms(const G& g) {
    return List<T>::unfoldr([](const G& s) { return std::optional(Self::random(s)); }, g);
  }
  template <RandomGenInstance G>
  static List<T> randomRs(const std::pair<T, T>& range, const G& g) {
    return List<T>::unfoldr([range](const G& s) { return std::optional(Self::randomR(range, s)); }, g);
  }
};

}  // namespace platform
