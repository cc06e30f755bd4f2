#pragma once
// The optional transformer `MaybeT<M, A>`: an inner computation of an optional result; an
// absent result stops the computation. `Alternative`: the first present result.
#include <optional>
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>

namespace platform {

template <class M, class A>
struct MaybeT {
  SharedFunction<Apply<M, std::optional<A>>()> runMaybeT;
  auto operator()() const { return runMaybeT(); }
};
template <class M>
struct MaybeTTag {
  template <class A>
  using apply = MaybeT<M, A>;
  using inner = M;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = false;
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const MaybeT<M, A>& m) {
    return MaybeT<M, A>{[f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runMaybeT()); }};
  }
};
template <class M, class A>
struct TagOf<MaybeT<M, A>> {
  using type = MaybeTTag<M>;
  using elem = A;
};
template <class M, class A>
auto runMaybeT(const MaybeT<M, A>& m) {
  return m.runMaybeT();
}

template <class M>
struct Functor<MaybeTTag<M>> : FunctorBase<MaybeTTag<M>, Functor<MaybeTTag<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const MaybeT<M, A>& m) {
    using B = ResultOf<Fn&, A>;
    return MaybeT<M, B>{[f = detail::shareCallable(std::forward<Fn>(f)), m]() {
      return Functor<M>::fmap([f](std::optional<A> r) { return Functor<MaybeTag>::fmap(f, std::move(r)); }, m.runMaybeT());
    }};
  }
};
template <class M>
struct Monad<MaybeTTag<M>> : MonadBase<MaybeTTag<M>, Monad<MaybeTTag<M>>> {
  template <class A, class K>
  static auto bind(const MaybeT<M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using B = elemOf<TB>;
    return TB{[m, k = detail::shareCallable(std::forward<K>(k))]() {
      return Monad<M>::bind(m.runMaybeT(), [k](std::optional<A> r) {
        if (!r) return Applicative<M>::pure(std::optional<B>());
        return k(std::move(*r)).runMaybeT();
      });
    }};
  }
};
template <class M>
struct Applicative<MaybeTTag<M>> : ApplicativeBase<MaybeTTag<M>, Applicative<MaybeTTag<M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return MaybeT<M, T>{[a = T(std::forward<A>(a))]() { return Applicative<M>::pure(std::optional<T>(a)); }};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const MaybeT<M, A>& ma, const MaybeT<M, B>& mb) {
    using Tag = MaybeTTag<M>;
    return Monad<Tag>::bind(ma, [f = detail::shareCallable(std::forward<Fn>(f)), mb](A a) {
      return Functor<Tag>::fmap([f, a](B b) { return f(a, std::move(b)); }, mb);
    });
  }
};
template <class M>
struct Alternative<MaybeTTag<M>> : AlternativeBase<MaybeTTag<M>, Alternative<MaybeTTag<M>>> {
  template <class A>
  static MaybeT<M, A> empty() {
    return {[]() { return Applicative<M>::pure(std::optional<A>()); }};
  }
  // The second runs only when the first gives nothing.
  template <class A>
  static MaybeT<M, A> alt(const MaybeT<M, A>& a, const MaybeT<M, A>& b) {
    return {[a, b]() {
      return Monad<M>::bind(a.runMaybeT(), [b](std::optional<A> r) {
        if (r) return Applicative<M>::pure(std::move(r));
        return b.runMaybeT();
      });
    }};
  }
};
template <class M>
struct MonadFail<MaybeTTag<M>> {
  template <class A>
  static MaybeT<M, A> fail(const String&) {
    return Alternative<MaybeTTag<M>>::template empty<A>();
  }
};
template <class M>
struct MonadTrans<MaybeTTag<M>> {
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    return MaybeT<M, A>{[mk = detail::reusable(std::forward<MA>(ma))]() {
      return Functor<M>::fmap([](A a) { return std::optional<A>(std::move(a)); }, mk());
    }};
  }
};

}  // namespace platform
