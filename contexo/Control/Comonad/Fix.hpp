#pragma once
// The comonad fixed points, over deferred values (`platform::Lazy`).
//
// A function that reads a structure of results takes the results deferred: `FixFn<W, A>` is
// a function from a W-structure of `Lazy<A>` to an A, and it forces only the positions it
// needs. A position whose function needs that very position's value has no value.
//
// - `wfix(w)`: w holds a `FixFn` at every position; the result is the function in focus
//   applied to `extend wfix w`, a structure whose every position is computed on demand (and
//   anew at each demand) by the same rule at that position. Any comonad.
// - `cfix<W, A>(f)`: the structure r with r = extend f r: every position holds f applied to
//   r refocused there. `kfix(w)`: the structure u with u = w <@> duplicate u: every position
//   holds the function of w there applied to u refocused there. Both results are structures
//   of `Lazy<A>`, each cell computed on demand and at most once; a position that needs
//   itself raises NonTermination ("<<loop>>"), and a result that keeps references to itself
//   forms no reference cycle (platform/Data/Lazy/Knot.hpp).
//
// wfix builds fresh cells at every level, so a function that needs its own position's value
// recurses until the thread's stack bound stops it with StackOverflow
// (platform/System/StackGuard.hpp).
//
// cfix and kfix exist for the comonads whose shape does not depend on their values
// (`ComonadKnot<W>`): `Identity`, `Tagged`, functions from a monoid (each position read
// anew, as a function is), and `IdentityT` over one of these. For a comonad whose shape is
// held in the value itself (a non-empty list's length, a store's position, a pair's first
// component) r = extend f r fixes no shape, so neither is defined there; `wfix` is.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#define CONTEXO_COMONAD_FIX_READING
#include <contexo/Control/Comonad.hpp>
#undef CONTEXO_COMONAD_FIX_READING
#include <platform/Data/Lazy.hpp>
#include <platform/Data/Lazy/Knot.hpp>

namespace contexo {

template <class W, class A>
using FixFn = std::function<A(const platform::Apply<W, platform::Lazy<A>>&)>;

namespace detail {
template <class F>
struct FixFnResult {};
template <class A, class WL>
struct FixFnResult<std::function<A(const WL&)>> {
  using type = A;
};
template <class WF>
using FixResult = typename FixFnResult<platform::elemOf<WF>>::type;
}  // namespace detail

template <class WF>
detail::FixResult<WF> wfix(const WF& w) {
  using W = platform::tagOf<WF>;
  using A = detail::FixResult<WF>;
  auto s = Comonad<W>::extend([](const WF& at) { return platform::Lazy<A>::delay([at]() -> A { return wfix(at); }); }, w);
  return Comonad<W>::extract(w)(s);
}

template <class W>
struct ComonadKnot {};

template <class W>
concept ComonadKnotInstance = requires { requires ComonadKnot<W>::isInstance; };

template <class W, class A, class Fn>
  requires ComonadKnotInstance<W>
auto cfix(Fn&& f) {
  return ComonadKnot<W>::template cfix<A>(std::forward<Fn>(f));
}
template <class WF>
  requires ComonadKnotInstance<platform::tagOf<WF>>
auto kfix(const WF& w) {
  return ComonadKnot<platform::tagOf<WF>>::kfix(w);
}

// One position: its value is the function applied to the structure holding that value.
template <>
struct ComonadKnot<platform::IdentityTag> {
  static constexpr bool isInstance = true;
  template <class A, class Fn>
  static platform::Identity<platform::Lazy<A>> cfix(Fn f) {
    using R = platform::Identity<platform::Lazy<A>>;
    return R{platform::knot<A>([f = std::move(f)](const platform::Lazy<A>& self) -> A { return f(R{self}); })};
  }
  template <class A>
  static platform::Identity<platform::Lazy<A>> kfix(const platform::Identity<FixFn<platform::IdentityTag, A>>& w) {
    return cfix<A>(w.runIdentity);
  }
};
template <class S>
struct ComonadKnot<labelo::TaggedTag<S>> {
  static constexpr bool isInstance = true;
  template <class A, class Fn>
  static labelo::Tagged<S, platform::Lazy<A>> cfix(Fn f) {
    using R = labelo::Tagged<S, platform::Lazy<A>>;
    return R{platform::knot<A>([f = std::move(f)](const platform::Lazy<A>& self) -> A { return f(R{self}); })};
  }
  template <class A>
  static labelo::Tagged<S, platform::Lazy<A>> kfix(const labelo::Tagged<S, FixFn<labelo::TaggedTag<S>, A>>& w) {
    return cfix<A>(w.unTagged);
  }
};

// Functions from a monoid: the result at m is the function applied to the result seen from
// m (reading it at n reads the result at m <> n). Nothing is kept between readings.
template <class M>
struct ComonadKnot<platform::FunctionTag<M>> {
  static constexpr bool isInstance = true;
  template <class A>
  using Result = std::function<platform::Lazy<A>(M)>;

  // `at(m)` gives the function to apply at position m; the shared rule holds no results.
  template <class A, class At>
  static Result<A> tie(std::shared_ptr<const At> at) {
    return [at](M m) {
      return platform::Lazy<A>::delay([at, m]() -> A {
        Result<A> whole = tie<A>(at);
        Result<A> seen = [whole, m](M n) { return whole(platform::Semigroup<M>::sappend(m, n)); };
        return (*at)(m)(seen);
      });
    };
  }
  template <class A, class Fn>
  static Result<A> cfix(Fn f) {
    auto at = [f = std::move(f)](const M&) { return std::cref(f); };
    return tie<A>(std::make_shared<const decltype(at)>(std::move(at)));
  }
  template <class A>
  static Result<A> kfix(const std::function<FixFn<platform::FunctionTag<M>, A>(M)>& w) {
    auto at = [w](const M& m) { return w(m); };
    return tie<A>(std::make_shared<const decltype(at)>(std::move(at)));
  }
};

// IdentityT: the knot of the wrapped comonad, seen through the wrapper.
template <class W>
  requires ComonadKnotInstance<W>
struct ComonadKnot<platform::IdentityTTag<W>> {
  static constexpr bool isInstance = true;
  template <class A>
  using Wrapped = platform::IdentityT<W, platform::Lazy<A>>;
  template <class A, class Fn>
  static Wrapped<A> cfix(Fn f) {
    auto inner = ComonadKnot<W>::template cfix<A>(
        [f = std::move(f)](const platform::Apply<W, platform::Lazy<A>>& x) -> A { return f(Wrapped<A>{[x] { return x; }}); });
    return Wrapped<A>{[inner] { return inner; }};
  }
  template <class A>
  static Wrapped<A> kfix(const platform::IdentityT<W, FixFn<platform::IdentityTTag<W>, A>>& w) {
    auto fs = platform::Functor<W>::fmap(
        [](const FixFn<platform::IdentityTTag<W>, A>& g) {
          return FixFn<W, A>([g](const platform::Apply<W, platform::Lazy<A>>& x) { return g(Wrapped<A>{[x] { return x; }}); });
        },
        w.runIdentityT());
    auto inner = ComonadKnot<W>::kfix(fs);
    return Wrapped<A>{[inner] { return inner; }};
  }
};

}  // namespace contexo

#include <contexo/Control/Comonad/Cokleisli.hpp>
