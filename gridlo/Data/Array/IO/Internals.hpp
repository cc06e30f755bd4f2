#pragma once
// Unboxed mutable arrays for input/output: `IOUArray<I, E>` holds one STUArray of the
// input/output world (same record, same storage; wrapping and unwrapping cost nothing).
// Its `newArray_` leaves the elements unset, like `unsafeNewArray_`. Equality is identity
// of the storage.
#include <gridlo/Data/Array/Base.hpp>

namespace gridlo {

template <class I, class E>
class IOUArray {
 public:
  using Index = I;
  using Elem = E;
  explicit IOUArray(STUArray<RealWorld, I, E> st) noexcept : st_(std::move(st)) {}
  const STUArray<RealWorld, I, E>& stArray() const noexcept { return st_; }
  friend bool operator==(const IOUArray& a, const IOUArray& b) noexcept { return a.st_ == b.st_; }

 private:
  STUArray<RealWorld, I, E> st_;
};

template <class I, UnboxedElement E>
struct MArray<IOUArray<I, E>> {
  using M = IOUArray<I, E>;
  using Index = I;
  using Elem = E;
  using Computation = platform::IOTag;
  static constexpr bool boxed = false;
  template <class J, class E2>
  using With = IOUArray<J, E2>;
  using ST = MArray<STUArray<RealWorld, I, E>>;

  static Bounds<I> getBounds(const M& m) { return ST::getBounds(m.stArray()); }
  static Int getNumElements(const M& m) noexcept { return m.stArray().count(); }
  static Int capacity(const M& m) noexcept { return ST::capacity(m.stArray()); }
  template <class X>
  static M newArray(const Bounds<I>& b, const X& x) {
    return M(ST::newArray(b, x));
  }
  static M newArray_(const Bounds<I>& b) { return M(ST::unsafeNewArray_(b)); }
  static M unsafeNewArray_(const Bounds<I>& b) { return M(ST::unsafeNewArray_(b)); }
  static E unsafeRead(const M& m, Int k) noexcept { return ST::unsafeRead(m.stArray(), k); }
  template <class X>
  static void unsafeWrite(const M& m, Int k, const X& x) {
    ST::unsafeWrite(m.stArray(), k, x);
  }
};

// The very same storage read as elements of type E2; the count is kept (the caller keeps
// it within the storage).
template <class E2, class I, class E>
IOUArray<I, E2> castIOUArray(const IOUArray<I, E>& m) {
  return IOUArray<I, E2>(castSTUArray<E2>(m.stArray()));
}
// The same storage, no copy: writes through the result show in the immutable source.
template <class I, class E>
IOUArray<I, E> unsafeThawIOUArray(const UArray<I, E>& a) {
  return IOUArray<I, E>(unsafeThawSTUArray<RealWorld>(a));
}
// A copy of the whole storage block.
template <class I, class E>
IOUArray<I, E> thawIOUArray(const UArray<I, E>& a) {
  return IOUArray<I, E>(thawSTUArray<RealWorld>(a));
}
// The same storage, no copy: later writes show in the result.
template <class I, class E>
UArray<I, E> unsafeFreezeIOUArray(const IOUArray<I, E>& m) {
  return unsafeFreezeSTUArray(m.stArray());
}

// Generic freezing and thawing see the record inside.
namespace detail {
template <class I, class E>
struct UnboxedMutable<IOUArray<I, E>> : std::true_type {
  using Frozen = UArray<I, E>;
  static const STUArray<RealWorld, I, E>& record(const IOUArray<I, E>& m) noexcept { return m.stArray(); }
  static IOUArray<I, E> wrap(STUArray<RealWorld, I, E> m) noexcept { return IOUArray<I, E>(std::move(m)); }
};
}  // namespace detail

}  // namespace gridlo
