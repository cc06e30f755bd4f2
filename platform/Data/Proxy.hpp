/*
 * Gives an empty struct the container instances, so the work happens in the types: each operation
 * returns a fresh value, the seed or nothing. The functions passed to these instances are never
 * called; where the element type changes, `ResultOf` reads it from their signature. `TagOf` leads
 * from a `Proxy<A>` to the tag that selects the instances.
 */
#pragma once
// `Proxy a`: a value that carries only a type. Every class over type constructors, with no
// elements.
#include <platform/Control/Monad.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class A>
struct Proxy {
  // With no members to compare, any two values are equal.
  friend bool operator==(const Proxy&, const Proxy&) = default;
  friend auto operator<=>(const Proxy&, const Proxy&) = default;
};
struct ProxyTag {
  template <class A>
  using apply = Proxy<A>;
};
template <class A>
struct TagOf<Proxy<A>> {
  using type = ProxyTag;
  using elem = A;
};
template <>
struct Functor<ProxyTag> : FunctorBase<ProxyTag, Functor<ProxyTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&&, const Proxy<A>&) {
    return Proxy<ResultOf<Fn&, const A&>>{};
  }
};
template <>
struct Applicative<ProxyTag> : ApplicativeBase<ProxyTag, Applicative<ProxyTag>> {
  template <class A>
  static auto pure(A&&) {
    // Decay drops references and const, so a `const int&` argument gives `Proxy<int>`.
    return Proxy<std::decay_t<A>>{};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&&, const Proxy<A>&, const Proxy<B>&) {
    return Proxy<ResultOf<Fn&, const A&, const B&>>{};
  }
};
template <>
struct Monad<ProxyTag> : MonadBase<ProxyTag, Monad<ProxyTag>> {
  template <class A, class K>
  static auto bind(const Proxy<A>&, K&&) {
    // No A exists to pass on, so the continuation's result is default-constructed instead.
    return ResultOf<K&, const A&>{};
  }
};
template <>
struct Alternative<ProxyTag> : AlternativeBase<ProxyTag, Alternative<ProxyTag>> {
  template <class A>
  static Proxy<A> empty() {
    return {};
  }
  template <class A>
  static Proxy<A> alt(const Proxy<A>&, const Proxy<A>&) {
    return {};
  }
};
template <>
struct Foldable<ProxyTag> : FoldableBase<ProxyTag, Foldable<ProxyTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&&, B z, const Proxy<A>&) {
    return z;
  }
  template <class A, class V>
  static void walk(const Proxy<A>&, V&&) {}
};
template <>
struct Traversable<ProxyTag> : TraversableBase<ProxyTag, Traversable<ProxyTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&&, const Proxy<A>&) {
    // For f from A to G of B this is a pure G of `Proxy<B>`, with none of f's effects.
    return Applicative<G>::pure(Proxy<elemOf<ResultOf<Fn&, const A&>>>{});
  }
};

template <class A>
struct Show<Proxy<A>> : ShowDefaults<Proxy<A>> {
  // A single word needs no parentheses, so the precedence is ignored.
  static void showsPrec(int, const Proxy<A>&, String& out) { showString("Proxy", out); }
};

}  // namespace platform
