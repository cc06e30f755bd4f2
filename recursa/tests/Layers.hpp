/*
 * Gives the tests two layer shapes and the platform class instances that let fixed points over
 * them be folded, built, compared, printed and hashed. A layer leaves its position type R open;
 * its tag carries the template through `apply`, and TagOf leads from a layer back to its tag. No
 * instance recurses by itself: each hands its positions to the function it is given, and the
 * caller decides how to go deeper. The two layers differ in when work happens: mapping a NatF
 * delays the call until the position is forced, while mapping a TreeF calls the function on each
 * child at once.
 */
#pragma once
// Layer functors for the tests: a natural-number layer with on-demand positions (Nil or
// Cons of the rest) and a labelled rose-tree layer with eager positions.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <platform/Data/Lazy.hpp>
#include <recursa/Data/Fix.hpp>

namespace layers {

using platform::Lazy;

template <class R>
struct NatF {
  // Nil and Cons are told apart without forcing the position, which may stand for an endless rest.
  std::optional<Lazy<R>> next;  // empty: Nil
};
struct NatTag {
  template <class R>
  using apply = NatF<R>;
};

template <class R>
struct TreeF {
  std::string label;
  std::vector<R> kids;
};
struct TreeTag {
  template <class R>
  using apply = TreeF<R>;
};

}  // namespace layers

namespace platform {

template <class R>
struct TagOf<layers::NatF<R>> {
  using type = layers::NatTag;
  using elem = R;
};
template <>
struct Functor<layers::NatTag> : FunctorBase<layers::NatTag, Functor<layers::NatTag>> {
  template <class Fn, class R>
  static auto fmap(Fn&& f, const layers::NatF<R>& l) {
    using S = ResultOf<Fn&, const R&>;
    if (!l.next) return layers::NatF<S>{};
    // The function and the lazy position are copied into the closure because it can run long after
    // this call has returned. Capturing references would leave them dangling. The lambda is not
    // mutable, so Fn must be callable as const.
    return layers::NatF<S>{Lazy<S>::delay([f = std::decay_t<Fn>(f), r = *l.next] { return f(r.force()); })};
  }
};
template <>
struct Traversable<layers::NatTag> : TraversableBase<layers::NatTag, Traversable<layers::NatTag>> {
  template <class G, class Fn, class R>
  static auto traverse(Fn&& f, const layers::NatF<R>& l) {
    using GS = ResultOf<Fn&, const R&>;
    using S = elemOf<GS>;
    // Nil has no position, so f is not called and the result carries no effect.
    if (!l.next) return Applicative<G>::pure(layers::NatF<S>{});
    // Unlike fmap, this forces the position now: the effect in G comes from calling f. The value
    // it yields is therefore stored as ready.
    return Functor<G>::fmap([](const S& s) { return layers::NatF<S>{Lazy<S>::ready(s)}; }, f(l.next->force()));
  }
};
template <>
struct Eq1<layers::NatTag> {
  template <class Rel, class A, class B>
  static bool liftEq(Rel&& r, const layers::NatF<A>& a, const layers::NatF<B>& b) {
    // Once one side is Nil the answer is known without forcing the other. Past this line both
    // positions exist.
    if (!a.next || !b.next) return !a.next && !b.next;
    return r(a.next->force(), b.next->force());
  }
};
template <>
struct Ord1<layers::NatTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const layers::NatF<A>& a, const layers::NatF<B>& b) {
    // Nil sorts below Cons, so shorter chains come first: 2 against 3 strips two Cons from each
    // side, then meets Nil against Cons and gives LT.
    if (!a.next) return b.next ? Ordering::LT : Ordering::EQ;
    if (!b.next) return Ordering::GT;
    return c(a.next->force(), b.next->force());
  }
};
template <>
struct Show1<layers::NatTag> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>&, int d, const layers::NatF<A>& l, String& out) {
    if (!l.next) return showString("Nil", out);
    // The precedence p for the argument is passed on to sp, which is how the position gets its
    // parentheses in `Cons (Fix Nil)`.
    detail::showUnaryWith("Cons", d, out, [&](int p) { sp(p, l.next->force(), out); });
  }
};
template <>
struct Read1<layers::NatTag> : Read1Defaults<layers::NatTag> {
  template <class A>
  static ReadPrec<layers::NatF<A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>&) {
    return readprec::alt(readprec::nullary<layers::NatF<A>>("Nil", layers::NatF<A>{}),
                         readprec::constructor("Cons", [](const A& x) { return layers::NatF<A>{Lazy<A>::ready(x)}; }, rp));
  }
};
template <>
struct Hashable1<layers::NatTag> {
  template <class H, class A>
  static Int liftHashWithSalt(H&& h, Int salt, const layers::NatF<A>& l) {
    // Cons mixes 1 before its position is hashed and Nil mixes 0. A chain of two with salt s gives
    // mix(mix(mix(s, 1), 1), 0), and the tests spell out this sequence.
    return l.next ? h(hashMix(salt, 1), l.next->force()) : hashMix(salt, 0);
  }
};
template <>
struct NFData1<layers::NatTag> {
  template <class R, class A>
  static void liftRnf(R&& r, const layers::NatF<A>& l) {
    if (l.next) r(l.next->force());
  }
};

