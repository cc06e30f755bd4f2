/*
 * Compares, prints and reads containers and wrappers with functions for their elements supplied by
 * the caller. Each free function finds a tag, from the type of its structure or from an explicit
 * template argument when reading, and forwards to the class template specialised for that tag.
 * Comparisons walk both structures in step and stop at the first pair that decides; printers
 * append to a single output String; readers combine parsers. Types fixed inside a tag, such as the
 * left side of an Either, use their own Eq, Ord, Show or Read. Nothing is kept between calls.
 */
#pragma once
// The lifted comparison classes: `Eq1<F>::liftEq(eq, fa, fb)` and
// `Ord1<F>::liftCompare(cmp, fa, fb)` over a type-constructor tag, `Eq2<P>::liftEq2` and
// `Ord2<P>::liftCompare2` over a binary tag. The element relation is always called with
// the element of the first structure as its first argument. With the elements' own `Eq`
// and `Ord` they agree with the unlifted instances.
//
// The lifted printers: `Show1<F>::liftShowsPrec(sp, sl, precedence, fa, out)` prints an
// applied constructor with `sp` (a `ShowsPrecFn<A>`) for an element and `sl` (a
// `ShowListFn<A>`) for a list of them; `Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, ...)`
// likewise over a binary tag. With the elements' own `Show` they print what `Show` prints.
//
// The lifted reader: `Read1<F>::liftReadPrec(rp, rl)` reads an applied constructor in its
// printed form, with `rp` (a `ReadPrec<A>`) for an element and `rl` (a
// `ReadPrec<std::vector<A>>`) for a list of them. Its slots, in order: `liftReadsPrec`,
// `liftReadList`, `liftReadPrec`, `liftReadListPrec`; an instance gives `liftReadPrec` and
// inherits the rest from `Read1Defaults<F>`. The ReadS-style slots take a `ReadsPrecFn<A>`
// and a `ReadListFn<A>`. With the elements' own `Read` they read what `Read` reads.
#include <algorithm>
#include <utility>

#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Functor/Identity.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Tree.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

// The primary template is empty, so using a tag that has no specialisation fails at compile time.
// The other class templates below work the same way.
template <class F>
struct Eq1 {};
template <class F>
struct Ord1 {};
template <class P>
struct Eq2 {};
template <class P>
struct Ord2 {};

// FA alone selects the instance. The element types may differ, as with a vector of int against a
// vector of strings, but the instance's parameters require b to have the same outer constructor as
// a.
template <class R, class FA, class FB>
bool liftEq(R&& r, const FA& a, const FB& b) {
  return Eq1<tagOf<FA>>::liftEq(std::forward<R>(r), a, b);
}
template <class C, class FA, class FB>
Ordering liftCompare(C&& c, const FA& a, const FB& b) {
  return Ord1<tagOf<FA>>::liftCompare(std::forward<C>(c), a, b);
}
// For a pair, liftEq keeps the first component's type in the tag and compares it with its own Eq;
// here both components are left open and each gets its own relation.
template <class R1, class R2, class TA, class TB>
bool liftEq2(R1&& r1, R2&& r2, const TA& a, const TB& b) {
  return Eq2<tagOf2<TA>>::liftEq2(std::forward<R1>(r1), std::forward<R2>(r2), a, b);
}
template <class C1, class C2, class TA, class TB>
Ordering liftCompare2(C1&& c1, C2&& c2, const TA& a, const TB& b) {
  return Ord2<tagOf2<TA>>::liftCompare2(std::forward<C1>(c1), std::forward<C2>(c2), a, b);
}

