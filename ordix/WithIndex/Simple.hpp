/*
 * Specialises the index-aware classes for small containers, each specialisation passing itself,
 * its tag and its index type to a base class. Folds are mostly shared: Identity and pairs supply
 * just indexOf and only, from which OneElementFoldable builds the folds, while containers without
 * elements inherit folds that hand back mempty or the starting value. Result types come from
 * ResultOf applied to the function's type, so even a function that is not run decides the element
 * type of the result. Mapping and traversing build a new container and leave the argument as it
 * was.
 */
#pragma once
// Index-aware instances of the containers of at most one element and of functions:
//
//   optional values (`MaybeTag`) and `Identity`: index `Unit`;
//   `Proxy`, `Const` and `Constant`: index `Void`, no element, the caller's function never
//     called; mapping and traversing keep the held value;
//   pairs (`PairTag<K>`): the first component is the index of the second, never changed;
//   functions (`FunctionTag<R>`): the argument is the index; `FunctorWithIndex` only, the
//     mapped function x -> f(x, g(x)).
#include <functional>
#include <optional>
#include <utility>

#include <ordix/WithIndex/Classes.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Functor/Constant.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/Proxy.hpp>

namespace ordix {

namespace detail {
// The folds of a container without elements: mempty or the initial value.
template <class F, class Self>
struct NoElementsFoldable : FoldableWithIndexBase<F, Void, Self> {
  // The function is unnamed because only its type matters: ResultOf works out what it would return
  // for a Void index, and the Monoid of that type supplies the result. Fn must therefore still
  // accept a Void and an element, or this does not compile.
  template <class Fn, class TA>
  static auto ifoldMap(Fn&&, const TA&) {
    return platform::Monoid<platform::ResultOf<Fn&, const Void&, const platform::elemOf<TA>&>>::mempty();
  }
  template <class Fn, class TA>
  static auto ifoldMapPrime(Fn&& f, const TA& t) {
    // f goes on as an lvalue, which leaves the computed result type the same, since ifoldMap looks
    // at Fn& in either case.
    return ifoldMap(f, t);
  }
  template <class Fn, class B, class TA>
  static B ifoldr(Fn&&, B z, const TA&) {
    // z is a by-value parameter, so returning it moves it out and B need not be copyable here.
    return z;
  }
  template <class Fn, class B, class TA>
  static B ifoldl(Fn&&, B z, const TA&) {
    return z;
  }
  template <class Fn, class B, class TA>
  static B ifoldrPrime(Fn&&, B z, const TA&) {
    return z;
  }
  template <class Fn, class B, class TA>
  static B ifoldlPrime(Fn&&, B z, const TA&) {
    return z;
  }
  template <class TA, class V>
  static void iwalk(const TA&, V&&) {}
};
// The folds of a container of exactly one element, reached through `only(t)` with its
// index through `indexOf(t)`.
template <class F, class I, class Self>
struct OneElementFoldable : FoldableWithIndexBase<F, I, Self> {
  // With one element there is nothing to combine, so the result of f is returned as it is and
  // mempty is not asked for. The container must outlive the call only, since auto returns a value
  // and not a reference into it.
  template <class Fn, class TA>
  static auto ifoldMap(Fn&& f, const TA& t) {
    return f(Self::indexOf(t), Self::only(t));
  }
  template <class Fn, class TA>
  static auto ifoldMapPrime(Fn&& f, const TA& t) {
    using M = platform::ResultOf<Fn&, const I&, const platform::elemOf<TA>&>;
    // This is a left accumulation from mempty cut down to its single step. By the identity law of
    // a monoid it equals what ifoldMap returns, though here M needs both a Semigroup and a Monoid.
    return platform::Semigroup<M>::sappend(platform::Monoid<M>::mempty(), f(Self::indexOf(t), Self::only(t)));
  }
  template <class Fn, class B, class TA>
  static B ifoldr(Fn&& f, B z, const TA& t) {
    // z is used exactly once, so it can be moved into the step. A right step takes index, element,
    // accumulator, whereas the left step further down takes index, accumulator, element.
    return f(Self::indexOf(t), Self::only(t), std::move(z));
  }
  template <class Fn, class B, class TA>
  static B ifoldrPrime(Fn&& f, B z, const TA& t) {
    return f(Self::indexOf(t), Self::only(t), std::move(z));
  }
  template <class Fn, class B, class TA>
  static B ifoldl(Fn&& f, B z, const TA& t) {
    // Here the accumulator comes before the element. If both have the same type, swapping them
    // would still compile: for a step that subtracts, z = 10 and element 3 would give -7 in place
    // of 7.
    return f(Self::indexOf(t), std::move(z), Self::only(t));
  }
  template <class Fn, class B, class TA>
  static B ifoldlPrime(Fn&& f, B z, const TA& t) {
    return f(Self::indexOf(t), std::move(z), Self::only(t));
  }
  template <class TA, class V>
  static void iwalk(const TA& t, V&& visit) {
    // What visit returns is dropped, because no second element exists for which a request to stop
    // could matter.
    visit(Self::indexOf(t), Self::only(t));
  }
};
}  // namespace detail

// ---- Optional values -------------------------------------------------------------------

template <>
struct FunctorWithIndex<platform::MaybeTag> : FunctorWithIndexBase<platform::MaybeTag, Unit, FunctorWithIndex<platform::MaybeTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::optional<A>& m) {
    using B = platform::ResultOf<Fn&, const Unit&, const A&>;
    // Both returns must name std::optional<B> exactly, as a deduced return type cannot differ
    // between them. Writing out B also matters when f itself returns an optional: an empty result
    // from f becomes a present outer value holding an empty inner one, distinct from the empty
    // value returned here.
    if (!m) return std::optional<B>();
    return std::optional<B>(f(Unit{}, *m));
  }
};
template <>
struct FoldableWithIndex<platform::MaybeTag>
    : FoldableWithIndexBase<platform::MaybeTag, Unit, FoldableWithIndex<platform::MaybeTag>> {
  template <class Fn, class A>
  static auto ifoldMap(Fn&& f, const std::optional<A>& m) {
    using M = platform::ResultOf<Fn&, const Unit&, const A&>;
    // The conversion to M gives both arms of the conditional the same type. The Monoid is used
    // only for the empty case, so a present value is not combined with mempty.
    return m ? M(f(Unit{}, *m)) : platform::Monoid<M>::mempty();
  }
  template <class Fn, class A>
  static auto ifoldMapPrime(Fn&& f, const std::optional<A>& m) {
    using M = platform::ResultOf<Fn&, const Unit&, const A&>;
    // A present value is appended to mempty once, the one step of a strict left accumulation.
    return m ? platform::Semigroup<M>::sappend(platform::Monoid<M>::mempty(), f(Unit{}, *m)) : platform::Monoid<M>::mempty();
  }
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const std::optional<A>& m) {
    // On an empty optional z is an operand of the conditional and not a plain returned variable,
    // so it is copied. B must be copyable for this fold.
    return m ? B(f(Unit{}, *m, std::move(z))) : z;
  }
  template <class Fn, class B, class A>
  static B ifoldrPrime(Fn&& f, B z, const std::optional<A>& m) {
    // With at most one step there is no chain of pending steps to avoid, so the strict fold can be
    // the plain one.
    return ifoldr(f, std::move(z), m);
  }
  template <class Fn, class B, class A>
  static B ifoldl(Fn&& f, B z, const std::optional<A>& m) {
    return m ? B(f(Unit{}, std::move(z), *m)) : z;
  }
  template <class Fn, class B, class A>
  static B ifoldlPrime(Fn&& f, B z, const std::optional<A>& m) {
    return ifoldl(f, std::move(z), m);
  }
  template <class A, class V>
  static void iwalk(const std::optional<A>& m, V&& visit) {
    // The returned flag is ignored, as the walk is over after one visit anyway.
    if (m) visit(Unit{}, *m);
  }
};
template <>
struct TraversableWithIndex<platform::MaybeTag>
    : TraversableWithIndexBase<platform::MaybeTag, Unit, TraversableWithIndex<platform::MaybeTag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const std::optional<A>& m) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Unit&, const A&>>;
    // An empty optional needs no effect, so the result is pure. With G as the optional applicative
    // this gives a present result that holds an empty optional, which callers can tell apart from
    // the empty result produced when f fails on a present value.
    if (!m) return platform::Applicative<G>::pure(std::optional<B>());
    // f runs first and yields its value inside G; fmap then wraps that value in an optional
    // without adding an effect.
    return platform::Functor<G>::fmap([](auto&& b) { return std::optional<B>(std::forward<decltype(b)>(b)); },
                                      f(Unit{}, *m));
  }
};

