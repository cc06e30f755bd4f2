/*
 * Carries a fixed environment, a changing state and a growing output through an inner computation.
 * A stored step takes the environment pointer and a pair of state and output so far, and gives its
 * result with the updated pair. The user's triple form appears at the edges: the constructor
 * converts from it and `runRWST` back to it, starting from an empty output. In between, the
 * `Threaded` shape links the steps. State operations address slot 0 of the pair and output
 * operations slot 1, while reader operations leave the pair as they received it.
 */
#pragma once
// The reader-writer-state transformer `RWST<R, W, S, M, A>`: from an environment and a
// state to an inner computation of the triple (result, new state, output). `RWST` is the
// lazy form and `strict::RWST` the strict one (eager evaluation gives both the same
// results; the lazy form would only have deferred failures of unexamined triples).
// `RWS<R, W, S, A>` is the transformer over `Identity`.
//
// A computation is built from a function of the environment and the state giving the inner
// computation of the triple (`RWST<…>{[](const R& r, S s) { … }}`) and run by
// `runRWST(m, r, s)` (or `m.runRWST(r, s)`, `m(r, s)`). Inside, the state and the output so
// far travel together from step to step, as StateT's state and WriterT's output do.
#include <tuple>
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

namespace detail {
// Strict changes nothing in the body; it makes the lazy and strict forms distinct types, each with
// its own tag.
template <class R, class W, class S, class M, class A, bool Strict>
struct RWSTImpl {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  using Env = EnvPtr<R>;
  // The state and the output so far.
  using SW = std::pair<S, W>;
  // The order inside SW matters: the class instances below reach the state as `Nth<0>` and the
  // output as `Nth<1>`, so swapping the members means changing those too.
  SharedFunction<Apply<Base, std::pair<A, SW>>(const Env&, SW)> runBase;

  RWSTImpl() = default;
  template <class F>
  RWSTImpl(FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  // An RWSTImpl can itself be called with an environment and a state, so the first test is needed
  // to leave copying to the copy constructor.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, RWSTImpl> &&
             std::is_invocable_r_v<Apply<M, std::tuple<A, S, W>>, const std::decay_t<F>&, const R&, S>)
  RWSTImpl(F&& f)
      : runBase([f = std::decay_t<F>(std::forward<F>(f))](const Env& e, SW sw) {
          // The user's function knows nothing of earlier output and returns just its own, so the
          // output so far is set aside in `acc` and joined afterwards. The state and the output
          // are moved from different members of sw, so the order in which the arguments are
          // evaluated does not matter.
          return Inner::map(
              [acc = std::move(sw.second)](std::tuple<A, S, W> t) mutable {
                // New output goes after the old, which matters for monoids such as strings: with
                // "ab" so far and a step returning (7, s, "c"), the stored form gives (7, (s,
                // "abc")).
                appendOutput(acc, std::move(std::get<2>(t)));
                return std::pair<A, SW>(std::move(std::get<0>(t)), SW(std::move(std::get<1>(t)), std::move(acc)));
              },
              Inner::template fromUser<std::tuple<A, S, W>>(f(*e, std::move(sw.first))));
        }) {}

  Apply<M, std::tuple<A, S, W>> runRWST(const R& r, S s) const {
    // The reshaping to a triple is done in the base form, before `boundary`, so that what crosses
    // into M already has the public type. `runBase` is captured by copy, so the wrapper does not
    // depend on this object staying alive. Starting from `mempty` makes the final output exactly
    // what this run wrote. For example, a computation that puts 4, tells "x" and returns 0 ends as
    // (0, (4, "x")) and leaves as (0, 4, "x").
    auto asTriple = [run = runBase](const Env& e, S s0) {
      return Inner::map(
          [](std::pair<A, SW> p) {
            return std::tuple<A, S, W>(std::move(p.first), std::move(p.second.first), std::move(p.second.second));
          },
          run(e, SW(std::move(s0), Monoid<W>::mempty())));
    };
    // The environment is copied once here into shared constant storage; steps then pass the
    // pointer along, and the caller's r need not outlive the call.
    return Inner::boundary(asTriple, Env(std::make_shared<const R>(r)), std::move(s));
  }
  auto operator()(const R& r, S s) const { return runRWST(r, std::move(s)); }
};
}  // namespace detail
template <class R, class W, class S, class M, class A>
using RWST = detail::RWSTImpl<R, W, S, M, A, false>;
namespace strict {
template <class R, class W, class S, class M, class A>
using RWST = detail::RWSTImpl<R, W, S, M, A, true>;
}
template <class R, class W, class S, class M, bool Strict = false>
struct RWSTTag {
  template <class A>
  using apply = detail::RWSTImpl<R, W, S, M, A, Strict>;
  using inner = M;
  using Shape = detail::Threaded<M, std::pair<S, W>, detail::EnvPtr<R>>;
  // All three effects belong to this layer, and the `MonadState`, `MonadReader` and `MonadWriter`
  // instances below serve them here.
  static constexpr bool ownsState = true, ownsReader = true, ownsWriter = true;
};
template <class R, class W, class S, class M, class A, bool St>
struct TagOf<detail::RWSTImpl<R, W, S, M, A, St>> {
  using type = RWSTTag<R, W, S, M, St>;
  using elem = A;
};
template <class R, class W, class S, class M, bool St>
inline constexpr bool defersBind<RWSTTag<R, W, S, M, St>> = true;
template <class R, class W, class S, class A>
using RWS = RWST<R, W, S, IdentityTag, A>;