namespace detail {
// Walks both ranges until one ends or a pair fails. Only iterators are used, so vectors and maps
// share it, and r is a plain reference because it is called many times.
template <class R, class A, class B>
bool liftEqRange(R& r, const A& a, const B& b) {
  auto i = a.begin();
  auto j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (!r(*i, *j)) return false;
  // Stopping together is what makes the lengths equal: [1,2] against [1,2,3] matches twice, then i
  // is at its end and j is not, so the result is false.
  return i == a.end() && j == b.end();
}
// Lexicographic order: the first unequal pair decides, whatever the lengths, so [1,3] is above
// [1,2,9].
template <class C, class A, class B>
Ordering liftCompareRange(C& c, const A& a, const B& b) {
  auto i = a.begin();
  auto j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j) {
    Ordering o = c(*i, *j);
    if (o != Ordering::EQ) return o;
  }
  // Reached with every compared pair equal, so the range that ended first is the smaller: [1]
  // against [1,2] gives LT, and two empty ranges give EQ.
  if (i == a.end()) return j == b.end() ? Ordering::EQ : Ordering::LT;
  return Ordering::GT;
}
}  // namespace detail

template <>
struct Eq1<VectorTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const std::vector<A>& a, const std::vector<B>& b) {
    return detail::liftEqRange(r, a, b);
  }
};
template <>
struct Ord1<VectorTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const std::vector<A>& a, const std::vector<B>& b) {
    return detail::liftCompareRange(c, a, b);
  }
};
template <>
struct Eq1<NonEmptyTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const NonEmpty<A>& a, const NonEmpty<B>& b) {
    return r(a.head, b.head) && detail::liftEqRange(r, a.tail, b.tail);
  }
};
template <>
struct Ord1<NonEmptyTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const NonEmpty<A>& a, const NonEmpty<B>& b) {
    Ordering o = c(a.head, b.head);
    return o != Ordering::EQ ? o : detail::liftCompareRange(c, a.tail, b.tail);
  }
};
template <>
struct Eq1<MaybeTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const std::optional<A>& a, const std::optional<B>& b) {
    // When either side is empty the answer is whether both are. Past this line both hold a value,
    // so the dereferences are valid and r is never asked about a missing element.
    if (!a || !b) return !a && !b;
    return r(*a, *b);
  }
};
template <>
struct Ord1<MaybeTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const std::optional<A>& a, const std::optional<B>& b) {
    // Nothing sorts below every Just, and two Nothings are equal without calling c.
    if (!a) return b ? Ordering::LT : Ordering::EQ;
    if (!b) return Ordering::GT;
    return c(*a, *b);
  }
};
template <>
struct Eq1<IdentityTag> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const Identity<A>& a, const Identity<B>& b) {
    return r(a.runIdentity, b.runIdentity);
  }
};
template <>
struct Ord1<IdentityTag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const Identity<A>& a, const Identity<B>& b) {
    return c(a.runIdentity, b.runIdentity);
  }
};
template <>
struct Eq1<TreeTag> {
  // Visits the trees in preorder with its own stack instead of recursion, so a very deep tree does
  // not use up the call stack while it is compared. The stack holds pointers into a and b and
  // copies no nodes.
  template <class R, class A, class B>
  static bool liftEq(R&& r, const Tree<A>& a, const Tree<B>& b) {
    std::vector<std::pair<const Tree<A>*, const Tree<B>*>> stack{{&a, &b}};
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      // The child counts must agree before the next line, which indexes both forests with x's
      // count. The label is tested first, so r sees a node's label even when the shapes differ.
      if (!r(x->rootLabel, y->rootLabel) || x->subForest.size() != y->subForest.size()) return false;
      // Pushed last to first so that the leftmost child is popped next. The old value is tested as
      // i is decremented, so 3 children give i = 2, 1, 0 in the body and an empty forest gives no
      // step.
      for (std::size_t i = x->subForest.size(); i-- > 0;) stack.push_back({&x->subForest[i], &y->subForest[i]});
    }
    return true;
  }
};
template <class L>
struct Eq1<EitherTag<L>> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const Either<L, A>& a, const Either<L, B>& b) {
    // Different sides are never equal. After this test b is on the same side as a, so reading the
    // matching value from both is valid.
    if (a.isLeft() != b.isLeft()) return false;
    return a.isLeft() ? Eq<L>::eq(a.leftValue(), b.leftValue()) : r(a.rightValue(), b.rightValue());
  }
};
template <class L>
struct Ord1<EitherTag<L>> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const Either<L, A>& a, const Either<L, B>& b) {
    // Any Left is below any Right, whatever they hold; c is called only when both are Right.
    if (a.isLeft() != b.isLeft()) return a.isLeft() ? Ordering::LT : Ordering::GT;
    return a.isLeft() ? Ord<L>::compare(a.leftValue(), b.leftValue()) : c(a.rightValue(), b.rightValue());
  }
};
template <class X>
struct Eq1<PairTag<X>> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const std::pair<X, A>& a, const std::pair<X, B>& b) {
    return Eq<X>::eq(a.first, b.first) && r(a.second, b.second);
  }
};
template <class X>
struct Ord1<PairTag<X>> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const std::pair<X, A>& a, const std::pair<X, B>& b) {
    Ordering o = Ord<X>::compare(a.first, b.first);
    return o != Ordering::EQ ? o : c(a.second, b.second);
  }
};
template <class K>
struct Eq1<MapTag<K>> {
  // Entries are paired by position, not looked up, which relies on both maps keeping their keys in
  // the same order; the shared comparator type Cm supports this.
  template <class R, class V, class W, class Cm>
  static bool liftEq(R&& r, const std::map<K, V, Cm>& a, const std::map<K, W, Cm>& b) {
    auto rel = [&r](const auto& x, const auto& y) { return Eq<K>::eq(x.first, y.first) && r(x.second, y.second); };
    return a.size() == b.size() && detail::liftEqRange(rel, a, b);
  }
};
template <class K>
struct Ord1<MapTag<K>> {
  template <class C, class V, class W, class Cm>
  static Ordering liftCompare(C&& c, const std::map<K, V, Cm>& a, const std::map<K, W, Cm>& b) {
    // Maps compare as sorted lists of entries, and the key outranks the value: {1:a, 3:b} against
    // {1:a, 2:z} is GT from 3 over 2. Sizes do not come first, so {2:x} is above {1:x, 3:x}.
    auto cmp = [&c](const auto& x, const auto& y) {
      Ordering o = Ord<K>::compare(x.first, y.first);
      return o != Ordering::EQ ? o : c(x.second, y.second);
    };
    return detail::liftCompareRange(cmp, a, b);
  }
};

