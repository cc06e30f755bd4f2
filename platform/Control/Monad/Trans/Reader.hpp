#pragma once
// The reader transformer `ReaderT<R, M, A>`: from an environment to an inner computation.
// `Reader<R, A>` is the transformer over `Identity`.
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace platform {

template <class R, class M, class A>
struct ReaderT {
  SharedFunction<Apply<M, A>(const R&)> runReaderT;
  auto operator()(const R& r) const { return runReaderT(r); }
};
template <class R, class M>
struct ReaderTTag {
  template <class A>
  using apply = ReaderT<R, M, A>;
  using inner = M;
  static constexpr bool ownsState = false, ownsReader = true, ownsWriter = false;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const ReaderT<R, M, A>& m) {
    return ReaderT<R, M, A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m](const R& r) { return f(m.runReaderT(r)); }};
  }
};
template <class R, class M, class A>
struct TagOf<ReaderT<R, M, A>> {
  using type = ReaderTTag<R, M>;
  using elem = A;
};
template <class R, class A>
using Reader = ReaderT<R, IdentityTag, A>;
template <class R, class M, class A>
auto runReaderT(const ReaderT<R, M, A>& m, const R& r) {
  return m.runReaderT(r);
}
template <class R, class A>
A runReader(const Reader<R, A>& m, const R& r) {
  return m.runReaderT(r).runIdentity;
}

template <class R, class M>
struct Functor<ReaderTTag<R, M>> : FunctorBase<ReaderTTag<R, M>, Functor<ReaderTTag<R, M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ReaderT<R, M, A>& m) {
    using B = ResultOf<Fn&, A>;
    return ReaderT<R, M, B>{[f = detail::shareCallable(std::forward<Fn>(f)), m](const R& r) { return Functor<M>::fmap(f, m.runReaderT(r)); }};
  }
};
template <class R, class M>
struct Applicative<ReaderTTag<R, M>> : ApplicativeBase<ReaderTTag<R, M>, Applicative<ReaderTTag<R, M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return ReaderT<R, M, T>{[a = T(std::forward<A>(a))](const R&) { return Applicative<M>::pure(a); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const ReaderT<R, M, A>& ma, const ReaderT<R, M, B>& mb) {
    using C = ResultOf<Fn&, A, B>;
    return ReaderT<R, M, C>{[f = detail::shareCallable(std::forward<Fn>(f)), ma, mb](const R& r) {
      return Applicative<M>::liftA2(f, ma.runReaderT(r), mb.runReaderT(r));
    }};
  }
};
template <class R, class M>
struct Monad<ReaderTTag<R, M>> : MonadBase<ReaderTTag<R, M>, Monad<ReaderTTag<R, M>>> {
  template <class A, class K>
  static auto bind(const ReaderT<R, M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    return TB{[m, k = detail::shareCallable(std::forward<K>(k))](const R& r) {
      return Monad<M>::bind(m.runReaderT(r), [k, r](A a) { return k(std::move(a)).runReaderT(r); });
    }};
  }
};
template <class R, class M>
struct MonadTrans<ReaderTTag<R, M>> {
  template <class MA>
  static auto lift(MA&& ma) {
    return ReaderT<R, M, elemOf<MA>>{[mk = detail::reusable(std::forward<MA>(ma))](const R&) { return mk(); }};
  }
};
template <class R, class M>
struct MonadReader<ReaderTTag<R, M>> {
  static constexpr bool isInstance = true;
  static auto ask() {
    return ReaderT<R, M, R>{[](const R& r) { return Applicative<M>::pure(r); }};
  }
  template <class Fn, class A>
  static auto local(Fn&& f, const ReaderT<R, M, A>& m) {
    return ReaderT<R, M, A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m](const R& r) { return m.runReaderT(f(r)); }};
  }
  template <class Fn>
  static auto reader(Fn&& f) {
    using A = ResultOf<Fn&, const R&>;
    return ReaderT<R, M, A>{[f = std::decay_t<Fn>(std::forward<Fn>(f))](const R& r) { return Applicative<M>::pure(f(r)); }};
  }
};
template <class R, class M>
struct Alternative<ReaderTTag<R, M>> : AlternativeBase<ReaderTTag<R, M>, Alternative<ReaderTTag<R, M>>> {
  template <class A>
  static ReaderT<R, M, A> empty() {
    return {[](const R&) { return Alternative<M>::template empty<A>(); }};
  }
  template <class A>
  static ReaderT<R, M, A> alt(const ReaderT<R, M, A>& a, const ReaderT<R, M, A>& b) {
    return {[a, b](const R& r) { return Alternative<M>::alt(a.runReaderT(r), b.runReaderT(r)); }};
  }
};

}  // namespace platform
