#pragma once
// `ComonadTrans<T>`: recovering the underlying comonad of a transformer value. The class
// has one operation and no superclass, so its implementation for a transformer tag
// (`IdentityTTag<W>`, `EnvTTag<E, W>`, …) is the static `lower` alone.
#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Data/Kind.hpp>

namespace contexo {

template <class T>
struct ComonadTrans {};

template <class TWA>
auto lower(const TWA& x) {
  return ComonadTrans<platform::tagOf<TWA>>::lower(x);
}

template <class W>
struct ComonadTrans<platform::IdentityTTag<W>> {
  template <class A>
  static platform::Apply<W, A> lower(const platform::IdentityT<W, A>& x) {
    return x.runIdentityT();
  }
};

}  // namespace contexo
