#pragma once
// The selectors of complex numbers.
#include <platform/Data/Complex.hpp>

namespace strayinst {

template <class A>
const A& realPart(const platform::Complex<A>& z) {
  return z.realPart;
}
template <class A>
const A& imagPart(const platform::Complex<A>& z) {
  return z.imagPart;
}

}  // namespace strayinst
