#pragma once
// `Composition<O>`: converting between a composed-functor type O f g x and the plain nesting
// f (g x). Members in order: `decompose`, `compose<F, G>`. Implemented for the platform's
// `Compose`.
#include <utility>

#include <platform/Data/Functor/Compose.hpp>

namespace contexo {

template <template <class, class, class> class O>
struct Composition {};

template <>
struct Composition<platform::Compose> {
  template <class F, class G, class A>
  static const platform::Apply<F, platform::Apply<G, A>>& decompose(const platform::Compose<F, G, A>& c) {
    return c.getCompose;
  }
  template <class F, class G, class FGA>
  static auto compose(FGA&& x) {
    using A = platform::elemOf<platform::elemOf<FGA>>;
    return platform::Compose<F, G, A>{std::forward<FGA>(x)};
  }
};

template <class F, class G, class A>
const platform::Apply<F, platform::Apply<G, A>>& decompose(const platform::Compose<F, G, A>& c) {
  return c.getCompose;
}
template <class F, class G, class FGA>
auto compose(FGA&& x) {
  return Composition<platform::Compose>::compose<F, G>(std::forward<FGA>(x));
}

}  // namespace contexo
