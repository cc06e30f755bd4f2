#pragma once
// `Zippy<FA>`: a container value whose combining capabilities act position by position.
// Combining two zips them with the element's combination (`Zip`), the neutral element holds
// the element's neutral element at every position (`Repeat`), and application applies
// position by position. `getZippy` is the wrapped value.
//
// Capabilities: Semigroup (Zip, element Semigroup), Monoid (Repeat, element Monoid),
// Functor and Applicative over `ZippyTag<F>` (`pure` is `repeat`), the application
// operations without `pure` as `zippyAp` (<.>), `zippyThenR` (.>), `zippyThenL` (<.) and
// `liftF2`; Eq and Ord of the wrapped value; Show "Zippy {getZippy = x}" and its Read.
#include <compare>
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <zipwise/Data/Zipwise.hpp>

namespace zipwise {

template <class FA>
struct Zippy {
  FA getZippy;
  friend bool operator==(const Zippy& a, const Zippy& b) { return platform::Eq<FA>::eq(a.getZippy, b.getZippy); }
};
template <class FA>
  requires platform::OrdInstance<FA>
auto operator<=>(const Zippy<FA>& a, const Zippy<FA>& b) {
  return platform::toWeakOrdering(platform::Ord<FA>::compare(a.getZippy, b.getZippy));
}

template <class F>
struct ZippyTag {
  template <class A>
  using apply = Zippy<Apply<F, A>>;
};

namespace detail {
struct Apply1 {
  template <class G, class A>
  auto operator()(const G& g, const A& a) const {
    return g(a);
  }
};
}  // namespace detail

// a <.> b: functions of a applied to the elements of b, where both have a position.
template <class FF, class FA>
auto zippyAp(const Zippy<FF>& a, const Zippy<FA>& b) {
  auto r = Zip<tagOf<FA>>::zipWith(detail::Apply1{}, a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}
// a .> b: b's elements at the positions both have.
template <class FX, class FA>
auto zippyThenR(const Zippy<FX>& a, const Zippy<FA>& b) {
  auto r = Zip<tagOf<FA>>::zipWith([](const auto&, const auto& y) { return y; }, a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}
// a <. b: a's elements at the positions both have.
template <class FA, class FX>
auto zippyThenL(const Zippy<FA>& a, const Zippy<FX>& b) {
  auto r = Zip<tagOf<FA>>::zipWith([](const auto& x, const auto&) { return x; }, a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}
template <class Fn, class FA, class FB>
auto liftF2(Fn&& g, const Zippy<FA>& a, const Zippy<FB>& b) {
  auto r = Zip<tagOf<FA>>::zipWith(std::forward<Fn>(g), a.getZippy, b.getZippy);
  return Zippy<decltype(r)>{std::move(r)};
}

}  // namespace zipwise

namespace platform {

template <class FA>
struct TagOf<zipwise::Zippy<FA>> {
  using type = zipwise::ZippyTag<tagOf<FA>>;
  using elem = elemOf<FA>;
};

template <class FA>
  requires zipwise::ZipInstance<tagOf<FA>> && SemigroupInstance<elemOf<FA>>
struct Semigroup<zipwise::Zippy<FA>> : SemigroupBase<zipwise::Zippy<FA>, Semigroup<zipwise::Zippy<FA>>> {
  using Z = zipwise::Zippy<FA>;
  using A = elemOf<FA>;
  static Z sappend(const Z& a, const Z& b) {
    return {zipwise::Zip<tagOf<FA>>::zipWith([](const A& x, const A& y) { return Semigroup<A>::sappend(x, y); },
                                             a.getZippy, b.getZippy)};
  }
};
template <class FA>
  requires zipwise::RepeatInstance<tagOf<FA>> && MonoidInstance<elemOf<FA>>
struct Monoid<zipwise::Zippy<FA>> : MonoidBase<zipwise::Zippy<FA>, Monoid<zipwise::Zippy<FA>>> {
  using Z = zipwise::Zippy<FA>;
  using A = elemOf<FA>;
  static Z mempty() { return {zipwise::Repeat<tagOf<FA>>::repeat(Monoid<A>::mempty())}; }
  static Z mappend(const Z& a, const Z& b) {
    return {zipwise::Zip<tagOf<FA>>::zipWith([](const A& x, const A& y) { return Monoid<A>::mappend(x, y); },
                                             a.getZippy, b.getZippy)};
  }
};

template <class F>
struct Functor<zipwise::ZippyTag<F>> : FunctorBase<zipwise::ZippyTag<F>, Functor<zipwise::ZippyTag<F>>> {
  template <class Fn, class FA>
  static auto fmap(Fn&& f, const zipwise::Zippy<FA>& z) {
    auto r = Functor<F>::fmap(std::forward<Fn>(f), z.getZippy);
    return zipwise::Zippy<decltype(r)>{std::move(r)};
  }
};
template <class F>
  requires zipwise::RepeatInstance<F>
struct Applicative<zipwise::ZippyTag<F>> : ApplicativeBase<zipwise::ZippyTag<F>, Applicative<zipwise::ZippyTag<F>>> {
  template <class A>
  static auto pure(A&& x) {
    auto r = zipwise::Repeat<F>::repeat(std::forward<A>(x));
    return zipwise::Zippy<decltype(r)>{std::move(r)};
  }
  template <class FF, class FA>
  static auto ap(const zipwise::Zippy<FF>& a, const zipwise::Zippy<FA>& b) {
    return zipwise::zippyAp(a, b);
  }
  template <class Fn, class FA, class FB>
  static auto liftA2(Fn&& g, const zipwise::Zippy<FA>& a, const zipwise::Zippy<FB>& b) {
    return zipwise::liftF2(std::forward<Fn>(g), a, b);
  }
  template <class FA, class FB>
  static auto thenR(const zipwise::Zippy<FA>& a, const zipwise::Zippy<FB>& b) {
    return zipwise::zippyThenR(a, b);
  }
  template <class FA, class FB>
  static auto thenL(const zipwise::Zippy<FA>& a, const zipwise::Zippy<FB>& b) {
    return zipwise::zippyThenL(a, b);
  }
};

template <Showable FA>
struct Show<zipwise::Zippy<FA>> : ShowDefaults<zipwise::Zippy<FA>> {
  static void showsPrec(int d, const zipwise::Zippy<FA>& z, String& out) {
    showRecord(d, out, "Zippy", field("getZippy", z.getZippy));
  }
};
template <Readable FA>
struct Read<zipwise::Zippy<FA>> : ReadDefaults<zipwise::Zippy<FA>> {
  static ReadPrec<zipwise::Zippy<FA>> readPrec() {
    return readprec::record("Zippy", [](const FA& x) { return zipwise::Zippy<FA>{x}; }, readprec::field<FA>("getZippy"));
  }
};

}  // namespace platform
