/*
 * Routes a free `fmap` or `replace` call to the `Functor` specialisation chosen by `tagOf` of the
 * container's type. Instances inherit `FunctorBase`, which marks them as instances and builds
 * `replace` on their own `fmap`. Containers are rebuilt at once, whereas mapping a function only
 * makes a new node, so the callable runs when the result is applied.
 */
#pragma once
// The functor class over a type-constructor tag: `fmap` and `replace` (<$, defaulting to
// fmap of a constant function); an instance gives `fmap`. Instances here: vectors,
// optional values, pairs (over the second component), functions (composition) and ordered
// maps (over the values).
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Monad/FunctionRun.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/List/NonEmpty.hpp>

namespace platform {

// Left empty so that a tag without an instance has no `isInstance`, which makes `FunctorInstance`
// false instead of a hard error.
template <class F>
struct Functor {};

template <class F, class Self>
struct FunctorBase {
  static constexpr bool isInstance = true;
  template <class B, class FA>
  static auto replace(const B& b, FA&& fa) {
    // `b` is captured by copy because the function instance runs this lambda later, when the
    // caller's `b` may be gone.
    return Self::fmap([b](const auto&) { return b; }, std::forward<FA>(fa));
  }
};

template <class F>
concept FunctorInstance = Functor<F>::isInstance;

namespace detail {
// The element of a container reached through a forwarding reference, moved when the
// container is an rvalue.
template <class C, class E>
constexpr decltype(auto) fwdElem(E& e) noexcept {
  // C is an lvalue reference when the caller passed a named container; its element is then exposed
  // as const and stays intact.
  if constexpr (std::is_lvalue_reference_v<C>) return static_cast<const E&>(e);
  else return std::move(e);
}
}  // namespace detail

template <class Fn, class FA>
auto fmap(Fn&& f, FA&& fa) {
  return Functor<tagOf<FA>>::fmap(std::forward<Fn>(f), std::forward<FA>(fa));
}
// `b <$ fa`.
template <class B, class FA>
auto replace(const B& b, FA&& fa) {
  return Functor<tagOf<FA>>::replace(b, std::forward<FA>(fa));
}

template <>
struct Functor<VectorTag> : FunctorBase<VectorTag, Functor<VectorTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const std::vector<A>& xs) {
    std::vector<ResultOf<Fn&, const A&>> out;
    out.reserve(xs.size());
    for (const A& x : xs) out.push_back(f(x));
    return out;
  }
};
template <>
struct Functor<MaybeTag> : FunctorBase<MaybeTag, Functor<MaybeTag>> {
  template <class Fn, class MA>
  static auto fmap(Fn&& f, MA&& m) {
    using B = ResultOf<Fn&, decltype(detail::fwdElem<MA>(*m))>;
    // An empty optional returns before `f` is called; the `*m` above sits in `decltype` and is
    // never evaluated.
    if (!m) return std::optional<B>();
    return std::optional<B>(f(detail::fwdElem<MA>(*m)));
  }
};
template <class X>
struct Functor<PairTag<X>> : FunctorBase<PairTag<X>, Functor<PairTag<X>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const std::pair<X, A>& p) {
    return std::pair<X, ResultOf<Fn&, const A&>>(p.first, f(p.second));
  }
};
template <class R>
struct Functor<FunctionTag<R>> : FunctorBase<FunctionTag<R>, Functor<FunctionTag<R>>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const std::function<A(R)>& g) {
    using B = ResultOf<Fn&, A>;
    using F = std::decay_t<Fn>;
    // `nodeOf` reuses the node of an already composed `g`, so repeated maps form one graph that
    // the run loop walks in constant stack.
    return detail::fnrun::functionOf<B, R>(
        detail::fnrun::share(new detail::fnrun::Map<A, B, R, F>(detail::fnrun::nodeOf(g), F(std::forward<Fn>(f)))));
  }
};
template <class K>
struct Functor<MapTag<K>> : FunctorBase<MapTag<K>, Functor<MapTag<K>>> {
  template <class Fn, class V, class C>
  static auto fmap(Fn&& f, const std::map<K, V, C>& m) {
    std::map<K, ResultOf<Fn&, const V&>, C> out;
    // Keys arrive in ascending order, so the `end()` hint makes each insertion amortised constant
    // time.
    for (const auto& [k, v] : m) out.emplace_hint(out.end(), k, f(v));
    return out;
  }
};

template <class L>
struct Functor<EitherTag<L>> : FunctorBase<EitherTag<L>, Functor<EitherTag<L>>> {
  template <class Fn, class R>
  static auto fmap(Fn&& f, const Either<L, R>& e) {
    using B = ResultOf<Fn&, const R&>;
    // A Left skips `f` but is still rebuilt, since the result's Right type may differ.
    if (e.isLeft()) return Either<L, B>::left(e.leftValue());
    return Either<L, B>::right(f(e.rightValue()));
  }
};
template <>
struct Functor<NonEmptyTag> : FunctorBase<NonEmptyTag, Functor<NonEmptyTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const NonEmpty<A>& xs) {
    using B = ResultOf<Fn&, const A&>;
    // Mapping the head in its own statement fixes the call order; inside one argument list the
    // tail could be mapped first.
    B h = f(xs.head);
    return NonEmpty<B>(std::move(h), Functor<VectorTag>::fmap(f, xs.tail));
  }
};

}  // namespace platform
