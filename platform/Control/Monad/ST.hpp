#pragma once
// Scoped state computations. `runST(f)` runs f with a fresh state token; f's lambda type
// gives the token's type, so references made in one run cannot be named by another run's
// code. The body either works directly on the token (`newSTRef(s, 0)`, then
// `readSTRef`/`writeSTRef`) and returns its value, or returns an `ST<S, A>` computation,
// which runST then runs. `ST<S, A>` is a move-only computation value with `pure` and `bind`
// (tag `STTag<S>`), for code written once over any computation type: a program of the run
// loop (RunLoop.hpp), so chains of binds of any length run in constant stack.
//
// `LazyST<S, A>` is the lazy state thread: its steps run when its result is demanded,
// which in this eager setting is when it is run; `strictToLazyST` and `lazyToStrictST`
// convert between the two, and `runLazyST` runs it with a fresh token.
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Callable.hpp>
#include <platform/Control/Monad/Program.hpp>
#include <platform/Control/Monad/RunLoop.hpp>

namespace platform {

// The state token of one run: its type marks the state thread, its serial the run.
template <class S>
struct STToken {
  using state = S;
  std::uint64_t serial;
};

namespace detail {
template <class F>
struct STStateOf {};
inline std::uint64_t nextSTSerial() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}
}  // namespace detail

template <class S, class A>
class ST {
 public:
  using value_type = A;
  ST() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ST> && !std::is_same_v<std::decay_t<F>, Program<A>> &&
             std::is_invocable_r_v<A, std::decay_t<F>&>)
  explicit ST(F&& f) : program_(Program<A>::delay(std::forward<F>(f))) {}
  explicit ST(Program<A> p) noexcept : program_(std::move(p)) {}
  A unsafeRun() const { return program_.run(); }
  template <class F>
  static ST defer(F&& make) {
    return ST(Program<A>::defer(std::forward<F>(make)));
  }
  const Program<A>& program() const& noexcept { return program_; }
  Program<A>&& program() && noexcept { return std::move(program_); }

 private:
  Program<A> program_;
};
template <class S>
struct STTag {
  template <class A>
  using apply = ST<S, A>;
};
template <class S, class A>
struct TagOf<ST<S, A>> {
  using type = STTag<S>;
  using elem = A;
};
template <class S, class F>
auto makeST(F&& f) {
  return ST<S, std::invoke_result_t<std::decay_t<F>&>>(std::forward<F>(f));
}

template <class S>
inline constexpr bool defersBind<STTag<S>> = true;
template <class S>
struct MonadLoop<STTag<S>> {
  template <class A>
  using W = ST<S, A>;
  static constexpr bool isInstance = true;
  template <class Step, class R, class... Fs>
  static ST<S, R> loop(Fs... fs) {
    return detail::RunLoopOf<W>::template loop<Step, R>(std::move(fs)...);
  }
};
template <class S>
struct Functor<STTag<S>> : FunctorBase<STTag<S>, Functor<STTag<S>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, ST<S, A> m) {
    auto p = runloop::map(std::move(m).program(), std::forward<Fn>(f));
    return ST<S, typename decltype(p)::value_type>(std::move(p));
  }
};
template <class S>
struct Applicative<STTag<S>> : ApplicativeBase<STTag<S>, Applicative<STTag<S>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return ST<S, T>(Program<T>::pure(std::forward<A>(a)));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, ST<S, A> a, ST<S, B> b) {
    auto p = runloop::lift2(std::forward<Fn>(f), std::move(a).program(), std::move(b).program());
    return ST<S, typename decltype(p)::value_type>(std::move(p));
  }
  template <class A, class B>
  static ST<S, B> thenR(ST<S, A> a, ST<S, B> b) {
    return ST<S, B>(runloop::then(std::move(a).program(), std::move(b).program()));
  }
};
template <class S>
struct Monad<STTag<S>> : MonadBase<STTag<S>, Monad<STTag<S>>> {
  template <class A, class K>
  static auto bind(ST<S, A> m, K&& k) {
    using R = ResultOf<K&, A>;
    return R(runloop::bind(std::move(m).program(), std::forward<K>(k)));
  }
  template <class A, class B>
  static ST<S, B> then(ST<S, A> m, ST<S, B> n) {
    return ST<S, B>(runloop::then(std::move(m).program(), std::move(n).program()));
  }
};

// A mutable reference of one state thread.
template <class S, class A>
class STRef {
 public:
  explicit STRef(A a) : cell_(std::make_shared<A>(std::move(a))) {}
  const A& read() const { return *cell_; }
  void write(A a) const { *cell_ = std::move(a); }
  friend bool operator==(const STRef& x, const STRef& y) { return x.cell_ == y.cell_; }

