/*
 * Maps, folds and traverses the two element positions of a value. A free function turns its
 * argument's type into a tag with `tagOf2` and forwards to the static slot of the class
 * specialised for that tag. The `…Base` classes supply the remaining slots by calling back through
 * `Self`, so an instance's own definition hides the default and is the one reached. The folding
 * instances here define `bifoldr` alone, and the other two folds arrive there through the
 * defaults.
 */
#pragma once
// Classes over two-parameter type constructors. A binary tag carries
// `template <class A, class B> using apply2 = …`; `TagOf2<T>` names the tag of a type and
// its two element types (`first`, `second`).
//   Bifunctor:    `bimap`, `first`, `second` (bimap from first and second or the other
//                 way round: an instance gives bimap, or first and second).
//   Bifoldable:   `bifoldMap`, `bifoldr`, `bifoldl` (an instance gives bifoldMap or bifoldr).
//   Bitraversable: `bitraverse` (the applicative deduced from the first function's result).
// Instances here: pairs, `Const` and `Arg`.
#include <utility>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Monoid.hpp>

namespace platform {

// `Const` and `Arg` already carry two type parameters, so the tag just names the template; the
// `TagOf2` specialisation below it leads back from a concrete type to the tag.
struct Const2Tag {
  template <class A, class B>
  using apply2 = Const<A, B>;
};
template <class A, class B>
struct TagOf2<Const<A, B>> {
  using type = Const2Tag;
  using first = A;
  using second = B;
};
struct Arg2Tag {
  template <class A, class B>
  using apply2 = Arg<A, B>;
};
template <class A, class B>
struct TagOf2<Arg<A, B>> {
  using type = Arg2Tag;
  using first = A;
  using second = B;
};

// Left empty on purpose: a tag without a specialisation has no `isInstance` and no slots, so using
// it fails at compile time.
template <class P>
struct Bifunctor {};
template <class P, class Self>
struct BifunctorBase {
  static constexpr bool isInstance = true;
  template <class F, class G, class T>
  static auto bimap(F&& f, G&& g, const T& t, detail::DefaultSlot = {}) {
    // The trailing `DefaultSlot` parameter exists only on the defaults. If `Self::first` accepts
    // one, the instance did not define its own `first`, and the two defaults would call each other
    // without end.
    static_assert(!requires { Self::first(f, t, detail::DefaultSlot{}); }, "a Bifunctor instance must define bimap or first and second");
    // `second` runs first and `first` works on its result, so `g` is applied before `f`.
    return Self::first(std::forward<F>(f), Self::second(std::forward<G>(g), t));
  }
  template <class F, class T>
  static auto first(F&& f, const T& t, detail::DefaultSlot = {}) {
    return Self::bimap(std::forward<F>(f), identity, t);
  }
  template <class G, class T>
  static auto second(G&& g, const T& t, detail::DefaultSlot = {}) {
    return Self::bimap(identity, std::forward<G>(g), t);
  }
};
template <class F, class G, class T>
auto bimap(F&& f, G&& g, const T& t) {
  return Bifunctor<tagOf2<T>>::bimap(std::forward<F>(f), std::forward<G>(g), t);
}
template <class F, class T>
auto first(F&& f, const T& t) {
  return Bifunctor<tagOf2<T>>::first(std::forward<F>(f), t);
}
template <class G, class T>
auto second(G&& g, const T& t) {
  return Bifunctor<tagOf2<T>>::second(std::forward<G>(g), t);
}

template <class P>
struct Bifoldable {};
template <class P, class Self>
struct BifoldableBase {
  static constexpr bool isInstance = true;
  template <class F, class G, class T>
  static auto bifoldMap(F&& f, G&& g, const T& t, detail::DefaultSlot = {}) {
    using M = ResultOf<F&, const typename TagOf2<T>::first&>;
    // Starts from `mempty` and puts each image on the left of the accumulator: a pair (a, b) gives
    // f(a) <> (g(b) <> mempty). `M` comes from `f`'s result, so `g` must give values of the same
    // monoid.
    return Self::bifoldr([&f](const auto& a, M acc) { return Semigroup<M>::sappend(f(a), acc); },
                         [&g](const auto& b, M acc) { return Semigroup<M>::sappend(g(b), acc); }, Monoid<M>::mempty(), t);
  }
  template <class F, class G, class C, class T>
  static C bifoldr(F&& f, G&& g, C z, const T& t, detail::DefaultSlot = {}) {
    static_assert(!requires { Self::bifoldMap(f, g, t, detail::DefaultSlot{}); }, "a Bifoldable instance must define bifoldMap or bifoldr");
    using E = Endo<C>;
    // Each element becomes a function from accumulator to accumulator; the monoid composes them
    // and the composite is applied to `z`. Elements are copied into the closures because these run
    // after `bifoldMap` has returned, while `f` and `g` outlive the whole expression and are held
    // by reference.
    return Self::bifoldMap([&f](const auto& a) { return E{[&f, a](C c) { return f(a, std::move(c)); }}; },
                           [&g](const auto& b) { return E{[&g, b](C c) { return g(b, std::move(c)); }}; }, t)(std::move(z));
  }
  template <class F, class G, class C, class T>
  static C bifoldl(F&& f, G&& g, C z, const T& t) {
    using E = Dual<Endo<C>>;
    // `Dual` reverses the composition, so the first element acts on `z` first. With subtraction
    // for both functions, z = 10 and the pair (3, 4), this gives (10 - 3) - 4 = 3.
    return Self::bifoldMap([&f](const auto& a) { return E{{[&f, a](C c) { return f(std::move(c), a); }}}; },
                           [&g](const auto& b) { return E{{[&g, b](C c) { return g(std::move(c), b); }}}; }, t)
        .getDual(std::move(z));
  }
};
template <class F, class G, class T>
auto bifoldMap(F&& f, G&& g, const T& t) {
  return Bifoldable<tagOf2<T>>::bifoldMap(std::forward<F>(f), std::forward<G>(g), t);
}
// `C` is deduced from `z` alone and fixes the result type, so what `f` and `g` return is converted
// to it: an int `z` truncates fractional results.
template <class F, class G, class C, class T>
C bifoldr(F&& f, G&& g, C z, const T& t) {
  return Bifoldable<tagOf2<T>>::bifoldr(std::forward<F>(f), std::forward<G>(g), std::move(z), t);
}
template <class F, class G, class C, class T>
C bifoldl(F&& f, G&& g, C z, const T& t) {
  return Bifoldable<tagOf2<T>>::bifoldl(std::forward<F>(f), std::forward<G>(g), std::move(z), t);
}

template <class P>
struct Bitraversable {};
// Passing `H` explicitly overrides the deduced applicative. The deduction uses just the type of
// `f`'s result, even when the value holds no first element.
template <class H = void, class F, class G, class T>
auto bitraverse(F&& f, G&& g, const T& t) {
  using Tag = std::conditional_t<std::is_void_v<H>, tagOf<ResultOf<F&, const typename TagOf2<T>::first&>>, H>;
  return Bitraversable<tagOf2<T>>::template bitraverse<Tag>(std::forward<F>(f), std::forward<G>(g), t);
}

// ---- Pairs ----
template <>
struct Bifunctor<Pair2Tag> : BifunctorBase<Pair2Tag, Bifunctor<Pair2Tag>> {
  template <class F, class G, class A, class B>
  static auto bimap(F&& f, G&& g, const std::pair<A, B>& p) {
    // Both calls are arguments of one constructor call, so the order in which `f` and `g` run is
    // unspecified.
    return std::pair<ResultOf<F&, const A&>, ResultOf<G&, const B&>>(f(p.first), g(p.second));
  }
};
template <>
struct Bifoldable<Pair2Tag> : BifoldableBase<Pair2Tag, Bifoldable<Pair2Tag>> {
  template <class F, class G, class C, class A, class B>
  static C bifoldr(F&& f, G&& g, C z, const std::pair<A, B>& p) {
    // A right fold works from the far end: `g` consumes `z`, then `f` receives that result, giving
    // f(a, g(b, z)).
    C r = g(p.second, std::move(z));
    return f(p.first, std::move(r));
  }
};
template <>
struct Bitraversable<Pair2Tag> {
  template <class H, class F, class G, class A, class B>
  static auto bitraverse(F&& f, G&& g, const std::pair<A, B>& p) {
    // Separate statements fix the call order, `f` before `g`. Both are called before anything is
    // combined, so `g` runs even if `l` represents a failure.
    auto l = f(p.first);
    auto r = g(p.second);
    return Applicative<H>::liftA2([](auto&& x, auto&& y) { return std::pair(std::forward<decltype(x)>(x), std::forward<decltype(y)>(y)); },
                                  std::move(l), std::move(r));
  }
};

// ---- Either ----
template <>
struct Bifunctor<Either2Tag> : BifunctorBase<Either2Tag, Bifunctor<Either2Tag>> {
  template <class F, class G, class A, class B>
  static auto bimap(F&& f, G&& g, const Either<A, B>& e) {
    using R = Either<ResultOf<F&, const A&>, ResultOf<G&, const B&>>;
    // Just the function for the side present is called, but the result type needs both, so both
    // must accept their element type.
    return e.isLeft() ? R::left(f(e.leftValue())) : R::right(g(e.rightValue()));
  }
};
template <>
struct Bifoldable<Either2Tag> : BifoldableBase<Either2Tag, Bifoldable<Either2Tag>> {
  template <class F, class G, class C, class A, class B>
  static C bifoldr(F&& f, G&& g, C z, const Either<A, B>& e) {
    return e.isLeft() ? f(e.leftValue(), std::move(z)) : g(e.rightValue(), std::move(z));
  }
};
template <>
struct Bitraversable<Either2Tag> {
  template <class H, class F, class G, class A, class B>
  static auto bitraverse(F&& f, G&& g, const Either<A, B>& e) {
    using A2 = elemOf<ResultOf<F&, const A&>>;
    using B2 = elemOf<ResultOf<G&, const B&>>;
    using R = Either<A2, B2>;
    // One side means one action, so `fmap` is enough and nothing has to be combined. Both returns
    // must have the same type, which requires `f` and `g` to give results in the same functor `H`.
    if (e.isLeft()) return Functor<H>::fmap([](auto&& a) { return R::left(std::forward<decltype(a)>(a)); }, f(e.leftValue()));
    return Functor<H>::fmap([](auto&& b) { return R::right(std::forward<decltype(b)>(b)); }, g(e.rightValue()));
  }
};

// ---- Const: the first parameter is the held value, the second is phantom ----
template <>
struct Bifunctor<Const2Tag> : BifunctorBase<Const2Tag, Bifunctor<Const2Tag>> {
  template <class F, class G, class A, class B>
  static auto bimap(F&& f, G&&, const Const<A, B>& c) {
    // `g` is never called; its result type merely replaces the phantom parameter.
    return Const<ResultOf<F&, const A&>, ResultOf<G&, const B&>>{f(c.getConst)};
  }
};
template <>
struct Bifoldable<Const2Tag> : BifoldableBase<Const2Tag, Bifoldable<Const2Tag>> {
  template <class F, class G, class C, class A, class B>
  static C bifoldr(F&& f, G&&, C z, const Const<A, B>& c) {
    // The phantom side contributes nothing: with addition, z = 1 and a held 5, the result is 6.
    return f(c.getConst, std::move(z));
  }
};

// ---- Arg ----
template <>
struct Bifunctor<Arg2Tag> : BifunctorBase<Arg2Tag, Bifunctor<Arg2Tag>> {
  template <class F, class G, class A, class B>
  static auto bimap(F&& f, G&& g, const Arg<A, B>& a) {
    // Braced initialisers are evaluated left to right, so `f` runs before `g` here, unlike in the
    // pair instance.
    return Arg<ResultOf<F&, const A&>, ResultOf<G&, const B&>>{f(a.key), g(a.payload)};
  }
};
template <>
struct Bifoldable<Arg2Tag> : BifoldableBase<Arg2Tag, Bifoldable<Arg2Tag>> {
  template <class F, class G, class C, class A, class B>
  static C bifoldr(F&& f, G&& g, C z, const Arg<A, B>& a) {
    // The key counts as the first element and the payload as the second, so the payload is folded
    // into `z` before the key.
    C r = g(a.payload, std::move(z));
    return f(a.key, std::move(r));
  }
};

}  // namespace platform