// ---- Identity --------------------------------------------------------------------------

template <>
struct FunctorWithIndex<platform::IdentityTag>
    : FunctorWithIndexBase<platform::IdentityTag, Unit, FunctorWithIndex<platform::IdentityTag>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const platform::Identity<A>& a) {
    return platform::Identity<platform::ResultOf<Fn&, const Unit&, const A&>>{f(Unit{}, a.runIdentity)};
  }
};
template <>
struct FoldableWithIndex<platform::IdentityTag>
    : detail::OneElementFoldable<platform::IdentityTag, Unit, FoldableWithIndex<platform::IdentityTag>> {
  // Returned by value, unlike the pair version: there is no stored index to refer to. The
  // temporary lives until the end of the call expression in OneElementFoldable, which is long
  // enough for the step.
  template <class A>
  static Unit indexOf(const platform::Identity<A>&) {
    return Unit{};
  }
  // The reference points into a, so it is valid only while a lives. The folds use it within one
  // call and do not store it.
  template <class A>
  static const A& only(const platform::Identity<A>& a) {
    return a.runIdentity;
  }
};
template <>
struct TraversableWithIndex<platform::IdentityTag>
    : TraversableWithIndexBase<platform::IdentityTag, Unit, TraversableWithIndex<platform::IdentityTag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const platform::Identity<A>& a) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Unit&, const A&>>;
    return platform::Functor<G>::fmap([](auto&& b) { return platform::Identity<B>{std::forward<decltype(b)>(b)}; },
                                      f(Unit{}, a.runIdentity));
  }
};

