#pragma once
// `Program<A>` (RunLoop.hpp) as a computation type of its own (tag `ProgramTag`): the pure
// base under the transformers that stand over no input/output, so that State, Reader, Writer
// and RWS run their chains in the run loop. Also the loop of the combinators for every
// run-loop type (`detail::runLoopOf<W>`), which IO and ST use as their `MonadLoop`.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Control/Monad/RunLoop.hpp>

namespace platform {

struct ProgramTag {
  template <class A>
  using apply = Program<A>;
};
template <class A>
struct TagOf<Program<A>> {
  using type = ProgramTag;
  using elem = A;
};
template <>
inline constexpr bool defersBind<ProgramTag> = true;

template <>
struct Functor<ProgramTag> : FunctorBase<ProgramTag, Functor<ProgramTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, Program<A> m) {
    return runloop::map(std::move(m), std::forward<Fn>(f));
  }
};
template <>
struct Applicative<ProgramTag> : ApplicativeBase<ProgramTag, Applicative<ProgramTag>> {
  template <class A>
  static auto pure(A&& a) {
    return Program<std::decay_t<A>>::pure(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, Program<A> a, Program<B> b) {
    return runloop::lift2(std::forward<Fn>(f), std::move(a), std::move(b));
  }
  template <class A, class B>
  static Program<B> thenR(Program<A> a, Program<B> b) {
    return runloop::then(std::move(a), std::move(b));
  }
};
template <>
struct Monad<ProgramTag> : MonadBase<ProgramTag, Monad<ProgramTag>> {
  template <class A, class K>
  static auto bind(Program<A> m, K&& k) {
    return runloop::bind(std::move(m), std::forward<K>(k));
  }
  template <class A, class B>
  static Program<B> then(Program<A> m, Program<B> n) {
    return runloop::then(std::move(m), std::move(n));
  }
};

namespace detail {
// The combinators' loop as one node of the run loop, for a wrapper W<R> of Program<R>.
template <template <class> class W>
struct RunLoopOf {
  static constexpr bool isInstance = true;
  template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
  static W<R> loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    using Body = runloop::IndexLoop<Step, R, Start, StepF, More, Absorb, Finish>;
    return W<R>(Program<R>::template loop<Body>(
        Body{std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish)}));
  }
};
}  // namespace detail
template <>
struct MonadLoop<ProgramTag> : detail::RunLoopOf<Program> {};

}  // namespace platform
