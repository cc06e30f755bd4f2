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
#include <utility>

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

}  // namespace platform