// ---- Pairs: the first component indexes the second -------------------------------------

template <class K>
struct FunctorWithIndex<platform::PairTag<K>>
    : FunctorWithIndexBase<platform::PairTag<K>, K, FunctorWithIndex<platform::PairTag<K>>> {
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::pair<K, A>& p) {
    // The key is copied into the new pair, and f sees the original by const reference, so f cannot
    // alter the index that is kept.
    return std::pair<K, platform::ResultOf<Fn&, const K&, const A&>>(p.first, f(p.first, p.second));
  }
};
template <class K>
struct FoldableWithIndex<platform::PairTag<K>>
    : detail::OneElementFoldable<platform::PairTag<K>, K, FoldableWithIndex<platform::PairTag<K>>> {
  template <class A>
  static const K& indexOf(const std::pair<K, A>& p) {
    return p.first;
  }
  template <class A>
  static const A& only(const std::pair<K, A>& p) {
    return p.second;
  }
};
template <class K>
struct TraversableWithIndex<platform::PairTag<K>>
    : TraversableWithIndexBase<platform::PairTag<K>, K, TraversableWithIndex<platform::PairTag<K>>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const std::pair<K, A>& p) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const K&, const A&>>;
    // The key is captured by copy because G may hold on to the mapped function and run it after p
    // is gone. A reference to p.first would dangle for such a G.
    return platform::Functor<G>::fmap(
        [k = p.first](auto&& b) { return std::pair<K, B>(k, std::forward<decltype(b)>(b)); }, f(p.first, p.second));
  }
};

// ---- Functions: the argument indexes the result ----------------------------------------

template <class R>
struct FunctorWithIndex<platform::FunctionTag<R>>
    : FunctorWithIndexBase<platform::FunctionTag<R>, R, FunctorWithIndex<platform::FunctionTag<R>>> {
  // Nothing is computed at this point; g and f run each time the returned function is called. If g
  // holds no target, mapping still succeeds and std::bad_function_call is raised at the later
  // call.
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::function<A(R)>& g) {
    using B = platform::ResultOf<Fn&, const R&, const A&>;
    // The closure owns f and g: decay_t drops any reference, so an lvalue f is copied and an
    // rvalue moved in. std::function requires its target to be copyable, hence f must be too.
    return std::function<B(R)>([f = std::decay_t<Fn>(std::forward<Fn>(f)), g](R x) {
      // g runs once and its result is named so that f receives an lvalue. With g doubling its
      // argument and f adding its two, a call with 3 gives y = 6 and returns 9.
      A y = g(x);
      return f(x, y);
    });
  }
};

