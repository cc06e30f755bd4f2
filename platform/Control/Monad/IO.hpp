#pragma once
// `IO<A>`: an input/output action as a value — a move-only program of the run loop
// (RunLoop.hpp) that does its work each time it is run (`run()` or `io()`). Effects elsewhere in the
// suite are direct functions; IO values exist for code written once over any computation
// type. `IOTag` is its constructor: `pure` and `bind` build `IO<A>`, run when asked.
// `liftIO` (class `MonadIO`) lifts an action into any computation type stacked over IO.
// `fail` raises ErrorCall with the message; `mfix` is `fixIO`: the body's handle may be
// read only after the body has returned.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Callable.hpp>
#include <platform/Control/Monad/Program.hpp>
#include <platform/Control/Monad/RunLoop.hpp>

namespace platform {

template <class A>
class IO {
 public:
  using value_type = A;
  IO() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, IO> && !std::is_same_v<std::decay_t<F>, Program<A>> &&
             std::is_invocable_r_v<A, std::decay_t<F>&>)
  explicit IO(F&& f) : program_(Program<A>::delay(std::forward<F>(f))) {}
  explicit IO(Program<A> p) noexcept : program_(std::move(p)) {}
  A run() const { return program_.run(); }
  A operator()() const { return program_.run(); }
  // The action that builds make()'s action when it runs, and then runs it.
  template <class F>
  static IO defer(F&& make) {
    return IO(Program<A>::defer(std::forward<F>(make)));
  }

  const Program<A>& program() const& noexcept { return program_; }
  Program<A>&& program() && noexcept { return std::move(program_); }

 private:
  Program<A> program_;
};

// Wraps any nullary callable as an action.
template <class F>
auto makeIO(F&& f) {
  return IO<std::invoke_result_t<std::decay_t<F>&>>(std::forward<F>(f));
}

struct IOTag {
  template <class A>
  using apply = IO<A>;
};
template <class A>
struct TagOf<IO<A>> {
  using type = IOTag;
  using elem = A;
};

template <>
inline constexpr bool defersBind<IOTag> = true;
template <>
struct MonadLoop<IOTag> : detail::RunLoopOf<IO> {};

// Every combination below builds nodes of the run loop: running an action of any length of
// binds takes constant stack (see RunLoop.hpp).
template <>
struct Functor<IOTag> : FunctorBase<IOTag, Functor<IOTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, IO<A> io) {
    auto p = runloop::map(std::move(io).program(), std::forward<Fn>(f));
    return IO<typename decltype(p)::value_type>(std::move(p));
  }
};
template <>
struct Applicative<IOTag> : ApplicativeBase<IOTag, Applicative<IOTag>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return IO<T>(Program<T>::pure(std::forward<A>(a)));
  }
  // Runs the first action, then the second.
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, IO<A> a, IO<B> b) {
    auto p = runloop::lift2(std::forward<Fn>(f), std::move(a).program(), std::move(b).program());
    return IO<typename decltype(p)::value_type>(std::move(p));
  }
  template <class A, class B>
  static IO<B> thenR(IO<A> a, IO<B> b) {
    return IO<B>(runloop::then(std::move(a).program(), std::move(b).program()));
  }
};
template <>
struct Monad<IOTag> : MonadBase<IOTag, Monad<IOTag>> {
  template <class A, class K>
  static auto bind(IO<A> m, K&& k) {
    using IB = ResultOf<K&, A>;
    return IB(runloop::bind(std::move(m).program(), std::forward<K>(k)));
  }
  template <class A, class B>
  static IO<B> then(IO<A> m, IO<B> n) {
    return IO<B>(runloop::then(std::move(m).program(), std::move(n).program()));
  }
};
template <>
struct MonadFail<IOTag> {
  template <class A>
  static IO<A> fail(const String& message) {
    return IO<A>([message]() -> A { error(message); });
  }
};
template <>
struct MonadFix<IOTag> {
  // Each run makes a fresh handle; it is filled when the body's action has given its value.
  template <class A, class Fn>
  static IO<A> mfix(Fn&& f) {
    return IO<A>::defer([f = std::decay_t<Fn>(std::forward<Fn>(f))]() mutable {
      FixHandle<A> h;
      return runloop::map(runloop::programOf(f(h)), [h](A r) {
        h.set(r);
        return r;
      });
    });
  }
};

// ---- MonadIO ----
template <class M>
struct MonadIO {};
template <>
struct MonadIO<IOTag> {
  static constexpr bool isInstance = true;
  template <class A>
  static IO<A> liftIO(IO<A> io) {
    return io;
  }
};
template <class M, class A>
auto liftIO(IO<A> io) {
  return MonadIO<M>::liftIO(std::move(io));
}

}  // namespace platform