template <class R, class W, class S, class M, class A, bool St>
auto runRWST(const detail::RWSTImpl<R, W, S, M, A, St>& m, const R& r, S s) {
  return m.runRWST(r, std::move(s));
}
// Over `Identity` there is no effect left to run, so the triple is taken straight out of the
// wrapper.
template <class R, class W, class S, class A, bool St>
std::tuple<A, S, W> runRWS(const detail::RWSTImpl<R, W, S, IdentityTag, A, St>& m, const R& r, S s) {
  return m.runRWST(r, std::move(s)).runIdentity;
}

template <class R, class W, class S, class M, bool St>
struct Functor<RWSTTag<R, W, S, M, St>> : FunctorBase<RWSTTag<R, W, S, M, St>, Functor<RWSTTag<R, W, S, M, St>>> {
  // f sees the result alone; it can neither read nor change the state or the output.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const detail::RWSTImpl<R, W, S, M, A, St>& m) {
    using B = ResultOf<Fn&, A>;
    using Th = typename RWSTTag<R, W, S, M, St>::Shape;
    return detail::RWSTImpl<R, W, S, M, B, St>(detail::fromBase, Th::template map<A, B>(std::decay_t<Fn>(std::forward<Fn>(f)), m.runBase));
  }
};
template <class R, class W, class S, class M, bool St>
struct Monad<RWSTTag<R, W, S, M, St>> : MonadBase<RWSTTag<R, W, S, M, St>, Monad<RWSTTag<R, W, S, M, St>>> {
  // k is given the result alone; the state and output travel in the pair. The type k returns
  // becomes the type of the whole chain, so it has to use the same R, W, S and M for the stored
  // function to fit.
  template <class A, class K>
  static auto bind(const detail::RWSTImpl<R, W, S, M, A, St>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using Th = typename RWSTTag<R, W, S, M, St>::Shape;
    return TB(detail::fromBase, Th::template bind<A>(m.runBase, std::decay_t<K>(std::forward<K>(k))));
  }
};
template <class R, class W, class S, class M, bool St>
struct Applicative<RWSTTag<R, W, S, M, St>> : ApplicativeBase<RWSTTag<R, W, S, M, St>, Applicative<RWSTTag<R, W, S, M, St>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using Th = typename RWSTTag<R, W, S, M, St>::Shape;
    return detail::RWSTImpl<R, W, S, M, T, St>(detail::fromBase, Th::pure(T(std::forward<A>(a))));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const detail::RWSTImpl<R, W, S, M, A, St>& ma, const detail::RWSTImpl<R, W, S, M, B, St>& mb) {
    using C = ResultOf<Fn&, A, B>;
    using Th = typename RWSTTag<R, W, S, M, St>::Shape;
    return detail::RWSTImpl<R, W, S, M, C, St>(
        detail::fromBase, Th::template liftA2<A, B, C>(std::decay_t<Fn>(std::forward<Fn>(f)), ma.runBase, mb.runBase));
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadTrans<RWSTTag<R, W, S, M, St>> {
  // The lifted computation takes no environment, state or output, so the shape has to carry the
  // pair around it.
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    using Th = typename RWSTTag<R, W, S, M, St>::Shape;
    return detail::RWSTImpl<R, W, S, M, A, St>(detail::fromBase, Th::template lift<A>(detail::reusable(std::forward<MA>(ma))));
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadState<RWSTTag<R, W, S, M, St>> {
  // `MonadRWS` tests this flag together with those of the reader and writer instances below; all
  // three have to hold.
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::RWSTImpl<R, W, S, M, A, St>;
  using Th = typename RWSTTag<R, W, S, M, St>::Shape;
  static auto get() { return T<S>(detail::fromBase, Th::template get<detail::Nth<0>, S>()); }
  static auto put(S next) { return T<Unit>(detail::fromBase, Th::template put<detail::Nth<0>>(std::move(next))); }
  // f returns a pair with the result first and the next state second; `first_type` supplies the
  // element type. For example, a counter returning (s, s + 1) from state 3 gives 3 and leaves 4.
  template <class Fn>
  static auto state(Fn&& f) {
    using A = typename ResultOf<Fn&, S>::first_type;
    return T<A>(detail::fromBase, Th::template state<detail::Nth<0>, A>(std::decay_t<Fn>(std::forward<Fn>(f))));
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadReader<RWSTTag<R, W, S, M, St>> {
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::RWSTImpl<R, W, S, M, A, St>;
  using Env = detail::EnvPtr<R>;
  using SW = std::pair<S, W>;
  using I = detail::Inner<M>;
  // The result is a copy of the environment, because the shared one is constant and may be in use
  // by other steps.
  static auto ask() {
    return T<R>(detail::fromBase, [](const Env& e, SW sw) { return I::pure(std::pair<R, SW>(*e, std::move(sw))); });
  }
  // f is applied when the computation runs, to the environment current at that point. The pair
  // goes through m as usual, so state changes and output made inside remain afterwards; the
  // environment alone is local.
  template <class Fn, class A>
  static auto local(Fn&& f, const T<A>& m) {
    return T<A>(detail::fromBase, [f = std::decay_t<Fn>(std::forward<Fn>(f)), run = m.runBase](const Env& e, SW sw) {
      // A new environment is allocated and e is left untouched, so later steps still see the old
      // one: with 10 outside and an f that adds 1, m reads 11 and the step after it reads 10.
      Env changed = std::make_shared<const R>(f(*e));
      return RWSTTag<R, W, S, M, St>::Shape::later(run, changed, std::move(sw));
    });
  }
  // f reads the shared environment by reference, so picking out one part avoids the full copy that
  // `ask` makes.
  template <class Fn>
  static auto reader(Fn&& f) {
    using A = ResultOf<Fn&, const R&>;
    return T<A>(detail::fromBase, [f = std::decay_t<Fn>(std::forward<Fn>(f))](const Env& e, SW sw) {
      return I::pure(std::pair<A, SW>(f(*e), std::move(sw)));
    });
  }
};
template <class R, class W, class S, class M, bool St>
struct MonadWriter<RWSTTag<R, W, S, M, St>> {
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::RWSTImpl<R, W, S, M, A, St>;
  using Th = typename RWSTTag<R, W, S, M, St>::Shape;
  static auto tell(W w) { return T<Unit>(detail::fromBase, Th::template tell<detail::Nth<1>>(std::move(w))); }
  template <class A>
  static auto writer(std::pair<A, W> p) {
    return T<A>(detail::fromBase, Th::template writer<detail::Nth<1>>(std::move(p)));
  }
  // m's own output is handed back beside its result and still counts as output. With "ab" so far
  // and an m that tells "c" and gives 7, the result is (7, "c") and the output "abc".
  template <class A>
  static auto listen(const T<A>& m) {
    return T<std::pair<A, W>>(detail::fromBase, Th::template withOwnOutput<detail::Nth<1>, A, std::pair<A, W>>(
                                                    detail::Heard{},
                                                    m.runBase));
  }
  // m gives a result together with a function on output, which is applied to what m itself wrote
  // and not to anything earlier. With "ab" so far and an m that tells "c" and returns (7, f), the
  // result is 7 and the output "ab" followed by f("c").
  template <class A, class Fn>
  static auto pass(const T<std::pair<A, Fn>>& m) {
    return T<A>(detail::fromBase, Th::template withOwnOutput<detail::Nth<1>, std::pair<A, Fn>, A>(
                                      detail::Passed{},
                                      m.runBase));
  }
};

}  // namespace platform
