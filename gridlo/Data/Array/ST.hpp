#pragma once
// Arrays of state-thread computations and the two runners that return a computation's
// array frozen in place, without a copy (the state thread has ended, so nothing can write
// the array again).
#include <gridlo/Data/Array/Base.hpp>

namespace gridlo {

// runSTArray([](auto s) { auto m = newArray<STArray, E>(s, bounds, x); ...; return m; })
template <class F>
auto runSTArray(F&& f) {
  return platform::runST([&](auto s) { return f(s).unsafeFreeze(); });
}
// runSTUArray([](auto s) { auto m = newArray<STUArray, E>(s, bounds, x); ...; return m; })
template <class F>
auto runSTUArray(F&& f) {
  return platform::runST([&](auto s) { return unsafeFreezeSTUArray(f(s)); });
}

}  // namespace gridlo