template <>
struct Eq2<Pair2Tag> {
  template <class R1, class R2, class A, class B, class C, class D>
  static bool liftEq2(R1&& r1, R2&& r2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    return r1(x.first, y.first) && r2(x.second, y.second);
  }
};
template <>
struct Ord2<Pair2Tag> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    Ordering o = c1(x.first, y.first);
    return o != Ordering::EQ ? o : c2(x.second, y.second);
  }
};
template <>
struct Eq2<Either2Tag> {
  template <class R1, class R2, class A, class B, class C, class D>
  static bool liftEq2(R1&& r1, R2&& r2, const Either<A, B>& x, const Either<C, D>& y) {
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? r1(x.leftValue(), y.leftValue()) : r2(x.rightValue(), y.rightValue());
  }
};
template <>
struct Ord2<Either2Tag> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const Either<A, B>& x, const Either<C, D>& y) {
    // Left against Right is settled here, so c1 and c2 each see values from a matching side only.
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? Ordering::LT : Ordering::GT;
    return x.isLeft() ? c1(x.leftValue(), y.leftValue()) : c2(x.rightValue(), y.rightValue());
  }
};

// ---- lifted printing ----
template <class F>
struct Show1 {};
template <class P>
struct Show2 {};

template <class FA, class A = elemOf<FA>>
void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int precedence, const FA& fa, String& out) {
  Show1<tagOf<FA>>::liftShowsPrec(sp, sl, precedence, fa, out);
}
template <class TA, class A, class B>
void liftShowsPrec2(const ShowsPrecFn<A>& sp1, const ShowListFn<A>& sl1, const ShowsPrecFn<B>& sp2,
                    const ShowListFn<B>& sl2, int precedence, const TA& t, String& out) {
  Show2<tagOf2<TA>>::liftShowsPrec2(sp1, sl1, sp2, sl2, precedence, t, out);
}

