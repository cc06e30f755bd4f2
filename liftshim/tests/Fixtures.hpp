/*
 * Gives small class templates a generic sum-of-products form, so that code written once against
 * that form can compare, print and read them. A tag type stands for each template, TagOf leads
 * from a concrete type to its tag and element type, and Generic1, keyed on the tag, defines the
 * form as Rep1. from1 turns a value into a Rep1 and, where present, to1 turns it back. Constructor
 * order in Plus and field order in Times must agree with the injectSum indices and member paths in
 * these functions. Recursive types are converted one layer at a time.
 */
#pragma once
// Small type constructors with hand-written one-parameter representations, one per printed
// form: prefix and nullary constructors, a record (with a parameter field, a plain field and an
// operator-named list field), infix constructors (symbolic and alphanumeric) beside a
// symbolic prefix one, a tuple, unboxed fields, a composition and a type without constructors.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Data/Generic.hpp>

namespace fx {
using platform::Int;

// Opt a = None | Some a
template <class A>
struct Opt {
  // Empty means None. With an optional element the two levels stay apart: a v that holds nullopt
  // is Some Nothing, not None.
  std::optional<A> v;
};
// P {x :: a, y :: Int, (+++) :: [a]}
template <class A>
struct Pt {
  A x;
  Int y;
  std::vector<A> ops;
};
// a :| [a] (infix 5) | a `Foo` a (infix 4) | (:%) a a
template <class A>
struct Cons {
  // Selects the live members: 0 uses a and rest, 1 and 2 use a and b. The other member is left out
  // of the representation.
  int which;  // 0, 1, 2
  A a;
  std::vector<A> rest;
  A b;
};
// (,) a a
template <class A>
struct Tup {
  A first;
  A second;
};
// U Int# | D Double# | W Word#  (the element is not used)
template <class A>
struct Ub {
  // 0 selects i, 1 selects d, and from1 takes any other value as w.
  int which;
  Int i;
  double d;
  platform::Word w;
};
// N [Maybe a]
template <class A>
struct Nest {
  std::vector<std::optional<A>> items;
};
// a type without constructors
template <class A>
struct Empty {};

// Recursive types: L a = N | C a (L a), the recursion a `Rec1` field (the tail held through
// a shared pointer); Tr a = T {v :: a, kids :: [Tr a]}, the recursion inside a `K1` field.
template <class A>
struct L {
  // Null is the constructor N. The pointer also lets the type contain itself, since shared_ptr
  // accepts a type that is still incomplete.
  std::shared_ptr<const std::pair<A, L<A>>> cell;
};
template <class A>
struct Tr {
  A v;
  std::vector<Tr<A>> kids;
};
// K a = KN | KC a (K a), the recursion a `K1` field (the tail through a shared pointer).
template <class A>
struct KL {
  std::shared_ptr<const std::pair<A, KL<A>>> cell;
};

// Wraps a template in an ordinary type, which can then key an explicit specialisation;
// OptTag::apply<int> is Opt<int>.
#define FX_TAG(T)                    \
  struct T##Tag {                    \
    template <class A>               \
    using apply = T<A>;              \
  };
FX_TAG(Opt)
FX_TAG(Pt)
FX_TAG(Cons)
FX_TAG(Tup)
FX_TAG(Ub)
FX_TAG(Nest)
FX_TAG(Empty)
FX_TAG(L)
FX_TAG(Tr)
FX_TAG(KL)
#undef FX_TAG
}  // namespace fx

