#pragma once
// A counted loop and two left folds for any computation type M (a tag with the
// platform's `Monad` instance), built from M's `pure` and `bind`; the result is a
// computation of M that runs when M runs it.
//
// - `loopM_<M>(from, to, body)`: body(i) for i = from, ..., to in ascending order, each
//   sequenced after the previous one, results discarded; nothing runs when to < from.
//   Over a computation type whose binds wait for the run (`platform::defersBind`: IO, ST,
//   the transformers over them) it is the platform's loop: body(i) is called when the
//   step before it has run, and any number of steps runs in constant stack and memory.
//   Over any other type it is built of one bind per step, like the platform's `foldM`.
// - `foldM<M>(f, z, xs)`: f(z, x1), then f on that result and x2, ... left to right; an
//   empty list yields z through `pure`.
// - `foldMK<M>(f, z, xs, k)`: the same fold, then k on the final accumulator.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Unit.hpp>

namespace levena {

namespace detail {
// loopM_ over a type whose binds run at once: one bind per step.
template <class M, class MU, class Body>
MU loopBinds(platform::Int from, platform::Int to, Body&& body) {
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
}  // namespace detail

template <class M, class Body>
auto loopM_(platform::Int from, platform::Int to, Body&& body) {
  using MU = decltype(platform::Applicative<M>::pure(platform::Unit{}));
  if constexpr (platform::defersBind<M>) {
    // Steps 0 … to - from, counted without overflow: the last is to - from (as an unsigned
    // count), and a full range of Int never ends, as the bound loop does not.
    const std::uint64_t last = to < from ? 0 : static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
    const bool none = to < from;
    return platform::loopM<M, platform::elemOf<platform::ResultOf<Body&, platform::Int>>, platform::Unit>(
        [] { return platform::Unit{}; },
        [body = platform::detail::HeldCall<std::decay_t<Body>>{std::forward<Body>(body)}, from](
            platform::Unit&, std::size_t k) {
          return body.fn(static_cast<platform::Int>(static_cast<std::uint64_t>(from) + static_cast<std::uint64_t>(k)));
        },
        [none, last](const platform::Unit&, std::size_t k) { return !none && static_cast<std::uint64_t>(k) <= last; },
        [](platform::Unit&, std::size_t, auto&&) {}, [](platform::Unit&&) { return platform::Unit{}; });
  } else {
    return detail::loopBinds<M, MU>(from, to, std::forward<Body>(body));
  }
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