namespace detail {
// "Con x" with the argument printed by `arg` at precedence 11, parenthesised above 10.
template <class Arg>
void showUnaryWith(std::string_view name, int precedence, String& out, Arg&& arg) {
  // At precedence 0, Just (Just 3) prints its outer Just bare, while the inner one is asked for at
  // 11 and so gets the brackets. arg has to write to this same out, or its text lands outside
  // them.
  showParen(precedence > 10, out, [&] {
    showString(name, out);
    out.push_back(U' ');
    arg(11);
  });
}
}  // namespace detail

template <>
struct Show1<MaybeTag> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>&, int d, const std::optional<A>& m, String& out) {
    // Nothing takes no argument, so it is printed without brackets at any precedence.
    if (!m) return showString("Nothing", out);
    detail::showUnaryWith("Just", d, out, [&](int p) { sp(p, *m, out); });
  }
};
template <>
struct Show1<VectorTag> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>&, const ShowListFn<A>& sl, int, const std::vector<A>& xs, String& out) {
    // The caller's sl decides the form of the whole list, so a list printer that writes characters
    // as a quoted string is respected; sp is not used.
    sl(std::span<const A>(xs), out);
  }
};
template <>
struct Show1<IdentityTag> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>&, int d, const Identity<A>& x, String& out) {
    detail::showUnaryWith("Identity", d, out, [&](int p) { sp(p, x.runIdentity, out); });
  }
};
template <class L>
  requires Showable<L>
struct Show1<EitherTag<L>> {
  template <class R>
  static void liftShowsPrec(const ShowsPrecFn<R>& sp, const ShowListFn<R>&, int d, const Either<L, R>& e, String& out) {
    // L is fixed by the tag and no printer is passed for it, so its own Show is used, which the
    // Showable constraint makes sure exists.
    if (e.isLeft()) detail::showUnaryWith("Left", d, out, [&](int p) { Show<L>::showsPrec(p, e.leftValue(), out); });
    else detail::showUnaryWith("Right", d, out, [&](int p) { sp(p, e.rightValue(), out); });
  }
};
template <class X>
  requires Showable<X>
struct Show1<PairTag<X>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>&, int, const std::pair<X, A>& p, String& out) {
    out.push_back(U'(');
    // The comma and brackets already separate the parts, so both print at precedence 0: (1,Just
    // 3), with no brackets round Just 3.
    Show<X>::showsPrec(0, p.first, out);
    out.push_back(U',');
    sp(0, p.second, out);
    out.push_back(U')');
  }
};
template <class M>
  requires Showable<M>
struct Show1<ConstTag<M>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>&, const ShowListFn<A>&, int d, const Const<M, A>& c, String& out) {
    // Only the M is printed; there is no element to show, so both element printers are ignored.
    detail::showUnaryWith("Const", d, out, [&](int p) { Show<M>::showsPrec(p, c.getConst, out); });
  }
};
// The inner constructor's printers are built from the element's, and handed to the outer.
template <class F, class G>
struct Show1<ComposeTag<F, G>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d, const Compose<F, G, A>& c,
                            String& out) {
    using GA = Apply<G, A>;
    ShowsPrecFn<GA> spG = [sp, sl](int p, const GA& ga, String& o) { Show1<G>::liftShowsPrec(sp, sl, p, ga, o); };
    // Needed when F is a list constructor: its instance prints through the list printer alone.
    // Each inner value is printed at 0, since commas separate them.
    ShowListFn<GA> slG = [spG](std::span<const GA> gas, String& o) {
      showListWith(gas, o, [&](const GA& ga, String& o2) { spG(0, ga, o2); });
    };
    // With Maybe outside and a vector inside, the layers print as Compose (Just [1]): the outer
    // printer is called at 11 and adds brackets, and the vector ignores its precedence.
    detail::showUnaryWith("Compose", d, out, [&](int p) { Show1<F>::liftShowsPrec(spG, slG, p, c.getCompose, out); });
  }
};

