#pragma once
// The state transformer `StateT<S, M, A>`: from a state to an inner computation of the
// pair (result, new state). `StateT` is the lazy form and `strict::StateT` the strict one;
// evaluation here is eager, so the two give the same results and differ only where the
// lazy form would have deferred a failure of a pair never looked at. `State<S, A>` is the
// transformer over `Identity`.
//
// A computation is built from a function of the state giving the inner computation
// (`StateT<S, M, A>{[](S s) { … }}`) and run by `runStateT(m, s)` (or `m.runStateT(s)`,
// `m(s)`), which gives the inner computation; it may run any number of times. Over any
// run-loop base (IO, ST, and `Program`, on which State runs) a chain of binds of any
// length and association runs in constant stack and linear time, and the state is moved
// from step to step, never copied (see Internal.hpp).
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

namespace detail {
template <class S, class M, class A, bool Strict>
struct StateTImpl {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  // From the state to the base computation (run once) of the result and the new state.
  SharedFunction<Apply<Base, std::pair<A, S>>(S)> runBase;

  StateTImpl() = default;
  template <class F>
  StateTImpl(FromBase, F&& f) : runBase(std::forward<F>(f)) {
    if constexpr (isAtOnce<std::decay_t<F>>) remember(*runBase.template target<std::decay_t<F>>());
  }
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, StateTImpl> &&
             std::is_invocable_r_v<Apply<M, std::pair<A, S>>, const std::decay_t<F>&, S>)
  StateTImpl(F&& f) : StateTImpl(fromBase, fromUser(std::decay_t<F>(std::forward<F>(f)))) {}

  Apply<M, std::pair<A, S>> runStateT(S s) const { return Inner::boundary(runBase, std::move(s)); }
  auto operator()(S s) const { return runStateT(std::move(s)); }

  // A computation of the state alone (made by pure, get, put, state, modify, gets, or by the
  // caller's function over Identity) gives its pair at once: the loops over the state run
  // such a step in place (Internal.hpp, ThreadedLoopNode).
  bool immediate() const noexcept { return immediate_ != nullptr && static_cast<bool>(runBase); }
  std::pair<A, S> runImmediate(S s) const { return immediate_(immediateFn_, std::move(s)); }

 private:
  template <class F>
  static auto fromUser(F f) {
    if constexpr (Inner::overIdentity) {
      return atOnce<M>([f = std::move(f)](S s) {
        Identity<std::pair<A, S>> r = f(std::move(s));
        return std::move(r.runIdentity);
      });
    } else {
      return [f = std::move(f)](S s) { return Inner::template fromUser<std::pair<A, S>>(f(std::move(s))); };
    }
  }
  template <class G>
  void remember(const AtOnce<M, G>& held) noexcept {
    immediateFn_ = &held.fn;
    immediate_ = [](const void* g, S s) -> std::pair<A, S> { return (*static_cast<const G*>(g))(std::move(s)); };
  }
  // The function held by runBase's AtOnce, set with runBase at construction (shared by the
  // copies, so alive as long as runBase is).
  std::pair<A, S> (*immediate_)(const void*, S) = nullptr;
  const void* immediateFn_ = nullptr;
};
}  // namespace detail
template <class S, class M, class A>
using StateT = detail::StateTImpl<S, M, A, false>;
namespace strict {
template <class S, class M, class A>
using StateT = detail::StateTImpl<S, M, A, true>;
}
template <class S, class M, bool Strict = false>
struct StateTTag {
  template <class A>
  using apply = detail::StateTImpl<S, M, A, Strict>;
  using inner = M;
  using Shape = detail::Threaded<M, S>;
  static constexpr bool ownsState = true, ownsReader = false, ownsWriter = false;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const apply<A>& m) {
    return apply<A>([f = std::decay_t<Fn>(std::forward<Fn>(f)), m](S s) { return f(m.runStateT(std::move(s))); });
  }
};
template <class S, class M, class A, bool Strict>
struct TagOf<detail::StateTImpl<S, M, A, Strict>> {
  using type = StateTTag<S, M, Strict>;
  using elem = A;
};
template <class S, class M, bool St>
inline constexpr bool defersBind<StateTTag<S, M, St>> = true;
template <class S, class A>
using State = StateT<S, IdentityTag, A>;

