#pragma once
// The single-value wrappers as type constructors, with their functor instances:
//   DualTag              Dual<A>              (getDual)
//   monoid::SumTag       monoid::Sum<A>       (getSum)
//   monoid::ProductTag   monoid::Product<A>   (getProduct)
//   MinTag, MaxTag       Min<A>, Max<A>       (getMin, getMax)
//   semigroup::FirstTag  semigroup::First<A>  (getFirst)
//   semigroup::LastTag   semigroup::Last<A>   (getLast)
//   ArgTag<E>            Arg<E, A>            (the payload; the key stays)
// `fmap` applies the function to the one held value.
#include <utility>

#include <platform/Control/Functor.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>

#define PLATFORM_WRAPPER_FUNCTOR(TAG, TYPE, FIELD)                    \
  template <class A>                                                  \
  struct TagOf<TYPE<A>> {                                             \
    using type = TAG;                                                 \
    using elem = A;                                                   \
  };                                                                  \
  template <>                                                         \
  struct Functor<TAG> : FunctorBase<TAG, Functor<TAG>> {              \
    template <class Fn, class A>                                      \
    static auto fmap(Fn&& f, const TYPE<A>& x) {                      \
      return TYPE<ResultOf<Fn&, const A&>>{f(x.FIELD)};               \
    }                                                                 \
  };

namespace platform {

struct DualTag {
  template <class A>
  using apply = Dual<A>;
};
struct MinTag {
  template <class A>
  using apply = Min<A>;
};
struct MaxTag {
  template <class A>
  using apply = Max<A>;
};
namespace monoid {
struct SumTag {
  template <class A>
  using apply = Sum<A>;
};
struct ProductTag {
  template <class A>
  using apply = Product<A>;
};
}  // namespace monoid
namespace semigroup {
struct FirstTag {
  template <class A>
  using apply = First<A>;
};
struct LastTag {
  template <class A>
  using apply = Last<A>;
};
}  // namespace semigroup

PLATFORM_WRAPPER_FUNCTOR(DualTag, Dual, getDual)
PLATFORM_WRAPPER_FUNCTOR(monoid::SumTag, monoid::Sum, getSum)
PLATFORM_WRAPPER_FUNCTOR(monoid::ProductTag, monoid::Product, getProduct)
PLATFORM_WRAPPER_FUNCTOR(MinTag, Min, getMin)
PLATFORM_WRAPPER_FUNCTOR(MaxTag, Max, getMax)
PLATFORM_WRAPPER_FUNCTOR(semigroup::FirstTag, semigroup::First, getFirst)
PLATFORM_WRAPPER_FUNCTOR(semigroup::LastTag, semigroup::Last, getLast)

template <class E>
struct ArgTag {
  template <class A>
  using apply = Arg<E, A>;
};
template <class E, class A>
struct TagOf<Arg<E, A>> {
  using type = ArgTag<E>;
  using elem = A;
};
template <class E>
struct Functor<ArgTag<E>> : FunctorBase<ArgTag<E>, Functor<ArgTag<E>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Arg<E, A>& x) {
    return Arg<E, ResultOf<Fn&, const A&>>{x.key, f(x.payload)};
  }
};

}  // namespace platform

#undef PLATFORM_WRAPPER_FUNCTOR