template <>
struct Show2<Pair2Tag> {
  template <class A, class B>
  static void liftShowsPrec2(const ShowsPrecFn<A>& sp1, const ShowListFn<A>&, const ShowsPrecFn<B>& sp2,
                             const ShowListFn<B>&, int, const std::pair<A, B>& p, String& out) {
    out.push_back(U'(');
    sp1(0, p.first, out);
    out.push_back(U',');
    sp2(0, p.second, out);
    out.push_back(U')');
  }
};
template <>
struct Show2<Either2Tag> {
  template <class A, class B>
  static void liftShowsPrec2(const ShowsPrecFn<A>& sp1, const ShowListFn<A>&, const ShowsPrecFn<B>& sp2,
                             const ShowListFn<B>&, int d, const Either<A, B>& e, String& out) {
    if (e.isLeft()) detail::showUnaryWith("Left", d, out, [&](int p) { sp1(p, e.leftValue(), out); });
    else detail::showUnaryWith("Right", d, out, [&](int p) { sp2(p, e.rightValue(), out); });
  }
};

// ---- lifted reading ----
template <class F>
struct Read1 {};

namespace detail {
// A ReadS-style reader as a precedence parser: each rest of the input becomes an end position.
template <class A>
ReadPrec<A> readsToPrec(ReadsPrecFn<A> rs) {
  // rs is copied into the inner parser with the precedence, so the parser can run after this
  // lambda has returned, and more than once.
  return ReadPrec<A>([rs = std::move(rs)](int d) {
    return ReadP<A>([rs, d](std::u32string_view in, std::size_t pos, ParseResults<A>& out) {
      ParseResults<A> mine;
      // A ReadS reader returns the unread text, and its length gives the position: with 10
      // characters of input and 3 left, parsing ended at 7. rest must therefore be a suffix of the
      // input.
      for (auto& [v, rest] : rs(d, in.substr(pos))) mine.emplace_back(std::move(v), in.size() - rest.size());
      // The reader may return its results in any order. They are gathered in mine so that the sort
      // leaves results already in out alone.
      detail::sortByPosition(mine);
      for (auto& r : mine) out.push_back(std::move(r));
    });
  });
}
template <class A>
ReadPrec<std::vector<A>> readListToPrec(ReadListFn<A> rl) {
  return readsToPrec<std::vector<A>>(
      [rl = std::move(rl)](int, std::u32string_view s) { return rl(s); });
}
}  // namespace detail

template <class F>
struct Read1Defaults {
  template <class A>
  static ReadSResults<Apply<F, A>> liftReadsPrec(const ReadsPrecFn<A>& rs, const ReadListFn<A>& rl, int d,
                                                std::u32string_view s) {
    return readprec::readPrecToS(Read1<F>::liftReadPrec(detail::readsToPrec(rs), detail::readListToPrec(rl)), d, s);
  }
  template <class A>
  static ReadSResults<std::vector<Apply<F, A>>> liftReadList(const ReadsPrecFn<A>& rs, const ReadListFn<A>& rl,
                                                            std::u32string_view s) {
    // Goes through Read1 and not this base, so a liftReadListPrec defined by an instance is the
    // one used. Lists start at minPrec, as no constructor surrounds them.
    return readprec::readPrecToS(
        Read1<F>::liftReadListPrec(detail::readsToPrec(rs), detail::readListToPrec(rl)), minPrec, s);
  }
  template <class A>
  static ReadPrec<std::vector<Apply<F, A>>> liftReadListPrec(const ReadPrec<A>& rp,
                                                            const ReadPrec<std::vector<A>>& rl) {
    return readprec::list(Read1<F>::liftReadPrec(rp, rl));
  }
};

