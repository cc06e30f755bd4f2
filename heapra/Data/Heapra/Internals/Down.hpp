#pragma once
// The reversed order. `Down<T>` is a value under the opposite ordering; `DownOrd<O>` is
// the opposite of the order trait `O` over the same element type, which the max-queues
// run their minimum-queue code under, so no element is ever wrapped or copied to change
// its type. x <= y under `DownOrd<O>` is `O::le(y, x)`.
//
// `Down` is also a container of exactly one element for the functor and fold classes
// (`DownTag`): `fmap f (Down x)` is `Down (f x)`, every fold sees x alone.
#include <platform/Control/DeepSeq.hpp>
#include <platform/Control/Functor.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

#include <heapra/Data/Heapra/TypeReps.hpp>

namespace heapra {

template <class O>
struct DownOrd {
  template <class T>
  static platform::Ordering compare(const T& x, const T& y) {
    return O::compare(y, x);
  }
  template <class T>
  static bool le(const T& x, const T& y) {
    return O::le(y, x);
  }
};

template <class T>
struct Down {
  T unDown;
};

// The one-parameter constructor `Down`, for the functor and fold classes.
struct DownTag {
  template <class A>
  using apply = Down<A>;
};

}  // namespace heapra

namespace platform {
template <class T>
struct Eq<heapra::Down<T>> : EqBase<heapra::Down<T>, Eq<heapra::Down<T>>> {
  static bool eq(const heapra::Down<T>& a, const heapra::Down<T>& b) { return Eq<T>::eq(a.unDown, b.unDown); }
};
template <class T>
struct Ord<heapra::Down<T>> : OrdBase<heapra::Down<T>, Ord<heapra::Down<T>>> {
  static Ordering compare(const heapra::Down<T>& a, const heapra::Down<T>& b) { return Ord<T>::compare(b.unDown, a.unDown); }
  static bool lt(const heapra::Down<T>& a, const heapra::Down<T>& b) { return Ord<T>::lt(b.unDown, a.unDown); }
  static bool le(const heapra::Down<T>& a, const heapra::Down<T>& b) { return Ord<T>::le(b.unDown, a.unDown); }
  static bool gt(const heapra::Down<T>& a, const heapra::Down<T>& b) { return Ord<T>::gt(b.unDown, a.unDown); }
  static bool ge(const heapra::Down<T>& a, const heapra::Down<T>& b) { return Ord<T>::ge(b.unDown, a.unDown); }
  static const heapra::Down<T>& max(const heapra::Down<T>& a, const heapra::Down<T>& b) {
    return Ord<T>::le(b.unDown, a.unDown) ? b : a;
  }
  static const heapra::Down<T>& min(const heapra::Down<T>& a, const heapra::Down<T>& b) {
    return Ord<T>::le(b.unDown, a.unDown) ? a : b;
  }
};
template <class T>
struct TagOf<heapra::Down<T>> {
  using type = heapra::DownTag;
  using elem = T;
};

template <>
struct Functor<heapra::DownTag> : FunctorBase<heapra::DownTag, Functor<heapra::DownTag>> {
  template <class Fn, class DA>
  static auto fmap(Fn&& f, DA&& d) {
    using R = ResultOf<Fn&, decltype(detail::fwdElem<DA>(d.unDown))>;
    return heapra::Down<R>{f(detail::fwdElem<DA>(d.unDown))};
  }
};

// `Down x` holds exactly one element, x: the class's defaults over one element give every
// other slot (`sum` is 0 + x, `foldr1` is x, `length` is 1, …).
template <>
struct Foldable<heapra::DownTag> : FoldableBase<heapra::DownTag, Foldable<heapra::DownTag>> {
  template <class Fn, class Z, class A>
  static Z foldr(Fn&& f, Z z, const heapra::Down<A>& d) {
    return f(d.unDown, std::move(z));
  }
  template <class A, class V>
  static void walk(const heapra::Down<A>& d, V&& visit) {
    visit(d.unDown);
  }
  // y == x, y on the left (the class's default compares x == y).
  template <class Y, class A>
  static bool elem(const Y& y, const heapra::Down<A>& d) {
    return Eq<A>::eq(y, d.unDown);
  }
};

template <class T>
struct NFData<heapra::Down<T>> {
  static void rnf(const heapra::Down<T>& x) { platform::rnf(x.unDown); }
};
}  // namespace platform
