#pragma once
// `IO<A>`: an input/output action as a value — a type-erased, move-only nullary callable
// that does its work each time it is run (`run()` or `io()`). Effects elsewhere in the
// suite are direct functions; IO values exist for code written once over any computation
// type. `IOTag` is its constructor: `pure` and `bind` build `IO<A>`, run when asked.
// `liftIO` (class `MonadIO`) lifts an action into any computation type stacked over IO.
// `fail` raises ErrorCall with the message; `mfix` is `fixIO`: the body's handle may be
// read only after the body has returned.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Callable.hpp>

namespace platform {

template <class A>
class IO {
 public:
  using value_type = A;
  IO() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, IO> && std::is_invocable_r_v<A, std::decay_t<F>&>)
  explicit IO(F&& f) : action_(std::forward<F>(f)) {}
  A run() const { return action_(); }
  A operator()() const { return action_(); }

 private:
  UniqueFunction<A()> action_;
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
struct Functor<IOTag> : FunctorBase<IOTag, Functor<IOTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, IO<A> io) {
    return makeIO([f = std::decay_t<Fn>(std::forward<Fn>(f)), io = std::move(io)]() mutable { return f(io.run()); });
  }
};
template <>
struct Applicative<IOTag> : ApplicativeBase<IOTag, Applicative<IOTag>> {
  template <class A>
  static auto pure(A&& a) {
    return makeIO([a = std::decay_t<A>(std::forward<A>(a))]() { return a; });
  }
  // Runs the first action, then the second.
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, IO<A> a, IO<B> b) {
    return makeIO([f = std::decay_t<Fn>(std::forward<Fn>(f)), a = std::move(a), b = std::move(b)]() mutable {
      A x = a.run();
      B y = b.run();
      return f(std::move(x), std::move(y));
    });
  }
};
template <>
struct Monad<IOTag> : MonadBase<IOTag, Monad<IOTag>> {
  template <class A, class K>
  static auto bind(IO<A> m, K&& k) {
    using IB = ResultOf<K&, A>;
    return IB([m = std::move(m), k = std::decay_t<K>(std::forward<K>(k))]() mutable { return k(m.run()).run(); });
  }
  template <class A, class B>
  static IO<B> then(IO<A> m, IO<B> n) {
    return IO<B>([m = std::move(m), n = std::move(n)]() {
      m.run();
      return n.run();
    });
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
  template <class A, class Fn>
  static IO<A> mfix(Fn&& f) {
    return IO<A>([f = std::decay_t<Fn>(std::forward<Fn>(f))]() mutable {
      FixHandle<A> h;
      A r = f(h).run();
      h.set(r);
      return r;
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
