#pragma once
// A counted loop and two left folds for any computation type M (a tag with the
// platform's `Monad` instance), built from M's `pure` and `bind`; the result is a
// computation of M that runs when M runs it.
//
// - `loopM_<M>(from, to, body)`: body(i) for i = from, ..., to in ascending order, each
//   sequenced after the previous one, results discarded; nothing runs when to < from.
//   The computation is built of one bind per step, like the platform's `foldM`, so each
//   step of a computation type that runs binds by calling nests one call deeper.
// - `foldM<M>(f, z, xs)`: f(z, x1), then f on that result and x2, ... left to right; an
//   empty list yields z through `pure`.
// - `foldMK<M>(f, z, xs, k)`: the same fold, then k on the final accumulator.
#include <memory>
#include <type_traits>
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Unit.hpp>

namespace levena {

template <class M, class Body>
auto loopM_(platform::Int from, platform::Int to, Body&& body) {
  using MU = decltype(platform::Applicative<M>::pure(platform::Unit{}));
  MU acc = platform::Applicative<M>::pure(platform::Unit{});
  auto step = std::make_shared<std::decay_t<Body>>(std::forward<Body>(body));
  for (platform::Int i = from; i <= to; ++i) {
    acc = platform::Monad<M>::bind(std::move(acc), [step, i](auto&&) -> MU {
      return platform::Monad<M>::bind((*step)(i), [](auto&&) { return platform::Applicative<M>::pure(platform::Unit{}); });
    });
    if (i == to) break;  // to may be the largest Int
  }
  return acc;
}

template <class M, class Fn, class B, class Xs>
auto foldM(Fn&& f, B z, const Xs& xs) {
  return platform::foldM<M>(std::forward<Fn>(f), std::move(z), xs);
}

template <class M, class Fn, class B, class Xs, class K>
auto foldMK(Fn&& f, B z, const Xs& xs, K&& k) {
  return platform::Monad<M>::bind(platform::foldM<M>(std::forward<Fn>(f), std::move(z), xs), std::forward<K>(k));
}

}  // namespace levena
