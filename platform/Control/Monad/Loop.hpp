#pragma once
// Loops of the combinators (traverse_, mapM_, foldM, traverse, …) over any computation type.
//
// `defersBind<M>` holds for a computation type whose bind builds the continuation's
// computation only when the computation runs (the run-loop types IO, ST and Program, the
// transformers, the binary decoder and writer). Over such a type a combinator is one loop:
// `loopM<M, Step, R>(start, step, more, absorb, finish)` runs, at every run of the
// computation, `step(acc, i)` (a computation of a Step) for i = 0, 1, … while
// `more(acc, i)`, hands each value to `absorb(acc, i, value)`, and ends with the value
// `finish(acc)`; the accumulator is made by `start()` afresh at every run and is never
// copied from step to step. A type with a run loop of its own specialises `MonadLoop`; any
// other type that defers its binds gets the loop as a recursion through bind, which its
// deferred binds turn into a chain run step by step (constant stack over a stack-safe base).
//
// A type whose binds run at once (optional values, Either, vectors, Identity) keeps the
// plain left-to-right fold of the combinators: its chain is evaluated while it is built.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Unit.hpp>

namespace platform {

template <class M>
struct Monad;

template <class M>
inline constexpr bool defersBind = false;

template <class M>
struct MonadLoop {};

namespace detail {
template <class Start, class StepF, class More, class Absorb, class Finish>
struct LoopFns {
  Start start;
  StepF step;
  More more;
  Absorb absorb;
  Finish finish;
};
template <class Acc>
struct LoopState {
  Acc acc;
  std::size_t i;
};
template <class M, class Step, class R, class Fns, class State>
Apply<M, R> loopFrom(const std::shared_ptr<const Fns>& fns, const std::shared_ptr<State>& st) {
  if (!fns->more(std::as_const(st->acc), st->i)) return Applicative<M>::pure(fns->finish(std::move(st->acc)));
  auto m = fns->step(st->acc, st->i);
  return Monad<M>::bind(std::move(m), [fns, st](Step x) {
    fns->absorb(st->acc, st->i, std::move(x));
    ++st->i;
    return loopFrom<M, Step, R>(fns, st);
  });
}
}  // namespace detail

template <class M, class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
Apply<M, R> loopM(Start start, StepF step, More more, Absorb absorb, Finish finish) {
  if constexpr (requires { MonadLoop<M>::isInstance; }) {
    return MonadLoop<M>::template loop<Step, R>(std::move(start), std::move(step), std::move(more), std::move(absorb),
                                                std::move(finish));
  } else {
    static_assert(defersBind<M>, "loopM needs a computation type that defers its binds");
    using Fns = detail::LoopFns<Start, StepF, More, Absorb, Finish>;
    using State = detail::LoopState<std::invoke_result_t<const Start&>>;
    auto fns = std::make_shared<const Fns>(Fns{std::move(start), std::move(step), std::move(more), std::move(absorb),
                                               std::move(finish)});
    return Monad<M>::bind(Applicative<M>::pure(Unit{}), [fns](Unit) {
      auto st = std::make_shared<State>(State{fns->start(), 0});
      return detail::loopFrom<M, Step, R>(fns, st);
    });
  }
}

// ---- The forms of the loop the combinators use ----
// `at(i)` gives the computation of step i; a reference to a computation the caller's
// functions hold (a sequencing combinator's input) is run in place where the type allows.
namespace detail {
// A callable held by a loop and called as the caller's own: a mutable one keeps its state
// from call to call, although the loop's functions are called as const.
template <class F>
struct HeldCall {
  mutable F fn;
};
template <class At, class... Args>
using LoopStepValue = elemOf<std::invoke_result_t<const At&, Args...>>;
}  // namespace detail

// n steps, their values dropped; the loop's value is Unit.
template <class M, class At>
Apply<M, Unit> loopEachM(std::size_t n, At at) {
  using Step = detail::LoopStepValue<At, std::size_t>;
  return loopM<M, Step, Unit>([] { return Unit{}; },
                              [at = std::move(at)](Unit&, std::size_t i) -> decltype(auto) { return at(i); },
                              [n](const Unit&, std::size_t i) { return i < n; }, [](Unit&, std::size_t, auto&&) {},
                              [](Unit&&) { return Unit{}; });
}
// n steps, their values gathered in order; the loop's value is finish(the vector).
template <class M, class At, class Finish>
auto loopGatherM(std::size_t n, At at, Finish finish) {
  using Step = detail::LoopStepValue<At, std::size_t>;
  using R = std::invoke_result_t<const Finish&, std::vector<Step>&&>;
  return loopM<M, Step, R>(
      [n] {
        std::vector<Step> v;
        v.reserve(n);
        return v;
      },
      [at = std::move(at)](std::vector<Step>&, std::size_t i) -> decltype(auto) { return at(i); },
      [n](const std::vector<Step>&, std::size_t i) { return i < n; },
      [](std::vector<Step>& v, std::size_t, auto&& x) { v.push_back(std::forward<decltype(x)>(x)); },
      std::move(finish));
}
// n steps threading an accumulator: step i is at(acc, i), the accumulator moved in, and its
// value is the next accumulator; each run starts from a copy of z.
template <class M, class B, class At>
Apply<M, B> loopFoldM(std::size_t n, B z, At at) {
  static_assert(std::is_same_v<detail::LoopStepValue<At, B&&, std::size_t>, B>,
                "each step of a monadic fold gives the accumulator's type");
  return loopM<M, B, B>([z = std::move(z)] { return z; },
                        [at = std::move(at)](B& acc, std::size_t i) -> decltype(auto) { return at(std::move(acc), i); },
                        [n](const B&, std::size_t i) { return i < n; },
                        [](B& acc, std::size_t, auto&& b) { acc = std::forward<decltype(b)>(b); },
                        [](B&& acc) { return std::move(acc); });
}

}  // namespace platform
