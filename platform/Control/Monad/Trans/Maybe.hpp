/*
 * Lets a step of an inner computation end the rest early by making its result an optional. A
 * computation is held as a function, `runBase`, over the base form of M. The user's constructor
 * converts into that form with `fromUser`, and `runMaybeT` converts back to M with `boundary`.
 * Between those two edges the instances combine stored functions directly, through the `Abortable`
 * shape or through `Inner`, and mark their results with `fromBase` so that no conversion is
 * repeated. `MaybeOps` tells the shape how to test, unwrap and rebuild the optional.
 */
#pragma once
// The optional transformer `MaybeT<M, A>`: an inner computation of an optional result; an
// absent result stops the computation. `Alternative`: the first present result.
//
// A computation is built from a function giving the inner computation
// (`MaybeT<M, A>{[] { … }}`) and run by `runMaybeT(m)` (or `m.runMaybeT()`, `m()`); chains
// of binds run as Internal.hpp describes.
#include <optional>
#include <utility>

#include <platform/Control/Monad/Trans/Class.hpp>

namespace platform {

namespace detail {
// An optional value as the outcome of an abortable step: nothing stops.
struct MaybeOps {
  template <class A>
  using Of = std::optional<A>;
  template <class A>
  static bool ok(const std::optional<A>& r) {
    return r.has_value();
  }
  // Needs a present r: dereferencing an empty optional is undefined, so `ok` has to be asked
  // first. The value is moved out rather than copied.
  template <class A>
  static A value(std::optional<A>&& r) {
    return std::move(*r);
  }
  // Changes the element type of an absent result. The argument holds nothing worth keeping, so an
  // absent int simply becomes, say, an absent string.
  template <class B, class A>
  static std::optional<B> abort(std::optional<A>&&) {
    return std::nullopt;
  }
  // The result is present even when A is itself an optional and a is empty: the outer optional
  // then holds an empty inner one.
  template <class A>
  static std::optional<A> wrap(A a) {
    return std::optional<A>(std::move(a));
  }
};
}  // namespace detail

template <class M, class A>
struct MaybeT {
  using Inner = detail::Inner<M>;
  using Base = typename Inner::Base;
  SharedFunction<Apply<Base, std::optional<A>>()> runBase;

  MaybeT() = default;
  // For functions that already give the base form. The `FromBase` tag keeps them away from the
  // converting constructor below.
  template <class F>
  MaybeT(detail::FromBase, F&& f) : runBase(std::forward<F>(f)) {}
  // A MaybeT is itself callable with the right result, so without the first test this template
  // would take over the copying of a non-const MaybeT. The call is checked on a const F because
  // the stored lambda is not mutable; a function object that can be called only when non-const is
  // rejected.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, MaybeT> && std::is_invocable_r_v<Apply<M, std::optional<A>>, const std::decay_t<F>&>)
  MaybeT(F&& f) : runBase([f = std::decay_t<F>(std::forward<F>(f))]() { return Inner::template fromUser<std::optional<A>>(f()); }) {}