namespace platform {
// The reverse lookup: fx::Opt<int> gives type OptTag and elem int. It names the tag, so a fixture
// must go through FX_TAG first.
#define FX_TAGOF(T)           \
  template <class A>          \
  struct TagOf<fx::T<A>> {    \
    using type = fx::T##Tag;  \
    using elem = A;           \
  };
FX_TAGOF(Opt)
FX_TAGOF(Pt)
FX_TAGOF(Cons)
FX_TAGOF(Tup)
FX_TAGOF(Ub)
FX_TAGOF(Nest)
FX_TAGOF(Empty)
FX_TAGOF(L)
FX_TAGOF(Tr)
FX_TAGOF(KL)
#undef FX_TAGOF

using NoSel = MetaSel<"">;

template <>
struct Generic1<fx::OptTag> {
  using None = M1<MetaCons<"None">, U1>;
  template <class A>
  using Some = M1<MetaCons<"Some">, M1<NoSel, Par1<A>>>;
  template <class A>
  using Sum = Plus<None, Some<A>>;
  template <class A>
  using Rep1 = M1<MetaData<"Opt", "Fixtures", "main">, Sum<A>>;
  template <class A>
  static Rep1<A> from1(const fx::Opt<A>& x) {
    // The index given to injectSum is the constructor's position in Sum, so None goes in at 0 and
    // some(5) at 1.
    if (!x.v) return {injectSum<0, Sum<A>>(None{})};
    return {injectSum<1, Sum<A>>(Some<A>{{Par1<A>{*x.v}}})};
  }
  template <class A>
  static fx::Opt<A> to1(const Rep1<A>& r) {
    // r1() is reached only once L1 is ruled out. The path then strips the constructor's M1, the
    // selector's M1 and Par1.
    if (r.unM1.isL1()) return {std::nullopt};
    return {r.unM1.r1().unM1.unM1.unPar1};
  }
};

template <>
struct Generic1<fx::PtTag> {
  // The wrapper decides who handles a field. A caller's element function reaches x through Par1
  // and ops through Rec1, while y in K1 keeps Int's own behaviour: under a reversed element order,
  // y = 0 still sorts before y = 1.
  template <class A>
  using Fields = Times<M1<MetaSel<"x">, Par1<A>>,
                       Times<M1<MetaSel<"y">, K1<Int>>, M1<MetaSel<"+++">, Rec1<std::vector<A>>>>>;
  template <class A>
  using Rep1 = M1<MetaData<"Pt", "Fixtures", "main">, M1<MetaCons<"P", PrefixI, true>, Fields<A>>>;
  template <class A>
  static Rep1<A> from1(const fx::Pt<A>& p) {
    return {{Fields<A>{{Par1<A>{p.x}}, {{K1<Int>{p.y}}, {Rec1<std::vector<A>>{p.ops}}}}}};
  }
  template <class A>
  static fx::Pt<A> to1(const Rep1<A>& r) {
    const auto& f = r.unM1.unM1;
    return {f.left.unM1.unPar1, f.right.left.unM1.unK1, f.right.right.unM1.unRec1};
  }
};

template <>
struct Generic1<fx::ConsTag> {
  template <class A>
  using Two = Times<M1<NoSel, Par1<A>>, M1<NoSel, Par1<A>>>;
  template <class A>
  using Bar = M1<MetaCons<":|", InfixI(Associativity::RightAssociative, 5)>,
                 Times<M1<NoSel, Par1<A>>, M1<NoSel, Rec1<std::vector<A>>>>>;
  template <class A>
  using Foo = M1<MetaCons<"Foo", InfixI(Associativity::LeftAssociative, 4)>, Two<A>>;
  template <class A>
  using Pct = M1<MetaCons<":%">, Two<A>>;
  // The nesting makes index 0 an L1, index 1 an R1 holding an L1, and index 2 an R1 holding an R1.
  // Reordering it would change how values compare.
  template <class A>
  using Sum = Plus<Bar<A>, Plus<Foo<A>, Pct<A>>>;
  template <class A>
  using Rep1 = M1<MetaData<"Cons", "Fixtures", "main">, Sum<A>>;
  template <class A>
  static Rep1<A> from1(const fx::Cons<A>& c) {
    Two<A> two{{Par1<A>{c.a}}, {Par1<A>{c.b}}};
    if (c.which == 0) return {injectSum<0, Sum<A>>(Bar<A>{{{Par1<A>{c.a}}, {Rec1<std::vector<A>>{c.rest}}}})};
    if (c.which == 1) return {injectSum<1, Sum<A>>(Foo<A>{two})};
    // Any which other than 0 or 1 ends up here, and to1 would give it back as 2.
    return {injectSum<2, Sum<A>>(Pct<A>{two})};
  }
  template <class A>
  static fx::Cons<A> to1(const Rep1<A>& r) {
    // The index arrives as a type, so if constexpr can choose a branch at compile time. That is
    // needed because the right field is a list in Bar but a single element in Foo and Pct.
    return visitSum(r.unM1, [](auto index, const auto& con) -> fx::Cons<A> {
      constexpr std::size_t I = decltype(index)::value;
      const auto& f = con.unM1;
      // b has no place in Bar, so it comes back as A{}, whatever it held before. This requires a
      // default-constructible A.
      if constexpr (I == 0) return {0, f.left.unM1.unPar1, f.right.unM1.unRec1, A{}};
      else return {int(I), f.left.unM1.unPar1, {}, f.right.unM1.unPar1};
    });
  }
};

template <>
struct Generic1<fx::TupTag> {
  template <class A>
  using Rep1 = M1<MetaData<"Tup", "Fixtures", "main">,
                  M1<MetaCons<"(,)">, Times<M1<NoSel, Par1<A>>, M1<NoSel, Par1<A>>>>>;
  template <class A>
  static Rep1<A> from1(const fx::Tup<A>& t) {
    return {{{{Par1<A>{t.first}}, {Par1<A>{t.second}}}}};
  }
  template <class A>
  static fx::Tup<A> to1(const Rep1<A>& r) {
    return {r.unM1.unM1.left.unM1.unPar1, r.unM1.unM1.right.unM1.unPar1};
  }
};

template <>
struct Generic1<fx::UbTag> {
  using CU = M1<MetaCons<"U">, M1<NoSel, UInt>>;
  using CD = M1<MetaCons<"D">, M1<NoSel, UDouble>>;
  using CW = M1<MetaCons<"W">, M1<NoSel, UWord>>;
  using Sum = Plus<CU, Plus<CD, CW>>;
  // The form is the same for every A and has no Par1 or Rec1, so a lifted element function has
  // nothing to act on here.
  template <class A>
  using Rep1 = M1<MetaData<"Ub", "Fixtures", "main">, Sum>;
  template <class A>
  static Rep1<A> from1(const fx::Ub<A>& u) {
    if (u.which == 0) return {injectSum<0, Sum>(CU{{UInt{u.i}}})};
    if (u.which == 1) return {injectSum<1, Sum>(CD{{UDouble{u.d}}})};
    return {injectSum<2, Sum>(CW{{UWord{u.w}}})};
  }
};

template <>
struct Generic1<fx::NestTag> {
  template <class A>
  using Rep1 = M1<MetaData<"Nest", "Fixtures", "main">,
                  M1<MetaCons<"N">, M1<NoSel, Comp1<std::vector<Rec1<std::optional<A>>>>>>>;
  template <class A>
  static Rep1<A> from1(const fx::Nest<A>& n) {
    std::vector<Rec1<std::optional<A>>> items;
    // A vector of optionals is a different type from a vector of Rec1 around optionals, so items
    // are wrapped one by one, in order. to1 unwraps them the same way.
    for (const auto& i : n.items) items.push_back({i});
    return {{{Comp1<std::vector<Rec1<std::optional<A>>>>{std::move(items)}}}};
  }
  template <class A>
  static fx::Nest<A> to1(const Rep1<A>& r) {
    fx::Nest<A> n;
    for (const auto& i : r.unM1.unM1.unM1.unComp1) n.items.push_back(i.unRec1);
    return n;
  }
};

template <>
struct Generic1<fx::EmptyTag> {
  template <class A>
  using Rep1 = M1<MetaData<"Empty", "Fixtures", "main">, V1>;
  template <class A>
  static Rep1<A> from1(const fx::Empty<A>&) {
    // C++ can create an fx::Empty value even though the modelled type has none, so a V1 is still
    // returned.
    return {};
  }
  template <class A>
  static fx::Empty<A> to1(const Rep1<A>&) {
    return {};
  }
};

template <>
struct Generic1<fx::LTag> {
  template <class A>
  using N = M1<MetaCons<"N">, U1>;
  template <class A>
  using C = M1<MetaCons<"C">, Times<M1<NoSel, Par1<A>>, M1<NoSel, Rec1<fx::L<A>>>>>;
  template <class A>
  using Rep1 = M1<MetaData<"L", "Fixtures", "main">, Plus<N<A>, C<A>>>;
  template <class A>
  static Rep1<A> from1(const fx::L<A>& l) {
    // Opens one cell only: the tail goes in as an fx::L, not as a nested Rep1. Copying an L copies
    // just its shared pointer, so a long tail costs no more than a short one.
    if (!l.cell) return {injectSum<0, Plus<N<A>, C<A>>>(N<A>{})};
    return {injectSum<1, Plus<N<A>, C<A>>>(C<A>{{{Par1<A>{l.cell->first}}, {Rec1<fx::L<A>>{l.cell->second}}}})};
  }
  template <class A>
  static fx::L<A> to1(const Rep1<A>& r) {
    // The return type must be written out, because a braced return gives the lambda nothing to
    // deduce from.
    return visitSum(r.unM1, [](auto index, const auto& con) -> fx::L<A> {
      if constexpr (decltype(index)::value == 0) return {};
      else return {std::make_shared<const std::pair<A, fx::L<A>>>(con.unM1.left.unM1.unPar1, con.unM1.right.unM1.unRec1)};
    });
  }
};

template <>
struct Generic1<fx::KLTag> {
  template <class A>
  using N = M1<MetaCons<"KN">, U1>;
  // With the tail in K1 rather than Rec1, the generic code handles it through KL's own Eq, Ord and
  // Show instances instead of the lifted ones used for L.
  template <class A>
  using C = M1<MetaCons<"KC">, Times<M1<NoSel, Par1<A>>, M1<NoSel, K1<fx::KL<A>>>>>;
  template <class A>
  using Rep1 = M1<MetaData<"KL", "Fixtures", "main">, Plus<N<A>, C<A>>>;
  template <class A>
  static Rep1<A> from1(const fx::KL<A>& l) {
    if (!l.cell) return {injectSum<0, Plus<N<A>, C<A>>>(N<A>{})};
    return {injectSum<1, Plus<N<A>, C<A>>>(C<A>{{{Par1<A>{l.cell->first}}, {K1<fx::KL<A>>{l.cell->second}}}})};
  }
};

template <>
struct Generic1<fx::TrTag> {
  template <class A>
  using Fields = Times<M1<MetaSel<"v">, Par1<A>>, M1<MetaSel<"kids">, K1<std::vector<fx::Tr<A>>>>>;
  template <class A>
  using Rep1 = M1<MetaData<"Tr", "Fixtures", "main">, M1<MetaCons<"T", PrefixI, true>, Fields<A>>>;
  template <class A>
  static Rep1<A> from1(const fx::Tr<A>& t) {
    return {{Fields<A>{{Par1<A>{t.v}}, {K1<std::vector<fx::Tr<A>>>{t.kids}}}}};
  }
  template <class A>
  static fx::Tr<A> to1(const Rep1<A>& r) {
    const auto& f = r.unM1.unM1;
    // Copies the kids vector and so the whole subtree below it, unlike L, whose tail is shared.
    // Rebuilding a deep tree layer by layer therefore copies the lower layers again and again.
    return {f.left.unM1.unPar1, f.right.unM1.unK1};
  }
};

}  // namespace platform