// ---- Containers without elements -------------------------------------------------------

template <>
struct FunctorWithIndex<platform::ProxyTag> : FunctorWithIndexBase<platform::ProxyTag, Void, FunctorWithIndex<platform::ProxyTag>> {
  template <class Fn, class A>
  static auto imap(Fn&&, const platform::Proxy<A>&) {
    // Only the element type changes, to whatever f would return, so an empty pair of braces is the
    // whole result.
    return platform::Proxy<platform::ResultOf<Fn&, const Void&, const A&>>{};
  }
};
template <>
struct FoldableWithIndex<platform::ProxyTag> : detail::NoElementsFoldable<platform::ProxyTag, FoldableWithIndex<platform::ProxyTag>> {};
template <>
struct TraversableWithIndex<platform::ProxyTag>
    : TraversableWithIndexBase<platform::ProxyTag, Void, TraversableWithIndex<platform::ProxyTag>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&&, const platform::Proxy<A>&) {
    // No element means no effect, so pure is enough. The element type is taken from inside the G
    // value that f would return.
    return platform::Applicative<G>::pure(platform::Proxy<platform::elemOf<platform::ResultOf<Fn&, const Void&, const A&>>>{});
  }
};

template <class M>
struct FunctorWithIndex<platform::ConstTag<M>>
    : FunctorWithIndexBase<platform::ConstTag<M>, Void, FunctorWithIndex<platform::ConstTag<M>>> {
  template <class Fn, class A>
  static auto imap(Fn&&, const platform::Const<M, A>& c) {
    // getConst is copied across unchanged. A new object is needed because Const<M, A> and Const<M,
    // B> are unrelated types, even with equal contents.
    return platform::Const<M, platform::ResultOf<Fn&, const Void&, const A&>>{c.getConst};
  }
};
template <class M>
struct FoldableWithIndex<platform::ConstTag<M>>
    : detail::NoElementsFoldable<platform::ConstTag<M>, FoldableWithIndex<platform::ConstTag<M>>> {};
template <class M>
struct TraversableWithIndex<platform::ConstTag<M>>
    : TraversableWithIndexBase<platform::ConstTag<M>, Void, TraversableWithIndex<platform::ConstTag<M>>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&&, const platform::Const<M, A>& c) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Void&, const A&>>;
    // The held value is data and not an effect: it goes inside pure and is not merged into G.
    return platform::Applicative<G>::pure(platform::Const<M, B>{c.getConst});
  }
};

template <class M>
struct FunctorWithIndex<platform::ConstantTag<M>>
    : FunctorWithIndexBase<platform::ConstantTag<M>, Void, FunctorWithIndex<platform::ConstantTag<M>>> {
  template <class Fn, class A>
  static auto imap(Fn&&, const platform::Constant<M, A>& c) {
    return platform::Constant<M, platform::ResultOf<Fn&, const Void&, const A&>>{c.getConstant};
  }
};
template <class M>
struct FoldableWithIndex<platform::ConstantTag<M>>
    : detail::NoElementsFoldable<platform::ConstantTag<M>, FoldableWithIndex<platform::ConstantTag<M>>> {};
template <class M>
struct TraversableWithIndex<platform::ConstantTag<M>>
    : TraversableWithIndexBase<platform::ConstantTag<M>, Void, TraversableWithIndex<platform::ConstantTag<M>>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&&, const platform::Constant<M, A>& c) {
    using B = platform::elemOf<platform::ResultOf<Fn&, const Void&, const A&>>;
    return platform::Applicative<G>::pure(platform::Constant<M, B>{c.getConstant});
  }
};

namespace detail {
// Holds for these two tags because every fold above makes at most one step, on the same index and
// element that ifoldMap uses. An explicit specialisation must be declared before its first use in
// a translation unit, so it belongs in the header next to the instances.
template <>
inline constexpr bool foldsAgreeWithIfoldMap<platform::MaybeTag> = true;
template <>
inline constexpr bool foldsAgreeWithIfoldMap<platform::IdentityTag> = true;
}  // namespace detail

}  // namespace ordix
