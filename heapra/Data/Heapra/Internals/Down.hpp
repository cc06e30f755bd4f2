#pragma once
// The reversed order. `Down<T>` is a value under the opposite ordering; `DownOrd<O>` is
// the opposite of the order trait `O` over the same element type, which the max-queues
// run their minimum-queue code under, so no element is ever wrapped or copied to change
// its type. x <= y under `DownOrd<O>` is `O::le(y, x)`.
#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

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
struct NFData<heapra::Down<T>> {
  static void rnf(const heapra::Down<T>& x) { platform::rnf(x.unDown); }
};
}  // namespace platform