  Apply<M, std::optional<A>> runMaybeT() const { return Inner::boundary(runBase); }
  auto operator()() const { return runMaybeT(); }
};
template <class M>
struct MaybeTTag {
  template <class A>
  using apply = MaybeT<M, A>;
  using inner = M;
  using Shape = detail::Abortable<M, detail::MaybeOps>;
  static constexpr bool ownsState = false, ownsReader = false, ownsWriter = false;
  // f receives the whole inner computation, optional included, and has to return one of the same
  // element type. m is run afresh inside the new function, so f is applied on each run and not
  // when the computation is built.
  template <class Fn, class A>
  static auto mapInner(Fn&& f, const MaybeT<M, A>& m) {
    return MaybeT<M, A>([f = std::decay_t<Fn>(std::forward<Fn>(f)), m]() { return f(m.runMaybeT()); });
  }
};
template <class M, class A>
struct TagOf<MaybeT<M, A>> {
  using type = MaybeTTag<M>;
  using elem = A;
};
template <class M>
inline constexpr bool defersBind<MaybeTTag<M>> = true;
template <class M, class A>
auto runMaybeT(const MaybeT<M, A>& m) {
  return m.runMaybeT();
}

template <class M>
struct Functor<MaybeTTag<M>> : FunctorBase<MaybeTTag<M>, Functor<MaybeTTag<M>>> {
  // f is copied or moved into the new computation, which may outlive this call.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const MaybeT<M, A>& m) {
    using B = ResultOf<Fn&, A>;
    using Ab = typename MaybeTTag<M>::Shape;
    return MaybeT<M, B>(detail::fromBase, Ab::template map<A, B>(std::decay_t<Fn>(std::forward<Fn>(f)), m.runBase));
  }
};
template <class M>
struct Monad<MaybeTTag<M>> : MonadBase<MaybeTTag<M>, Monad<MaybeTTag<M>>> {
  // TB is the complete type k returns, so k has to return a MaybeT and not a plain value. With an
  // int in m and a k returning `MaybeT<M, String>`, `elemOf<TB>` is String, the type an early stop
  // has to be rebuilt in.
  template <class A, class K>
  static auto bind(const MaybeT<M, A>& m, K&& k) {
    using TB = ResultOf<K&, A>;
    using Ab = typename MaybeTTag<M>::Shape;
    return TB(detail::fromBase, Ab::template bind<A, elemOf<TB>>(m.runBase, std::decay_t<K>(std::forward<K>(k))));
  }
};
template <class M>
struct Applicative<MaybeTTag<M>> : ApplicativeBase<MaybeTTag<M>, Applicative<MaybeTTag<M>>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    using Ab = typename MaybeTTag<M>::Shape;
    return MaybeT<M, T>(detail::fromBase, Ab::pure(T(std::forward<A>(a))));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const MaybeT<M, A>& ma, const MaybeT<M, B>& mb) {
    using C = ResultOf<Fn&, A, B>;
    using Ab = typename MaybeTTag<M>::Shape;
    return MaybeT<M, C>(detail::fromBase, Ab::template liftA2<A, B, C>(std::decay_t<Fn>(std::forward<Fn>(f)), ma.runBase, mb.runBase));
  }
};
template <class M>
struct Alternative<MaybeTTag<M>> : AlternativeBase<MaybeTTag<M>, Alternative<MaybeTTag<M>>> {
  // The absence lives in the optional, so M needs no notion of failure: as far as M is concerned
  // this is an ordinary successful result.
  template <class A>
  static MaybeT<M, A> empty() {
    return MaybeT<M, A>(detail::fromBase, []() { return detail::Inner<M>::pure(std::optional<A>()); });
  }
  // The second runs only when the first gives nothing.
  template <class A>
  static MaybeT<M, A> alt(const MaybeT<M, A>& a, const MaybeT<M, A>& b) {
    using I = detail::Inner<M>;
    return MaybeT<M, A>(detail::fromBase, [ra = a.runBase, rb = b.runBase]() {
      // Both alternatives are sequenced in M, so what the first did there comes before the second
      // and is not undone here. If the first gives 3, `rb` is not called and 3 is the answer; if
      // it gives nothing, the answer is whatever `rb` gives, which may also be absent.
      return I::bind(I::defer(ra), [rb](std::optional<A> r) {
        if (r) return I::pure(std::move(r));
        return rb();
      });
    });
  }
};
template <class M>
struct MonadFail<MaybeTTag<M>> {
  // The message is dropped, since an absent optional has no room for it; `alt` can recover from
  // this as from `empty`.
  template <class A>
  static MaybeT<M, A> fail(const String&) {
    return Alternative<MaybeTTag<M>>::template empty<A>();
  }
};
template <class M>
struct MonadTrans<MaybeTTag<M>> {
  // The result type is read from the type of the inner computation. That computation goes through
  // `reusable` because the stored function may be called more than once.
  template <class MA>
  static auto lift(MA&& ma) {
    using A = elemOf<MA>;
    using Ab = typename MaybeTTag<M>::Shape;
    return MaybeT<M, A>(detail::fromBase, Ab::template lift<A>(detail::reusable(std::forward<MA>(ma))));
  }
};

}  // namespace platform
