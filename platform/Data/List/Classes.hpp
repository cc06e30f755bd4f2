#pragma once
// The class instances of the on-demand `List<T>`: functor, applicative (all
// combinations) and monad, alternative, foldable, traversable, semigroup and monoid,
// equality and ordering, hashing and deep evaluation. Everything that builds a list stays
// on demand (`fmap`, `liftA2`, `bind`, `alt`, `sappend`); the searching folds (`elem`,
// `any`, `all`, `find`, `null`) and `foldrLazy` stop at their first decision, so they work
// on endless lists (a `foldrLazy` whose step keeps using the rest nests through the stack
// guard, and over an endless list ends with StackOverflow); the folds that need every
// element (`foldr`, `foldl`, `length`, `traverse`, …) need a finite list.
#include <utility>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/Traversable.hpp>

namespace platform {

struct ListTag {
  template <class A>
  using apply = List<A>;
};
template <class A>
struct TagOf<List<A>> {
  using type = ListTag;
  using elem = A;
};

namespace detail {
template <class B, class A, class K>
List<B> listBind(List<A> xs, K k) {
  return List<B>::delay([xs = std::move(xs), k]() {
    if (xs.null()) return List<B>();
    return k(xs.head()).append(listBind<B>(xs.tail(), k));
  });
}
// The lazy right fold over a list: f(x, rest) with rest() folding the remainder, the
// nesting bounded by the stack guard (see StackMark). Written out rather than through
// foldrLazyFrom: the step gets the rest as made, which keeps the fold within a few per cent
// of the bare recursion.
template <class Fn, class B, class A>
B listFoldrLazy(Fn& f, const B& z, const List<A>& xs, StackMark mark);
template <class Fn, class B, class A>
[[gnu::noinline]] B listFoldrLazyGuarded(Fn& f, const B& z, const List<A>& xs) {
  return callWithStackRoom([&] { return listFoldrLazy(f, z, xs, stackHere()); });
}
template <class Fn, class B, class A>
B listFoldrLazy(Fn& f, const B& z, const List<A>& xs, StackMark mark) {
  if (xs.null()) return z;
  List<A> rest = xs.tail();
  return f(xs.head(), [&f, &z, rest, mark]() -> B {
    if (withinStackMark(mark)) return listFoldrLazy(f, z, rest, mark);
    return listFoldrLazyGuarded(f, z, rest);
  });
}
}  // namespace detail

template <>
struct Functor<ListTag> : FunctorBase<ListTag, Functor<ListTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const List<A>& xs) {
    return xs.map(std::forward<Fn>(f));
  }
};
template <>
struct Monad<ListTag> : MonadBase<ListTag, Monad<ListTag>> {
  template <class A, class K>
  static auto bind(const List<A>& xs, K&& k) {
    using LB = ResultOf<K&, const A&>;
    return detail::listBind<elemOf<LB>>(xs, std::decay_t<K>(std::forward<K>(k)));
  }
};
template <>
struct Applicative<ListTag> : ApplicativeBase<ListTag, Applicative<ListTag>> {
  template <class A>
  static auto pure(A&& a) {
    using T = std::decay_t<A>;
    return List<T>::cons(T(std::forward<A>(a)), List<T>());
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const List<A>& xs, const List<B>& ys) {
    return Monad<ListTag>::bind(xs, [f = std::decay_t<Fn>(std::forward<Fn>(f)), ys](const A& a) {
      return ys.map([f, a](const B& b) { return f(a, b); });
    });
  }
};
template <>
struct Alternative<ListTag> : AlternativeBase<ListTag, Alternative<ListTag>> {
  template <class A>
  static List<A> empty() {
    return {};
  }
  template <class A>
  static List<A> alt(const List<A>& a, const List<A>& b) {
    return a.append(b);
  }
};
template <>
struct MonadFail<ListTag> {
  template <class A>
  static List<A> fail(const String&) {
    return {};
  }
};
template <>
struct Foldable<ListTag> : FoldableBase<ListTag, Foldable<ListTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const List<A>& xs) {
    return Foldable<VectorTag>::foldr(std::forward<Fn>(f), std::move(z), xs.toVector());
  }
  template <class A, class V>
  static void walk(const List<A>& xs, V&& visit) {
    for (const A& x : xs)
      if (!visit(x)) return;
  }
  template <class A>
  static std::size_t length(const List<A>& xs) {
    return static_cast<std::size_t>(xs.length());
  }
  template <class Fn, class B, class A>
  static B foldrLazy(Fn&& f, B z, const List<A>& xs) {
    return detail::listFoldrLazy(f, z, xs, detail::stackHere());
  }
};
template <>
struct Traversable<ListTag> : TraversableBase<ListTag, Traversable<ListTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const List<A>& xs) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Functor<G>::fmap([](auto&& v) { return List<B>::fromVector(std::forward<decltype(v)>(v)); },
                            Traversable<VectorTag>::template traverse<G>(f, xs.toVector()));
  }
};
template <class A>
struct Semigroup<List<A>> : SemigroupBase<List<A>, Semigroup<List<A>>> {
  static List<A> sappend(const List<A>& a, const List<A>& b) { return a.append(b); }
};
template <class A>
struct Monoid<List<A>> : MonoidBase<List<A>, Monoid<List<A>>> {
  static List<A> mempty() { return {}; }
};
template <class A>
struct Eq<List<A>> : EqBase<List<A>, Eq<List<A>>> {
  static bool eq(const List<A>& a, const List<A>& b) {
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
      if (!Eq<A>::eq(*i, *j)) return false;
    return i == a.end() && j == b.end();
  }
};
template <class A>
struct Ord<List<A>> : OrdBase<List<A>, Ord<List<A>>> {
  static Ordering compare(const List<A>& a, const List<A>& b) {
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
      Ordering o = Ord<A>::compare(*i, *j);
      if (o != Ordering::EQ) return o;
    }
    if (i == a.end()) return j == b.end() ? Ordering::EQ : Ordering::LT;
    return Ordering::GT;
  }
};
template <class A>
struct Hashable<List<A>> : HashableBase<List<A>, Hashable<List<A>>> {
  static Int hashWithSalt(Int salt, const List<A>& xs) { return detail::hashSequence(salt, xs.begin(), xs.end()); }
};
// Deep evaluation walks the whole (finite) list, forcing every cell and element.
template <class A>
struct NFData<List<A>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = false;
  static void rnf(const List<A>& xs) {
    for (const A& x : xs) NFData<A>::rnf(x);
  }
};

}  // namespace platform
