#pragma once
// The writer transformer `WriterT<W, M, A>`: an inner computation of the pair (result,
// output), outputs combined with W's monoid in the order of the steps. `WriterT` is the
// lazy form and `strict::WriterT` the strict one; evaluation here is eager, so the two give
// the same results and differ only where the lazy form would have deferred a failure of
// a pair never looked at. `Writer<W, A>` is the transformer over `Identity`.
#include <functional>
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

namespace detail {
template <class W, class M, class A, bool Strict>
struct WriterTImpl {
  SharedFunction<Apply<M, std::pair<A, W>>()> runWriterT;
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
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = true;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const apply<A>& m) {
    return apply<A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runWriterT()); }};
  }
};
template <class W, class M, class A, bool St>
struct TagOf<detail::WriterTImpl<W, M, A, St>> {
  using type = WriterTTag<W, M, St>;
  using elem = A;
};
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
  return m.runWriterT().runIdentity.second;
}

template <class W, class M, bool St>
struct Functor<WriterTTag<W, M, St>> : FunctorBase<WriterTTag<W, M, St>, Functor<WriterTTag<W, M, St>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const detail::WriterTImpl<W, M, A, St>& m) {
    using B = ResultOf<Fn&, A>;
    return detail::WriterTImpl<W, M, B, St>{[f = detail::shareCallable(std::forward<Fn>(f)), m]() {
      return Functor<M>::fmap([f](std::pair<A, W> p) { return std::pair<B, W>(f(std::move(p.first)), std::move(p.second)); },
                              m.runWriterT());
    }};
  }
};
template <class W, class M, bool St>
struct Monad<WriterTTag<W, M, St>> : MonadBase<WriterTTag<W, M, St>, Monad<WriterTTag<W, M, St>>> {
  template <class A, class K>
  static auto bind(const detail::WriterTImpl<W, M, A, St>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using B = elemOf<TB>;
    return TB{[m, k = detail::shareCallable(std::forward<K>(k))]() {
      return Monad<M>::bind(m.runWriterT(), [k](std::pair<A, W> p) {
        return Functor<M>::fmap(
            [w1 = std::move(p.second)](std::pair<B, W> q) { return std::pair<B, W>(std::move(q.first), Semigroup<W>::sappend(w1, q.second)); },
            k(std::move(p.first)).runWriterT());
      });
    }};
  }
};
template <class W, class M, bool St>
struct Applicative<WriterTTag<W, M, St>> : ApplicativeBase<WriterTTag<W, M, St>, Applicative<WriterTTag<W, M, St>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return detail::WriterTImpl<W, M, T, St>{[a = T(std::forward<A>(a))]() { return Applicative<M>::pure(std::pair<T, W>(a, Monoid<W>::mempty())); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const detail::WriterTImpl<W, M, A, St>& ma, const detail::WriterTImpl<W, M, B, St>& mb) {
    using C = ResultOf<Fn&, A, B>;
    return detail::WriterTImpl<W, M, C, St>{[f = detail::shareCallable(std::forward<Fn>(f)), ma, mb]() {
      return Applicative<M>::liftA2(
          [f](std::pair<A, W> x, std::pair<B, W> y) {
            return std::pair<C, W>(f(std::move(x.first), std::move(y.first)), Semigroup<W>::sappend(x.second, y.second));
          },
          ma.runWriterT(), mb.runWriterT());
    }};
  }
};
template <class W, class M, bool St>
struct MonadTrans<WriterTTag<W, M, St>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    return detail::WriterTImpl<W, M, A, St>{[mk = detail::reusable(std::forward<MA>(ma))]() {
      return Functor<M>::fmap([](A a) { return std::pair<A, W>(std::move(a), Monoid<W>::mempty()); }, mk());
    }};
  }
};
template <class W, class M, bool St>
struct MonadWriter<WriterTTag<W, M, St>> {
  static constexpr bool isInstance = true;
  template <class A>
  using T = detail::WriterTImpl<W, M, A, St>;
  static auto tell(W w) {
    return T<Unit>{[w]() { return Applicative<M>::pure(std::pair<Unit, W>(Unit{}, w)); }};
  }
  template <class A>
  static auto writer(std::pair<A, W> p) {
    return T<A>{[p]() { return Applicative<M>::pure(p); }};
  }
  // The result paired with the output the computation produced.
  template <class A>
  static auto listen(const T<A>& m) {
    return T<std::pair<A, W>>{[m]() {
      return Functor<M>::fmap([](std::pair<A, W> p) { return std::pair<std::pair<A, W>, W>({p.first, p.second}, p.second); },
                              m.runWriterT());
    }};
  }
  // The computation yields a result and a function applied to its output.
  template <class A, class Fn>
  static auto pass(const T<std::pair<A, Fn>>& m) {
    return T<A>{[m]() {
      return Functor<M>::fmap([](std::pair<std::pair<A, Fn>, W> p) { return std::pair<A, W>(std::move(p.first.first), p.first.second(p.second)); },
                              m.runWriterT());
    }};
  }
};

}  // namespace platform
