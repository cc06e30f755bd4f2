#pragma once
// `ComonadHoist<T>`: passing the underlying comonad of a transformer value through a
// shape-preserving function (a w x to a v x for every x), everything else unchanged. One
// operation, no superclass: the implementation for a transformer tag is the static
// `cohoist`. The function is a generic callable; the new comonad's tag is found from its
// result.
#include <type_traits>
#include <utility>

#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Data/Kind.hpp>

namespace contexo {

template <class T>
struct ComonadHoist {};

template <class H, class TWA>
auto cohoist(H&& h, const TWA& x) {
  return ComonadHoist<platform::tagOf<TWA>>::cohoist(std::forward<H>(h), x);
}

template <class W>
struct ComonadHoist<platform::IdentityTTag<W>> {
  template <class H, class A>
  static auto cohoist(H&& h, const platform::IdentityT<W, A>& x) {
    auto v = h(x.runIdentityT());
    using V = platform::tagOf<decltype(v)>;
    return platform::IdentityT<V, A>{[v] { return v; }};
  }
};

}  // namespace contexo
