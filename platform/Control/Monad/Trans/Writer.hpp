#pragma once
// The writer transformer `WriterT<W, M, A>`: an inner computation of the pair (result,
// output), outputs combined with W's monoid in the order of the steps. `WriterT` is the
// lazy form and `strict::WriterT` the strict one; evaluation here is eager, so the two give
// the same results and differ only where the lazy form would have deferred a failure of
// a pair never looked at. `Writer<W, A>` is the transformer over `Identity`.
//
// A computation is built from a function giving the inner computation
// (`WriterT<W, M, A>{[] { … }}`) and run by `runWriterT(m)` (or `m.runWriterT()`, `m()`).
// Inside, the output so far is threaded through the steps and each step appends its own
// (Internal.hpp): a chain of n `tell`s costs time linear in the output, whatever the
// association of the binds; by the monoid's associativity the output is the same as
// combining each step's output with the rest's.
#include <functional>
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

namespace detail {
template <class W, class M, class A, bool Strict>
struct WriterTImpl {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  // From the output so far to the base computation (run once) of the result and the
  // output so far with this computation's output appended.
  SharedFunction<Apply<Base, std::pair<A, W>>(W)> runBase;

  WriterTImpl() = default;
  template <class F>
  WriterTImpl(FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, WriterTImpl> && std::is_invocable_r_v<Apply<M, std::pair<A, W>>, const std::decay_t<F>&>)
  WriterTImpl(F&& f)
      : runBase([f = std::decay_t<F>(std::forward<F>(f))](W acc) {
          return Inner::map(
              [acc = std::move(acc)](std::pair<A, W> p) mutable {
                appendOutput(acc, std::move(p.second));
                return std::pair<A, W>(std::move(p.first), std::move(acc));
              },
              Inner::template fromUser<std::pair<A, W>>(f()));
        }) {}

  Apply<M, std::pair<A, W>> runWriterT() const { return Inner::boundary(runBase, Monoid<W>::mempty()); }
  auto operator()() const { return runWriterT(); }
};
}  // namespace detail
template <class W, class M, class A>
using WriterT = detail::WriterTImpl<W, M, A, false>;
namespace strict {
template <class W, class M, class A>
using WriterT = detail::WriterTImpl<W, M, A, true>;
}
template <class W, class M, bool Strict = false>
struct WriterTTag {
  template <class A>
  using apply = detail::WriterTImpl<W, M, A, Strict>;
  using inner = M;
  using Shape = detail::Threaded<M, W>;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = true;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const apply<A>& m) {
    return apply<A>([f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runWriterT()); });
  }
};
template <class W, class M, class A, bool St>
struct TagOf<detail::WriterTImpl<W, M, A, St>> {
  using type = WriterTTag<W, M, St>;
  using elem = A;
};
template <class W, class M, bool St>
inline constexpr bool defersBind<WriterTTag<W, M, St>> = true;
template <class W, class A>
using Writer = WriterT<W, IdentityTag, A>;

template <class W, class M, class A, bool St>
auto runWriterT(const detail::WriterTImpl<W, M, A, St>& m) {
  return m.runWriterT();
}
template <class W, class M, class A, bool St>
auto execWriterT(const detail::WriterTImpl<W, M, A, St>& m) {
  return Functor<M>::fmap([](std::pair<A, W> p) { return std::move(p.second); }, m.runWriterT());
}
template <class W, class A, bool St>
std::pair<A, W> runWriter(const detail::WriterTImpl<W, IdentityTag, A, St>& m) {
  return m.runWriterT().runIdentity;
}
template <class W, class A, bool St>
W execWriter(const detail::WriterTImpl<W, IdentityTag, A, St>& m) {
  return std::move(m.runWriterT().runIdentity.second);
}

template <class W, class M, bool St>
struct Functor<WriterTTag<W, M, St>> : FunctorBase<WriterTTag<W, M, St>, Functor<WriterTTag<W, M, St>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const detail::WriterTImpl<W, M, A, St>& m) {
    using B = ResultOf<Fn&, A>;
    using Th = typename WriterTTag<W, M, St>::Shape;
    return detail::WriterTImpl<W, M, B, St>(detail::fromBase, Th::template map<A, B>(std::decay_t<Fn>(std::forward<Fn>(f)), m.runBase));
  }
};
template <class W, class M, bool St>
struct Monad<WriterTTag<W, M, St>> : MonadBase<WriterTTag<W, M, St>, Monad<WriterTTag<W, M, St>>> {
  template <class A, class K>
  static auto bind(const detail::WriterTImpl<W, M, A, St>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using Th = typename WriterTTag<W, M, St>::Shape;
    return TB(detail::fromBase, Th::template bind<A>(m.runBase, std::decay_t<K>(std::forward<K>(k))));
  }
};
template <class W, class M, bool St>
struct Applicative<WriterTTag<W, M, St>> : ApplicativeBase<WriterTTag<W, M, St>, Applicative<WriterTTag<W, M, St>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using Th = typename WriterTTag<W, M, St>::Shape;
    return detail::WriterTImpl<W, M, T, St>(detail::fromBase, Th::pure(T(std::forward<A>(a))));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const detail::WriterTImpl<W, M, A, St>& ma, const detail::WriterTImpl<W, M, B, St>& mb) {
    using C = ResultOf<Fn&, A, B>;
    using Th = typename WriterTTag<W, M, St>::Shape;
    return detail::WriterTImpl<W, M, C, St>(detail::fromBase,
                                            Th::template liftA2<A, B, C>(std::decay_t<Fn>(std::forward<Fn>(f)), ma.runBase, mb.runBase));
  }
};
template <class W, class M, bool St>
struct MonadTrans<WriterTTag<W, M, St>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    using Th = typename WriterTTag<W, M, St>::Shape;
    return detail::WriterTImpl<W, M, A, St>(detail::fromBase, Th::template lift<A>(detail::reusable(std::forward<MA>(ma))));
  }
};
template <class W, class M, bool St>
struct MonadWriter<WriterTTag<W, M, St>> {
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::WriterTImpl<W, M, A, St>;
  using Th = typename WriterTTag<W, M, St>::Shape;
  static auto tell(W w) { return T<Unit>(detail::fromBase, Th::template tell<detail::Whole>(std::move(w))); }
  template <class A>
  static auto writer(std::pair<A, W> p) {
    return T<A>(detail::fromBase, Th::template writer<detail::Whole>(std::move(p)));
  }
  // The result paired with the output the computation produced.
  template <class A>
  static auto listen(const T<A>& m) {
    return T<std::pair<A, W>>(detail::fromBase, Th::template withOwnOutput<detail::Whole, A, std::pair<A, W>>(
                                                    detail::Heard{},
                                                    m.runBase));
  }
  // The computation yields a result and a function applied to its output.
  template <class A, class Fn>
  static auto pass(const T<std::pair<A, Fn>>& m) {
    return T<A>(detail::fromBase, Th::template withOwnOutput<detail::Whole, std::pair<A, Fn>, A>(
                                      detail::Passed{},
                                      m.runBase));
  }
};

}  // namespace platform
