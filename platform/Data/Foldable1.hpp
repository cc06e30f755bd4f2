/*
 * Derives non-empty folds from whichever of two conversions an instance supplies. The free
 * functions pick the instance from the argument's type, and the base calls back through Self, so
 * an instance's own version replaces a default everywhere. Most defaults first copy the elements
 * into a NonEmpty, then loop over its head and tail, seeding the accumulator from a real element.
 * The defaults of foldMap1 and toNonEmpty rest on each other, so an instance has to break that
 * circle.
 */
#pragma once
// Folds of structures that always hold at least one element: `fold1`, `foldMap1`,
// `foldMap1Prime`, `toNonEmpty`, `maximum`, `minimum`, `head`, `last`, `foldrMap1`,
// `foldlMap1Prime`, `foldlMap1`, `foldrMap1Prime`; an instance gives `foldMap1` or
// `toNonEmpty`. The combination is the semigroup's, so no identity is needed.
#include <utility>

#include <platform/Data/Foldable.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/List/NonEmpty.hpp>

namespace platform {

// Has no members, so using a tag without a specialisation fails to compile.
template <class T>
struct Foldable1 {};

template <class T, class Self>
struct Foldable1Base {
  static constexpr bool isInstance = true;
  template <class TA>
  static auto fold1(const TA& t) {
    return Self::foldMap1(identity, t);
  }
  // Right-nested: f(x1) <> (f(x2) <> … f(xn)).
  template <class Fn, class TA>
  static auto foldMap1(Fn&& f, const TA& t, detail::DefaultSlot = {}) {
    // An instance's own toNonEmpty hides the default and takes no DefaultSlot. If this call
    // compiles, the default is still in place, and foldMap1, foldrMap1 and toNonEmpty would call
    // each other without end.
    static_assert(!requires { Self::toNonEmpty(t, detail::DefaultSlot{}); }, "a Foldable1 instance must define foldMap1 or toNonEmpty");
    // f is passed as an lvalue because it is used twice: on the last element as the seed, and
    // inside the step for the others.
    return Self::foldrMap1(f, [&f](const auto& x, auto acc) { return Semigroup<decltype(acc)>::sappend(f(x), acc); }, t);
  }
  template <class Fn, class TA>
  static auto foldMap1Prime(Fn&& f, const TA& t) {
    // Nests to the left: (f(x1) <> f(x2)) <> f(x3).
    return Self::foldlMap1Prime(f, [&f](auto acc, const auto& x) { return Semigroup<decltype(acc)>::sappend(acc, f(x)); }, t);
  }
  template <class TA>
  static NonEmpty<elemOf<TA>> toNonEmpty(const TA& t, detail::DefaultSlot = {}) {
    using A = elemOf<TA>;
    // Wraps each element as a one-element NonEmpty and lets the semigroup join them in order.
    return Self::foldMap1([](const A& a) { return NonEmpty<A>(a); }, t);
  }
  template <class TA>
  static elemOf<TA> maximum(const TA& t) {
    using A = elemOf<TA>;
    return Self::foldlMap1Prime(identity, [](const A& a, const A& b) { return Ord<A>::max(a, b); }, t);
  }
  template <class TA>
  static elemOf<TA> minimum(const TA& t) {
    using A = elemOf<TA>;
    return Self::foldlMap1Prime(identity, [](const A& a, const A& b) { return Ord<A>::min(a, b); }, t);
  }
  template <class TA>
  static elemOf<TA> head(const TA& t) {
    return Self::toNonEmpty(t).head;
  }
  template <class TA>
  static elemOf<TA> last(const TA& t) {
    auto xs = Self::toNonEmpty(t);
    return xs.tail.empty() ? xs.head : xs.tail.back();
  }
  // foldrMap1 f g: the last element through f, then g from the right.
  template <class F, class G, class TA>
  static auto foldrMap1(F&& f, G&& g, const TA& t) {
    auto xs = Self::toNonEmpty(t);
    using B = ResultOf<F&, const elemOf<TA>&>;
    B acc = f(xs.tail.empty() ? xs.head : xs.tail.back());
    // Must return before the loop: the head is already consumed, and size() - 1 would wrap round
    // on an empty tail.
    if (xs.tail.empty()) return acc;
    // Skips the last tail element, which seeded acc. For head 1 and tail 2, 3: f(3), then g(2,
    // acc), then g(1, acc).
    for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = g(xs.tail[i], std::move(acc));
    return B(g(xs.head, std::move(acc)));
  }
  template <class F, class G, class TA>
  static auto foldrMap1Prime(F&& f, G&& g, const TA& t) {
    return Self::foldrMap1(std::forward<F>(f), std::forward<G>(g), t);
  }
  // foldlMap1' f g: the first element through f, then g from the left.
  template <class F, class G, class TA>
  static auto foldlMap1Prime(F&& f, G&& g, const TA& t) {
    auto xs = Self::toNonEmpty(t);
    using B = ResultOf<F&, const elemOf<TA>&>;
    // f's result type fixes the accumulator type, so what g returns must convert back to it.
    B acc = f(xs.head);
    for (const auto& x : xs.tail) acc = g(std::move(acc), x);
    return acc;
  }
  template <class F, class G, class TA>
  static auto foldlMap1(F&& f, G&& g, const TA& t) {
    return Self::foldlMap1Prime(std::forward<F>(f), std::forward<G>(g), t);
  }
};

template <>
struct Foldable1<NonEmptyTag> : Foldable1Base<NonEmptyTag, Foldable1<NonEmptyTag>> {
  template <class A>
  static NonEmpty<A> toNonEmpty(const NonEmpty<A>& xs) {
    return xs;
  }
};
template <>
struct Foldable1<IdentityTag> : Foldable1Base<IdentityTag, Foldable1<IdentityTag>> {
  template <class A>
  static NonEmpty<A> toNonEmpty(const Identity<A>& a) {
    return NonEmpty<A>(a.runIdentity);
  }
};

template <class Fn, class TA>
auto foldMap1(Fn&& f, const TA& t) {
  return Foldable1<tagOf<TA>>::foldMap1(std::forward<Fn>(f), t);
}
template <class TA>
auto fold1(const TA& t) {
  return Foldable1<tagOf<TA>>::fold1(t);
}
template <class TA>
auto toNonEmpty(const TA& t) {
  return Foldable1<tagOf<TA>>::toNonEmpty(t);
}

}  // namespace platform