// F appears in no parameter, so the caller must name it as the first template argument.
template <class F, class A>
ReadPrec<Apply<F, A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
  return Read1<F>::liftReadPrec(rp, rl);
}
template <class F, class A>
ReadPrec<std::vector<Apply<F, A>>> liftReadListPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
  return Read1<F>::liftReadListPrec(rp, rl);
}
template <class F, class A>
ReadSResults<Apply<F, A>> liftReadsPrec(const ReadsPrecFn<A>& rs, const ReadListFn<A>& rl, int d,
                                        std::u32string_view s) {
  return Read1<F>::liftReadsPrec(rs, rl, d, s);
}
template <class F, class A>
ReadSResults<std::vector<Apply<F, A>>> liftReadList(const ReadsPrecFn<A>& rs, const ReadListFn<A>& rl,
                                                    std::u32string_view s) {
  return Read1<F>::liftReadList(rs, rl, s);
}

template <>
struct Read1<MaybeTag> : Read1Defaults<MaybeTag> {
  template <class A>
  static ReadPrec<std::optional<A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>&) {
    // The two forms start with different words, so at most one of them can match a given input.
    return readprec::alt(readprec::nullary<std::optional<A>>("Nothing", std::nullopt),
                         readprec::constructor("Just", [](const A& x) { return std::optional<A>(x); }, rp));
  }
};
template <>
struct Read1<VectorTag> : Read1Defaults<VectorTag> {
  template <class A>
  static ReadPrec<std::vector<A>> liftReadPrec(const ReadPrec<A>&, const ReadPrec<std::vector<A>>& rl) {
    return rl;
  }
};
template <>
struct Read1<IdentityTag> : Read1Defaults<IdentityTag> {
  template <class A>
  static ReadPrec<Identity<A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>&) {
    return readprec::constructor("Identity", [](const A& x) { return Identity<A>{x}; }, rp);
  }
};
template <class L>
  requires Readable<L>
struct Read1<EitherTag<L>> : Read1Defaults<EitherTag<L>> {
  template <class R>
  static ReadPrec<Either<L, R>> liftReadPrec(const ReadPrec<R>& rp, const ReadPrec<std::vector<R>>&) {
    return readprec::alt(
        readprec::constructor("Left", [](const L& x) { return Either<L, R>::left(x); }, Read<L>::readPrec()),
        readprec::constructor("Right", [](const R& x) { return Either<L, R>::right(x); }, rp));
  }
};
template <class X>
  requires Readable<X>
struct Read1<PairTag<X>> : Read1Defaults<PairTag<X>> {
  template <class A>
  static ReadPrec<std::pair<X, A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>&) {
    auto body = Read<X>::readPrec().bind([rp](const X& x) {
      // x is captured by value because the parser built here runs after this callback has
      // returned. The comma is read and discarded, and only then does rp read the second
      // component.
      return readprec::expectP(Lexeme::punc(",")).then(rp.map([x](const A& a) { return std::pair<X, A>(x, a); }));
    });
    // paren requires the pair's own brackets; parens around it accepts further ones, so ((1,2))
    // reads like (1,2).
    return readprec::parens(readprec::paren(body));
  }
};
template <class M>
  requires Readable<M>
