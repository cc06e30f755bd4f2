#pragma once
// Composition helpers for wrappers that change only a value's type, not its data.
//
//   coerceAfter<W>(f)   (`#.`)   the function x -> W{f(x)}
//   coerceAfter2<W>(f)  (`#..`)  the function (x, y) -> W{f(x, y)}
//
// W is an aggregate with one member holding f's result; the returned function object is
// inlined at every call, so wrapping costs nothing beyond building W from the result.
#include <type_traits>
#include <utility>

namespace ordix {

template <class W, class Fn>
auto coerceAfter(Fn&& f) {
  return [f = std::decay_t<Fn>(std::forward<Fn>(f))](auto&& x) -> W { return W{f(std::forward<decltype(x)>(x))}; };
}
template <class W, class Fn>
auto coerceAfter2(Fn&& f) {
  return [f = std::decay_t<Fn>(std::forward<Fn>(f))](auto&& x, auto&& y) -> W {
    return W{f(std::forward<decltype(x)>(x), std::forward<decltype(y)>(y))};
  };
}

}  // namespace ordix
