/*
 * Holds exactly one value and adds no effect, so the class operations come down to calling the
 * function on that value and boxing the result where needed. Mapping, liftA2 and bind pass an
 * rvalue box's content on as an rvalue, while folds and traversal only read it.
 */
#pragma once
// The identity functor: a value in a box, with every class over type constructors.
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class A>
struct Identity {
  A runIdentity;
  friend bool operator==(const Identity&, const Identity&) = default;
  // The result has the comparison category of A, so a double gives a partial ordering.
  friend auto operator<=>(const Identity&, const Identity&) = default;
};
struct IdentityTag {
  template <class A>
  using apply = Identity<A>;
};
template <class A>
struct TagOf<Identity<A>> {
  using type = IdentityTag;
  using elem = A;
};

template <>
struct Functor<IdentityTag> : FunctorBase<IdentityTag, Functor<IdentityTag>> {
  template <class Fn, class IA>
  static auto fmap(Fn&& f, IA&& a) {
    // The result type is computed from the same forwarded expression as the call, so both pick the
    // same overload of f.
    return Identity<ResultOf<Fn&, decltype(detail::fwdElem<IA>(a.runIdentity))>>{f(detail::fwdElem<IA>(a.runIdentity))};
  }
};
template <>
struct Applicative<IdentityTag> : ApplicativeBase<IdentityTag, Applicative<IdentityTag>> {
  template <class A>
  static auto pure(A&& a) {
    return Identity<std::decay_t<A>>{std::forward<A>(a)};
  }
  template <class Fn, class IA, class IB>
  static auto liftA2(Fn&& f, IA&& a, IB&& b) {
    return Identity<ResultOf<Fn&, decltype(detail::fwdElem<IA>(a.runIdentity)), decltype(detail::fwdElem<IB>(b.runIdentity))>>{
        f(detail::fwdElem<IA>(a.runIdentity), detail::fwdElem<IB>(b.runIdentity))};
  }
};
template <>
struct Monad<IdentityTag> : MonadBase<IdentityTag, Monad<IdentityTag>> {
  template <class IA, class K>
  static auto bind(IA&& a, K&& k) {
    // k already returns a box, so its result is not wrapped again.
    return k(detail::fwdElem<IA>(a.runIdentity));
  }
};
template <>
struct MonadFix<IdentityTag> {
  template <class A, class Fn>
  static Identity<A> mfix(Fn&& f) {
    FixHandle<A> h;
    // The handle is set only after f returns: f may pass h on but must not need its value while it
    // runs.
    Identity<A> r = f(h);
    h.set(r.runIdentity);
    return r;
  }
};
template <>
struct Foldable<IdentityTag> : FoldableBase<IdentityTag, Foldable<IdentityTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Identity<A>& a) {
    // One element means one call: f(x, z).
    return f(a.runIdentity, std::move(z));
  }
  template <class A, class V>
  static void walk(const Identity<A>& a, V&& visit) {
    visit(a.runIdentity);
  }
};
template <>
struct Traversable<IdentityTag> : TraversableBase<IdentityTag, Traversable<IdentityTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Identity<A>& a) {
    // f's result is already inside G, so the box is put on by mapping within G.
    return Functor<G>::fmap([](auto&& b) { return Identity<std::decay_t<decltype(b)>>{std::forward<decltype(b)>(b)}; },
                            f(a.runIdentity));
  }
};

// Printed as "Identity x", the argument at precedence 11.
template <Showable A>
struct Show<Identity<A>> : ShowDefaults<Identity<A>> {
  static void showsPrec(int d, const Identity<A>& x, String& out) { showConstructor(d, out, "Identity", x.runIdentity); }
};

}  // namespace platform
