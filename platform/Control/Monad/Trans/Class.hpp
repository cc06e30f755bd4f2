#pragma once
// The classes of the computation transformers.
//   MonadTrans:  `lift<T>(m)` — an inner computation as a computation of the transformer
//                T (the full transformer tag, e.g. `StateTTag<S, IOTag>`).
//   MonadState:  `get`, `put`, `state`; helpers `modify`, `gets`.
//   MonadReader: `ask`, `local`, `reader`; helper `asks`.
//   MonadWriter: `tell`, `writer`, `listen`, `pass`.
// Each is a trait over the computation type's tag; the free functions take the tag
// explicitly where nothing else names it (`get<M>()`).
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/Trans/Internal.hpp>
#include <platform/Data/Unit.hpp>

namespace platform {

namespace detail {
// A copyable stand-in for an inner computation that may be move-only (IO, ST): copies
// of it rerun the one shared computation (a run-loop program is run in place, in the
// run that reaches it).
template <class MA>
auto reusable(MA&& m) {
  using T = std::decay_t<MA>;
  if constexpr (std::is_copy_constructible_v<T>) {
    return [m = T(std::forward<MA>(m))]() { return m; };
  } else {
    auto p = std::make_shared<const T>(std::forward<MA>(m));
    if constexpr (runLoopBase<tagOf<T>>) {
      using A = elemOf<T>;
      return [p]() { return T(Program<A>(new SharedRunNode<T>(p))); };
    } else if constexpr (requires { p->run(); }) {
      return [p]() { return T([p]() { return p->run(); }); };
    } else {
      return [p]() { return T([p]() { return p->unsafeRun(); }); };
    }
  }
}
// A transformer tag names its inner computation type (`inner`) and rebuilds a computation
// around a changed inner one (`mapInner`, used to pass `local` through).
template <class T>
concept TransformerTag = requires { typename T::inner; };
}  // namespace detail

// The combinators' loop of a transformer whose base has a loop of its own: the base's loop,
// with what the transformer threads through its steps (a state, the output so far, a
// failure that stops it) in the loop's accumulator. `T::Shape` is the transformer's kind
// of base function (Internal.hpp).
template <class T>
  requires detail::TransformerTag<T> && requires {
    typename T::Shape;
    MonadLoop<detail::BaseOf<typename T::inner>>::isInstance;
  }
struct MonadLoop<T> {
  static constexpr bool isInstance = true;
  template <class Step, class R, class... Fs>
  static auto loop(Fs... fs) {
    return Apply<T, R>(detail::fromBase, T::Shape::template loop<Step, R>(std::move(fs)...));
  }
};

template <class T>
struct MonadTrans {};
template <class T, class MA>
auto lift(MA&& m) {
  return MonadTrans<T>::lift(std::forward<MA>(m));
}

template <class M>
struct MonadState {};
template <class M>
auto get() {
  return MonadState<M>::get();
}
template <class M, class S>
auto put(S&& s) {
  return MonadState<M>::put(std::forward<S>(s));
}
template <class M, class Fn>
auto state(Fn&& f) {
  return MonadState<M>::state(std::forward<Fn>(f));
}
template <class M, class Fn>
auto modify(Fn&& f) {
  return MonadState<M>::state([f = std::decay_t<Fn>(std::forward<Fn>(f))](auto s) {
    auto next = f(std::move(s));
    return std::pair(Unit{}, std::move(next));
  });
}
template <class M, class Fn>
auto gets(Fn&& f) {
  return MonadState<M>::state([f = std::decay_t<Fn>(std::forward<Fn>(f))](auto s) {
    auto r = f(s);
    return std::pair(std::move(r), std::move(s));
  });
}

template <class M>
struct MonadReader {};
template <class M>
auto ask() {
  return MonadReader<M>::ask();
}
template <class M, class Fn, class MA>
auto local(Fn&& f, MA&& m) {
  return MonadReader<M>::local(std::forward<Fn>(f), std::forward<MA>(m));
}
template <class M, class Fn>
auto reader(Fn&& f) {
  return MonadReader<M>::reader(std::forward<Fn>(f));
}
template <class M, class Fn>
auto asks(Fn&& f) {
  return MonadReader<M>::reader(std::forward<Fn>(f));
}

template <class M>
struct MonadWriter {};
template <class M, class W>
auto tell(W&& w) {
  return MonadWriter<M>::tell(std::forward<W>(w));
}
template <class M, class P>
auto writer(P&& p) {
  return MonadWriter<M>::writer(std::forward<P>(p));
}
template <class M, class MA>
auto listen(MA&& m) {
  return MonadWriter<M>::listen(std::forward<MA>(m));
}
template <class M, class MA>
auto pass(MA&& m) {
  return MonadWriter<M>::pass(std::forward<MA>(m));
}


// ---- Passing the capabilities through a transformer that does not own them ----
// A transformer's own capability is specialised with its type; every other transformer
// lifts the inner type's operations.
template <class T>
  requires detail::TransformerTag<T> && MonadState<typename T::inner>::isInstance && (!T::ownsState)
struct MonadState<T> {
  static constexpr bool isInstance = true;
  using M = typename T::inner;
  static auto get() { return MonadTrans<T>::lift(MonadState<M>::get()); }
  template <class S>
  static auto put(S&& s) {
    return MonadTrans<T>::lift(MonadState<M>::put(std::forward<S>(s)));
  }
  template <class Fn>
  static auto state(Fn&& f) {
    return MonadTrans<T>::lift(MonadState<M>::state(std::forward<Fn>(f)));
  }
};
template <class T>
  requires detail::TransformerTag<T> && MonadReader<typename T::inner>::isInstance && (!T::ownsReader)
struct MonadReader<T> {
  static constexpr bool isInstance = true;
  using M = typename T::inner;
  static auto ask() { return MonadTrans<T>::lift(MonadReader<M>::ask()); }
  template <class Fn>
  static auto reader(Fn&& f) {
    return MonadTrans<T>::lift(MonadReader<M>::reader(std::forward<Fn>(f)));
  }
  template <class Fn, class TA>
  static auto local(Fn&& f, const TA& m) {
    return T::mapInner([f = std::decay_t<Fn>(std::forward<Fn>(f))](auto inner) { return MonadReader<M>::local(f, std::move(inner)); }, m);
  }
};
template <class T>
  requires detail::TransformerTag<T> && MonadWriter<typename T::inner>::isInstance && (!T::ownsWriter)
struct MonadWriter<T> {
  static constexpr bool isInstance = true;
  using M = typename T::inner;
  template <class W>
  static auto tell(W&& w) {
    return MonadTrans<T>::lift(MonadWriter<M>::tell(std::forward<W>(w)));
  }
  template <class P>
  static auto writer(P&& p) {
    return MonadTrans<T>::lift(MonadWriter<M>::writer(std::forward<P>(p)));
  }
};
template <class T>
  requires detail::TransformerTag<T> && MonadIO<typename T::inner>::isInstance
struct MonadIO<T> {
  static constexpr bool isInstance = true;
  template <class A>
  static auto liftIO(IO<A> io) {
    return MonadTrans<T>::lift(MonadIO<typename T::inner>::liftIO(std::move(io)));
  }
};

}  // namespace platform