template <class R>
struct TagOf<layers::TreeF<R>> {
  using type = layers::TreeTag;
  using elem = R;
};
template <>
struct Functor<layers::TreeTag> : FunctorBase<layers::TreeTag, Functor<layers::TreeTag>> {
  template <class Fn, class R>
  static auto fmap(Fn&& f, const layers::TreeF<R>& t) {
    using S = ResultOf<Fn&, const R&>;
    layers::TreeF<S> out{t.label, {}};
    // Children are mapped at once and from left to right, an order that shows when f has effects.
    for (const R& k : t.kids) out.kids.push_back(f(k));
    return out;
  }
};
template <>
struct Traversable<layers::TreeTag> : TraversableBase<layers::TreeTag, Traversable<layers::TreeTag>> {
  template <class G, class Fn, class R>
  static auto traverse(Fn&& f, const layers::TreeF<R>& t) {
    // The vector's own traversal runs the effects over the children; the label takes no part and
    // is put back afterwards by fmap, from a copy held in the closure.
    auto kids = Traversable<VectorTag>::template traverse<G>(f, t.kids);
    using S = typename elemOf<decltype(kids)>::value_type;
    return Functor<G>::fmap([label = t.label](const std::vector<S>& ks) { return layers::TreeF<S>{label, ks}; }, kids);
  }
};
template <>
struct Eq1<layers::TreeTag> {
  template <class Rel, class A, class B>
  static bool liftEq(Rel&& r, const layers::TreeF<A>& a, const layers::TreeF<B>& b) {
    // The size check also keeps index i within b.kids in the loop below.
    if (a.label != b.label || a.kids.size() != b.kids.size()) return false;
    for (std::size_t i = 0; i < a.kids.size(); ++i)
      if (!r(a.kids[i], b.kids[i])) return false;
    return true;
  }
};
// The tree layer compares its children before its label (positions ahead of the layer's own
// data), prints as `Node "label" [kids]`, and hashes its label, then each child, then the
// count: the shapes that make the explicit-stack walks of `Fix` order their work.
template <>
struct Ord1<layers::TreeTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const layers::TreeF<A>& a, const layers::TreeF<B>& b) {
    const std::size_t n = std::min(a.kids.size(), b.kids.size());
    for (std::size_t i = 0; i < n; ++i)
      if (Ordering o = c(a.kids[i], b.kids[i]); o != Ordering::EQ) return o;
    // Reached when the shared prefix is equal: fewer children sort first, whatever the labels. So
    // a leaf "b" comes before a node "a" with one child.
    if (a.kids.size() != b.kids.size()) return a.kids.size() < b.kids.size() ? Ordering::LT : Ordering::GT;
    return a.label < b.label ? Ordering::LT : a.label == b.label ? Ordering::EQ : Ordering::GT;
  }
};
template <>
struct Show1<layers::TreeTag> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>&, const ShowListFn<A>& sl, int d, const layers::TreeF<A>& t,
                            String& out) {
    // Node is printed as an application, so it is bare up to precedence 10 and parenthesised from
    // 11.
    showParen(d > 10, out, [&] {
      showString("Node ", out);
      showStringLiteral(fromUtf8(t.label), out);
      out += U' ';
      sl(std::span<const A>(t.kids.data(), t.kids.size()), out);
    });
  }
};
template <>
struct Hashable1<layers::TreeTag> {
  template <class H, class A>
  static Int liftHashWithSalt(H&& h, Int salt, const layers::TreeF<A>& t) {
    Int s = hashWithSalt(salt, t.label);
    // Each child is hashed with the salt left by the one before, so the order of the children
    // counts.
    for (const A& k : t.kids) s = h(s, k);
    return hashMix(s, t.kids.size());
  }
};

}  // namespace platform
