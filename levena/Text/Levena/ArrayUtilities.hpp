#pragma once
// Character arrays and unchecked element access for the dynamic programmes.
//
// - `stringToArray(s, str, len)` makes, in the state thread of token s, an unboxed mutable
//   array of characters with bounds (1, len) and max(len, 0) elements, all code point 0,
//   then stores the characters of str at indices 1, 2, ...; the copy stops at the end of
//   the string or at index len, whichever comes first, so a string longer than len never
//   writes past the array (its surplus characters are ignored). More than
//   2305843009213693951 elements stop with "Data.Array.Base.safe_scale: Overflow;
//   scale: 4, n: <count>" before anything is allocated.
// - `unsafeReadArray(a, i)` and `unsafeWriteArray(a, i, e)` read and write the element at
//   index i through the array's bounds, without testing i; the primed forms
//   (`unsafeReadArrayPrime`, `unsafeWriteArrayPrime`) read the bounds once and give a
//   reader or writer that computes only the offset on each call. They work for every
//   mutable array type of the array library.
#include <gridlo/Data/Array/Base.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/String.hpp>

namespace levena {

using platform::Char;
using platform::Int;
using platform::String;

// The character arrays of the programmes.
template <class S>
using CharArray = gridlo::STUArray<S, Int, Char>;

template <class S>
CharArray<S> stringToArray(platform::STToken<S>, const String& s, Int len) {
  using T = gridlo::MArray<CharArray<S>>;
  // newArray counts max(len, 0) elements, refuses counts whose byte size overflows with
  // the 4-byte overflow failure, and fills with code point 0.
  CharArray<S> a = T::newArray(gridlo::Bounds<Int>{1, len}, Char{0});
  const Int stored = len < static_cast<Int>(s.size()) ? len : static_cast<Int>(s.size());
  for (Int k = 0; k < stored; ++k) T::unsafeWrite(a, k, s[static_cast<std::size_t>(k)]);
  return a;
}

template <gridlo::MArrayType M>
auto unsafeReadArrayPrime(const M& a) {
  using T = gridlo::MArray<M>;
  using I = typename T::Index;
  const gridlo::Bounds<I> b = T::getBounds(a);
  return [a, b](const I& i) { return T::unsafeRead(a, platform::Ix<I>::unsafeIndex(b, i)); };
}
template <gridlo::MArrayType M>
auto unsafeReadArray(const M& a, const typename gridlo::MArray<M>::Index& i) {
  return unsafeReadArrayPrime(a)(i);
}

template <gridlo::MArrayType M>
auto unsafeWriteArrayPrime(const M& a) {
  using T = gridlo::MArray<M>;
  using I = typename T::Index;
  const gridlo::Bounds<I> b = T::getBounds(a);
  return [a, b](const I& i, const auto& e) { T::unsafeWrite(a, platform::Ix<I>::unsafeIndex(b, i), e); };
}
template <gridlo::MArrayType M, class E>
void unsafeWriteArray(const M& a, const typename gridlo::MArray<M>::Index& i, const E& e) {
  unsafeWriteArrayPrime(a)(i, e);
}

}  // namespace levena