struct Read1<ConstTag<M>> : Read1Defaults<ConstTag<M>> {
  template <class A>
  static ReadPrec<Const<M, A>> liftReadPrec(const ReadPrec<A>&, const ReadPrec<std::vector<A>>&) {
    return readprec::constructor("Const", [](const M& m) { return Const<M, A>{m}; }, Read<M>::readPrec());
  }
};
// The inner constructor's readers are built from the element's, and handed to the outer.
template <class F, class G>
struct Read1<ComposeTag<F, G>> : Read1Defaults<ComposeTag<F, G>> {
  template <class A>
  static ReadPrec<Compose<F, G, A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
    using GA = Apply<G, A>;
    ReadPrec<GA> rpG = Read1<G>::liftReadPrec(rp, rl);
    // Taken from G's list slot so that an outer list constructor, which reads through its list
    // reader alone, has a parser for lists of inner values.
    ReadPrec<std::vector<GA>> rlG = Read1<G>::liftReadListPrec(rp, rl);
    // Reads back what the printer writes: for Maybe over a vector, Compose (Just [1]) leaves Just
    // to F's reader and [1] to G's.
    return readprec::constructor(
        "Compose", [](const Apply<F, GA>& x) { return Compose<F, G, A>{x}; }, Read1<F>::liftReadPrec(rpG, rlG));
  }
};

// ---- lifted reading over a binary tag ----
// `Read2<P>::liftReadPrec2(rp1, rl1, rp2, rl2)` reads an applied binary constructor with
// the readers of its first and second element types. Slots, in order: `liftReadsPrec2`,
// `liftReadList2`, `liftReadPrec2`, `liftReadListPrec2`; an instance gives `liftReadPrec2`
// and inherits the rest from `Read2Defaults<P>`.
template <class P>
struct Read2 {};

// As with the unary defaults, the calls go through the instance, so its own slots take effect. The
// four readers keep one order throughout: element and list for the first type, then for the
// second.
template <class P>
struct Read2Defaults {
  template <class A, class B>
  static ReadSResults<Apply2<P, A, B>> liftReadsPrec2(const ReadsPrecFn<A>& rs1, const ReadListFn<A>& rl1,
                                                     const ReadsPrecFn<B>& rs2, const ReadListFn<B>& rl2, int d,
                                                     std::u32string_view s) {
    return readprec::readPrecToS(Read2<P>::liftReadPrec2(detail::readsToPrec(rs1), detail::readListToPrec(rl1),
                                                         detail::readsToPrec(rs2), detail::readListToPrec(rl2)),
                                 d, s);
  }
  template <class A, class B>
  static ReadSResults<std::vector<Apply2<P, A, B>>> liftReadList2(const ReadsPrecFn<A>& rs1, const ReadListFn<A>& rl1,
                                                                 const ReadsPrecFn<B>& rs2, const ReadListFn<B>& rl2,
                                                                 std::u32string_view s) {
    return readprec::readPrecToS(Read2<P>::liftReadListPrec2(detail::readsToPrec(rs1), detail::readListToPrec(rl1),
                                                             detail::readsToPrec(rs2), detail::readListToPrec(rl2)),
                                 minPrec, s);
  }
  template <class A, class B>
  static ReadPrec<std::vector<Apply2<P, A, B>>> liftReadListPrec2(const ReadPrec<A>& rp1,
                                                                 const ReadPrec<std::vector<A>>& rl1,
                                                                 const ReadPrec<B>& rp2,
                                                                 const ReadPrec<std::vector<B>>& rl2) {
    return readprec::list(Read2<P>::liftReadPrec2(rp1, rl1, rp2, rl2));
  }
};

// As in the unary form, P must be written out, since the readers do not reveal it.
template <class P, class A, class B>
ReadPrec<Apply2<P, A, B>> liftReadPrec2(const ReadPrec<A>& rp1, const ReadPrec<std::vector<A>>& rl1,
                                        const ReadPrec<B>& rp2, const ReadPrec<std::vector<B>>& rl2) {
  return Read2<P>::liftReadPrec2(rp1, rl1, rp2, rl2);
}

}  // namespace platform