 private:
  std::shared_ptr<A> cell_;
};
template <class S, class A>
STRef<S, A> newSTRef(STToken<S>, A a) {
  return STRef<S, A>(std::move(a));
}
template <class S, class A>
A readSTRef(const STRef<S, A>& r) {
  return r.read();
}
template <class S, class A>
void writeSTRef(const STRef<S, A>& r, A a) {
  r.write(std::move(a));
}
template <class S, class A, class Fn>
void modifySTRef(const STRef<S, A>& r, Fn&& f) {
  r.write(f(r.read()));
}
// The same operations as computations of ST<S, ·>.
template <class S, class A>
ST<S, STRef<S, A>> newSTRefST(A a) {
  return ST<S, STRef<S, A>>([a = std::move(a)]() { return STRef<S, A>(a); });
}
template <class S, class A>
ST<S, A> readSTRefST(STRef<S, A> r) {
  return ST<S, A>([r]() { return r.read(); });
}

namespace detail {
template <class T>
struct IsST : std::false_type {};
template <class S, class A>
struct IsST<ST<S, A>> : std::true_type {};
}  // namespace detail

template <class F>
auto runST(F&& f) {
  using S = detail::STStateOf<std::decay_t<F>>;
  STToken<S> token{detail::nextSTSerial()};
  using R = std::invoke_result_t<F&, STToken<S>>;
  if constexpr (detail::IsST<std::decay_t<R>>::value) return f(token).unsafeRun();
  else return f(token);
}

// ---- The lazy state thread ----
template <class S, class A>
class LazyST {
 public:
  using value_type = A;
  LazyST() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, LazyST> && !std::is_same_v<std::decay_t<F>, Program<A>> &&
             std::is_invocable_r_v<A, std::decay_t<F>&>)
  explicit LazyST(F&& f) : program_(Program<A>::delay(std::forward<F>(f))) {}
  explicit LazyST(Program<A> p) noexcept : program_(std::move(p)) {}
  A unsafeRun() const { return program_.run(); }
  template <class F>
  static LazyST defer(F&& make) {
    return LazyST(Program<A>::defer(std::forward<F>(make)));
  }
  const Program<A>& program() const& noexcept { return program_; }
  Program<A>&& program() && noexcept { return std::move(program_); }

 private:
  Program<A> program_;
};
template <class S>
struct LazySTTag {
  template <class A>
  using apply = LazyST<S, A>;
};
template <class S, class A>
struct TagOf<LazyST<S, A>> {
  using type = LazySTTag<S>;
  using elem = A;
};
template <class S>
inline constexpr bool defersBind<LazySTTag<S>> = true;
template <class S>
struct MonadLoop<LazySTTag<S>> {
  template <class A>
  using W = LazyST<S, A>;
  static constexpr bool isInstance = true;
  template <class Step, class R, class... Fs>
  static LazyST<S, R> loop(Fs... fs) {
    return detail::RunLoopOf<W>::template loop<Step, R>(std::move(fs)...);
  }
};
template <class S>
struct Functor<LazySTTag<S>> : FunctorBase<LazySTTag<S>, Functor<LazySTTag<S>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, LazyST<S, A> m) {
    auto p = runloop::map(std::move(m).program(), std::forward<Fn>(f));
    return LazyST<S, typename decltype(p)::value_type>(std::move(p));
  }
};
template <class S>
struct Applicative<LazySTTag<S>> : ApplicativeBase<LazySTTag<S>, Applicative<LazySTTag<S>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return LazyST<S, T>(Program<T>::pure(std::forward<A>(a)));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, LazyST<S, A> a, LazyST<S, B> b) {
    auto p = runloop::lift2(std::forward<Fn>(f), std::move(a).program(), std::move(b).program());
    return LazyST<S, typename decltype(p)::value_type>(std::move(p));
  }
  template <class A, class B>
  static LazyST<S, B> thenR(LazyST<S, A> a, LazyST<S, B> b) {
    return LazyST<S, B>(runloop::then(std::move(a).program(), std::move(b).program()));
  }
};
template <class S>
struct Monad<LazySTTag<S>> : MonadBase<LazySTTag<S>, Monad<LazySTTag<S>>> {
  template <class A, class K>
  static auto bind(LazyST<S, A> m, K&& k) {
    using R = ResultOf<K&, A>;
    return R(runloop::bind(std::move(m).program(), std::forward<K>(k)));
  }
  template <class A, class B>
  static LazyST<S, B> then(LazyST<S, A> m, LazyST<S, B> n) {
    return LazyST<S, B>(runloop::then(std::move(m).program(), std::move(n).program()));
  }
};
template <class S, class A>
LazyST<S, A> strictToLazyST(ST<S, A> m) {
  return LazyST<S, A>(std::move(m).program());
}
template <class S, class A>
ST<S, A> lazyToStrictST(LazyST<S, A> m) {
  return ST<S, A>(std::move(m).program());
}
template <class F>
auto runLazyST(F&& f) {
  using S = detail::STStateOf<std::decay_t<F>>;
  return f(STToken<S>{detail::nextSTSerial()}).unsafeRun();
}

}  // namespace platform
