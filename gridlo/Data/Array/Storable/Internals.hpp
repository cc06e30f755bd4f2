#pragma once
// Storable arrays: a mutable array whose elements lie in a block of foreign memory, each
// in its element type's storable form, element k at byte k * sizeOf<E>() from the
// pointer's address. The memory can be handed to C (`withStorableArray`), and existing
// foreign memory can be used as an array (`unsafeForeignPtrToStorableArray`).
//
// Allocation takes the plain range size (no negative-size test of its own: a negative byte
// count fails in the allocator) and refuses a byte count beyond the 64-bit range with the
// overflow failure before anything is allocated. `newArray_` leaves the block unset.
#include <gridlo/Data/Array/Base.hpp>
#include <platform/Foreign/ForeignPtr.hpp>
#include <platform/Foreign/Storable.hpp>

namespace gridlo {

template <class I, class E>
class StorableArray {
 public:
  using Index = I;
  using Elem = E;
  StorableArray(I lower, I upper, Int n, platform::ForeignPtr<E> fp)
      : l_(std::move(lower)), u_(std::move(upper)), n_(n), fp_(std::move(fp)) {}
  const I& lowerBound() const noexcept { return l_; }
  const I& upperBound() const noexcept { return u_; }
  Int count() const noexcept { return n_; }
  const platform::ForeignPtr<E>& foreignPtr() const noexcept { return fp_; }

 private:
  I l_, u_;
  Int n_;
  platform::ForeignPtr<E> fp_;
};

namespace detail {
// n elements of s bytes each, refused before allocation when the product overflows.
inline Int storableBytes(Int n, Int s) {
  Int bytes;
  if (__builtin_mul_overflow(n, s, &bytes)) scaleOverflow(s, n);
  return bytes;
}
}  // namespace detail

template <class I, platform::StorableType E>
struct MArray<StorableArray<I, E>> {
  using M = StorableArray<I, E>;
  using Index = I;
  using Elem = E;
  using Computation = platform::IOTag;
  static constexpr bool boxed = false;
  template <class J, class E2>
  using With = StorableArray<J, E2>;

  static Bounds<I> getBounds(const M& m) { return {m.lowerBound(), m.upperBound()}; }
  static Int getNumElements(const M& m) noexcept { return m.count(); }
  template <class X>
  static M newArray(const Bounds<I>& b, const X& x) {
    M m = unsafeNewArray_(b);
    const Int n = m.count();
    if (n >= 1) {
      const E v = detail::forceElem<E>(x);
      platform::withForeignPtr(m.foreignPtr(), [&](E* p) {
        for (Int k = 0; k < n; ++k) platform::Storable<E>::pokeElemOff(p, k, v);
      });
    }
    return m;
  }
  static M newArray_(const Bounds<I>& b) { return unsafeNewArray_(b); }
  static M unsafeNewArray_(const Bounds<I>& b) {
    const Int n = Ix<I>::rangeSize(b);
    const Int bytes = detail::storableBytes(n, platform::Storable<E>::sizeOf());
    return M(b.first, b.second, n, platform::mallocForeignPtrBytes<E>(bytes));
  }
  static E unsafeRead(const M& m, Int k) {
    return platform::withForeignPtr(m.foreignPtr(), [k](E* p) { return platform::Storable<E>::peekElemOff(p, k); });
  }
  template <class X>
  static void unsafeWrite(const M& m, Int k, const X& x) {
    const E v = detail::forceElem<E>(x);
    platform::withForeignPtr(m.foreignPtr(), [k, &v](E* p) { platform::Storable<E>::pokeElemOff(p, k, v); });
  }
};

// Runs action(address of element 0), keeping the memory alive until it has returned.
template <class I, class E, class F>
decltype(auto) withStorableArray(const StorableArray<I, E>& a, F&& action) {
  return platform::withForeignPtr(a.foreignPtr(), std::forward<F>(action));
}
// Marks a point up to which the array's memory stays alive.
template <class I, class E>
void touchStorableArray(const StorableArray<I, E>& a) noexcept {
  platform::touchForeignPtr(a.foreignPtr());
}
// Existing foreign memory as an array over the bounds; nothing is checked: the caller
// guarantees that the memory holds the range size's elements.
template <class E, class I>
StorableArray<I, E> unsafeForeignPtrToStorableArray(platform::ForeignPtr<E> fp, const Bounds<I>& b) {
  return StorableArray<I, E>(b.first, b.second, Ix<I>::rangeSize(b), std::move(fp));
}

}  // namespace gridlo