template <class S, class M, class A, bool St>
auto runStateT(const detail::StateTImpl<S, M, A, St>& m, S s) {
  return m.runStateT(std::move(s));
}
template <class S, class M, class A, bool St>
auto evalStateT(const detail::StateTImpl<S, M, A, St>& m, S s) {
  return Functor<M>::fmap([](std::pair<A, S> p) { return std::move(p.first); }, m.runStateT(std::move(s)));
}
template <class S, class M, class A, bool St>
auto execStateT(const detail::StateTImpl<S, M, A, St>& m, S s) {
  return Functor<M>::fmap([](std::pair<A, S> p) { return std::move(p.second); }, m.runStateT(std::move(s)));
}
template <class S, class A, bool St>
std::pair<A, S> runState(const detail::StateTImpl<S, IdentityTag, A, St>& m, S s) {
  return m.runStateT(std::move(s)).runIdentity;
}
template <class S, class A, bool St>
A evalState(const detail::StateTImpl<S, IdentityTag, A, St>& m, S s) {
  return std::move(m.runStateT(std::move(s)).runIdentity.first);
}
template <class S, class A, bool St>
S execState(const detail::StateTImpl<S, IdentityTag, A, St>& m, S s) {
  return std::move(m.runStateT(std::move(s)).runIdentity.second);
}

template <class S, class M, bool St>
struct Functor<StateTTag<S, M, St>> : FunctorBase<StateTTag<S, M, St>, Functor<StateTTag<S, M, St>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const detail::StateTImpl<S, M, A, St>& m) {
    using B = ResultOf<Fn&, A>;
    using Th = typename StateTTag<S, M, St>::Shape;
    return detail::StateTImpl<S, M, B, St>(detail::fromBase, Th::template map<A, B>(std::decay_t<Fn>(std::forward<Fn>(f)), m.runBase));
  }
};
template <class S, class M, bool St>
struct Monad<StateTTag<S, M, St>> : MonadBase<StateTTag<S, M, St>, Monad<StateTTag<S, M, St>>> {
  template <class A, class K>
  static auto bind(const detail::StateTImpl<S, M, A, St>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using Th = typename StateTTag<S, M, St>::Shape;
    return TB(detail::fromBase, Th::template bind<A>(m.runBase, std::decay_t<K>(std::forward<K>(k))));
  }
};
template <class S, class M, bool St>
struct Applicative<StateTTag<S, M, St>> : ApplicativeBase<StateTTag<S, M, St>, Applicative<StateTTag<S, M, St>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using Th = typename StateTTag<S, M, St>::Shape;
    return detail::StateTImpl<S, M, T, St>(detail::fromBase, Th::pure(T(std::forward<A>(a))));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const detail::StateTImpl<S, M, A, St>& ma, const detail::StateTImpl<S, M, B, St>& mb) {
    using C = ResultOf<Fn&, A, B>;
    using Th = typename StateTTag<S, M, St>::Shape;
    return detail::StateTImpl<S, M, C, St>(detail::fromBase,
                                           Th::template liftA2<A, B, C>(std::decay_t<Fn>(std::forward<Fn>(f)), ma.runBase, mb.runBase));
  }
};
template <class S, class M, bool St>
struct MonadTrans<StateTTag<S, M, St>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    using Th = typename StateTTag<S, M, St>::Shape;
    return detail::StateTImpl<S, M, A, St>(detail::fromBase, Th::template lift<A>(detail::reusable(std::forward<MA>(ma))));
  }
};
template <class S, class M, bool St>
struct MonadState<StateTTag<S, M, St>> {
  static constexpr bool isInstance = true;
  using T = StateTTag<S, M, St>;
  using Th = typename T::Shape;
  static auto get() { return typename T::template apply<S>(detail::fromBase, Th::template get<detail::Whole, S>()); }
  static auto put(S next) {
    return typename T::template apply<Unit>(detail::fromBase, Th::template put<detail::Whole>(std::move(next)));
  }
  template <class Fn>
  static auto state(Fn&& f) {
    using A = typename ResultOf<Fn&, S>::first_type;
    return typename T::template apply<A>(detail::fromBase,
                                         Th::template state<detail::Whole, A>(std::decay_t<Fn>(std::forward<Fn>(f))));
  }
};

}  // namespace platform
