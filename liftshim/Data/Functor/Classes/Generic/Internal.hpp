#pragma once
// Equality, ordering, printing and reading for any type constructor with a one-parameter
// generic representation (`platform::Generic1`), plain and lifted over the element.
//
// Every entry point converts its operands with `from1` and walks the representation:
//  - comparison: alternatives are ordered by declaration (the first declared is least),
//    fields are compared first to last and the first difference decides; `M1` is
//    transparent, `K1` uses the field type's own equality and ordering, `Par1` the element
//    relation, `Rec1` and `Comp1` the lifted relation of their constructor; unboxed fields
//    use `eqU…`/`compareU…` (a NaN equals nothing and compares greater in both orders);
//  - printing: the syntax of derived printing (prefix, record, tuple and infix forms, with
//    parentheses decided by precedence); `Options::kompil8ShowBehavior` only changes how
//    unboxed fields print (with their hash suffixes and no parentheses);
//  - reading: exactly what printing produces, any number of balanced parentheses around a
//    whole value; unboxed fields cannot be read.
// Depth: a recursive type is walked one layer per nested call of a field's own class (`K1`,
// `Rec1`, `Comp1`). Comparison and printing pass each such call through the platform's
// stack guard, so a value may be as deep as the thread's stack bound allows (a list-like
// type compares some 350,000 to 970,000 layers and prints some 170,000 to 250,000 at the
// default bound of 128 MiB); reading runs each layer as `readprec::nested` does, so it
// stops at that nesting bound.
// The argument records `Eq1Args`, `Ord1Args`, `Show1Args`, `Read1Args` come in two forms:
// `V4` (the element type's own class, for the structural forms only) and `NonV4` (explicit
// element functions). The entry points build the `NonV4` form; a `V4` record used with a
// representation that touches the element does not compile.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/Classes.hpp>
#include <platform/Data/Eq.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Read/Nested.hpp>
#include <platform/Text/Show.hpp>
#include <platform/System/StackGuard.hpp>

namespace liftshim {

using platform::Char;
using platform::Int;
using platform::Ordering;
using platform::ReadPrec;
using platform::ShowListFn;
using platform::ShowsPrecFn;
using platform::String;
using platform::Word;
using platform::UAddr;
using platform::UChar;
using platform::UDouble;
using platform::UFloat;
using platform::UInt;
using platform::UWord;

// The two forms of argument record a lifted operation receives.
struct V4 {};
struct NonV4 {};

// ---- argument records ----
template <class V, class A, class B>
struct Eq1Args;
template <class A>
struct Eq1Args<V4, A, A> {};
template <class A, class B>
struct Eq1Args<NonV4, A, B> {
  std::function<bool(const A&, const B&)> eq;
};
template <class A>
Eq1Args<V4, A, A> V4Eq1Args() {
  return {};
}
template <class A, class B, class F>
Eq1Args<NonV4, A, B> NonV4Eq1Args(F eq) {
  return {std::function<bool(const A&, const B&)>(std::move(eq))};
}

template <class V, class A, class B>
struct Ord1Args;
template <class A>
struct Ord1Args<V4, A, A> {};
template <class A, class B>
struct Ord1Args<NonV4, A, B> {
  std::function<Ordering(const A&, const B&)> compare;
};
template <class A>
Ord1Args<V4, A, A> V4Ord1Args() {
  return {};
}
template <class A, class B, class F>
Ord1Args<NonV4, A, B> NonV4Ord1Args(F compare) {
  return {std::function<Ordering(const A&, const B&)>(std::move(compare))};
}

template <class V, class A>
struct Show1Args;
template <class A>
struct Show1Args<V4, A> {};
template <class A>
struct Show1Args<NonV4, A> {
  ShowsPrecFn<A> sp;
  ShowListFn<A> sl;
};
template <class A>
Show1Args<V4, A> V4Show1Args() {
  return {};
}
template <class A>
Show1Args<NonV4, A> NonV4Show1Args(ShowsPrecFn<A> sp, ShowListFn<A> sl) {
  return {std::move(sp), std::move(sl)};
}

template <class V, class A>
struct Read1Args;
template <class A>
struct Read1Args<V4, A> {};
template <class A>
struct Read1Args<NonV4, A> {
  ReadPrec<A> rp;
  ReadPrec<std::vector<A>> rl;
};
template <class A>
Read1Args<V4, A> V4Read1Args() {
  return {};
}
template <class A>
Read1Args<NonV4, A> NonV4Read1Args(ReadPrec<A> rp, ReadPrec<std::vector<A>> rl) {
  return {std::move(rp), std::move(rl)};
}

// ---- printing options and constructor classification ----
struct Options {
  bool kompil8ShowBehavior = true;
};
inline constexpr Options defaultOptions{true};
inline constexpr Options latestKompilOptions{true};

struct ConType {
  enum Kind : std::uint8_t { Rec, Tup, Pref, Inf };
  Kind kind;
  std::string_view infixName;  // the constructor's name, for Inf
};
inline constexpr ConType Rec{ConType::Rec, {}};
inline constexpr ConType Tup{ConType::Tup, {}};
inline constexpr ConType Pref{ConType::Pref, {}};
constexpr ConType Inf(std::string_view name) { return ConType{ConType::Inf, name}; }

// ---- unboxed fields ----
inline bool eqUAddr(const UAddr& x, const UAddr& y) { return x.uAddr == y.uAddr; }
inline bool eqUChar(const UChar& x, const UChar& y) { return x.uChar == y.uChar; }
inline bool eqUDouble(const UDouble& x, const UDouble& y) { return x.uDouble == y.uDouble; }
inline bool eqUFloat(const UFloat& x, const UFloat& y) { return x.uFloat == y.uFloat; }
inline bool eqUInt(const UInt& x, const UInt& y) { return x.uInt == y.uInt; }
inline bool eqUWord(const UWord& x, const UWord& y) { return x.uWord == y.uWord; }

namespace detail {
template <class T>
Ordering compareScalar(T x, T y) {
  return x < y ? Ordering::LT : x == y ? Ordering::EQ : Ordering::GT;
}
// Equal when IEEE-equal, else less when x < y, else greater (so a NaN is greater both ways).
template <class T>
Ordering compareIeee(T x, T y) {
  return x == y ? Ordering::EQ : x < y ? Ordering::LT : Ordering::GT;
}
}  // namespace detail

inline Ordering compareUAddr(const UAddr& x, const UAddr& y) {
  return detail::compareScalar(reinterpret_cast<std::uintptr_t>(x.uAddr), reinterpret_cast<std::uintptr_t>(y.uAddr));
}
inline Ordering compareUChar(const UChar& x, const UChar& y) { return detail::compareScalar(x.uChar, y.uChar); }
inline Ordering compareUDouble(const UDouble& x, const UDouble& y) { return detail::compareIeee(x.uDouble, y.uDouble); }
inline Ordering compareUFloat(const UFloat& x, const UFloat& y) { return detail::compareIeee(x.uFloat, y.uFloat); }
inline Ordering compareUInt(const UInt& x, const UInt& y) { return detail::compareScalar(x.uInt, y.uInt); }
inline Ordering compareUWord(const UWord& x, const UWord& y) { return detail::compareScalar(x.uWord, y.uWord); }

// Unboxed field printers: with kompil8ShowBehavior the hash-suffixed literal at precedence 0,
// otherwise the boxed number or character at the given precedence.
void uCharShowsPrec(const Options& o, int p, const UChar& x, String& out);
void uDoubleShowsPrec(const Options& o, int p, const UDouble& x, String& out);
void uFloatShowsPrec(const Options& o, int p, const UFloat& x, String& out);
void uIntShowsPrec(const Options& o, int p, const UInt& x, String& out);
void uWordShowsPrec(const Options& o, int p, const UWord& x, String& out);

// True for a name that begins with an ASCII operator character (! # $ % & * + . / < = > ? @ \ ^
// | ~ -) or with a non-ASCII Unicode symbol; the colon is not one.
bool isSymVar(std::u32string_view name);
bool isSymVar(std::string_view utf8Name);

// ---- element policies: how each form reaches the element ----
namespace detail {
// A field handed to another type's class (`K1` to the field type's own relation or
// printer, `Rec1` and `Comp1` to their constructor's lifted one). That type may be the one
// being walked, so the walk of a recursive type nests one such call per layer of the value;
// each goes through the platform's stack guard, so a value may be as deep as the thread's
// stack bound allows.
template <class F>
auto intoField(F&& f) {
  using R = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<R>) {
    platform::withStackRoom(f);
  } else {
    std::optional<R> r;
    platform::withStackRoom([&] { r.emplace(f()); });
    return std::move(*r);
  }
}
struct PlatformEq {
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return platform::Eq<T>::eq(a, b);
  }
};
struct PlatformCompare {
  template <class T>
  Ordering operator()(const T& a, const T& b) const {
    return platform::Ord<T>::compare(a, b);
  }
};
// The V4 form reaches no element: the structural forms pass it through, the others reject it.
struct V4Element {
  template <class T, class U>
  bool operator()(const T&, const U&) const {
    static_assert(platform::detail::alwaysFalse<T>, "the V4 argument form does not reach the element");
    return false;
  }
};
template <class V, class A, class B>
auto eqElement(const Eq1Args<V, A, B>& args) {
  if constexpr (std::is_same_v<V, NonV4>) return args.eq;
  else return V4Element{};
}
template <class V, class A, class B>
auto compareElement(const Ord1Args<V, A, B>& args) {
  if constexpr (std::is_same_v<V, NonV4>) return args.compare;
  else return V4Element{};
}

template <class X, class Y>
struct EqForm;
template <>
struct EqForm<platform::U1, platform::U1> {
  template <class E>
  static bool eq(const E&, const platform::U1&, const platform::U1&) {
    return true;
  }
};
template <>
struct EqForm<platform::V1, platform::V1> {
  template <class E>
  static bool eq(const E&, const platform::V1&, const platform::V1&) {
    return true;
  }
};
template <class C>
struct EqForm<platform::K1<C>, platform::K1<C>> {
  template <class E>
  static bool eq(const E&, const platform::K1<C>& x, const platform::K1<C>& y) {
    return intoField([&] { return platform::Eq<C>::eq(x.unK1, y.unK1); });
  }
};
template <class M, class F, class G>
struct EqForm<platform::M1<M, F>, platform::M1<M, G>> {
  template <class E>
  static bool eq(const E& e, const platform::M1<M, F>& x, const platform::M1<M, G>& y) {
    return EqForm<F, G>::eq(e, x.unM1, y.unM1);
  }
};
template <class L, class R, class L2, class R2>
struct EqForm<platform::Plus<L, R>, platform::Plus<L2, R2>> {
  template <class E>
  static bool eq(const E& e, const platform::Plus<L, R>& x, const platform::Plus<L2, R2>& y) {
    if (x.isL1() != y.isL1()) return false;
    return x.isL1() ? EqForm<L, L2>::eq(e, x.l1(), y.l1()) : EqForm<R, R2>::eq(e, x.r1(), y.r1());
  }
};
template <class L, class R, class L2, class R2>
struct EqForm<platform::Times<L, R>, platform::Times<L2, R2>> {
  template <class E>
  static bool eq(const E& e, const platform::Times<L, R>& x, const platform::Times<L2, R2>& y) {
    return EqForm<L, L2>::eq(e, x.left, y.left) && EqForm<R, R2>::eq(e, x.right, y.right);
  }
};
template <class P, class Q>
struct EqForm<platform::Par1<P>, platform::Par1<Q>> {
  template <class E>
  static bool eq(const E& e, const platform::Par1<P>& x, const platform::Par1<Q>& y) {
    return e(x.unPar1, y.unPar1);
  }
};
template <class FP, class FQ>
struct EqForm<platform::Rec1<FP>, platform::Rec1<FQ>> {
  template <class E>
  static bool eq(const E& e, const platform::Rec1<FP>& x, const platform::Rec1<FQ>& y) {
    return intoField([&] { return platform::liftEq(e, x.unRec1, y.unRec1); });
  }
};
template <class FGP, class FGQ>
struct EqForm<platform::Comp1<FGP>, platform::Comp1<FGQ>> {
  template <class E>
  static bool eq(const E& e, const platform::Comp1<FGP>& x, const platform::Comp1<FGQ>& y) {
    using GP = platform::elemOf<FGP>;
    using GQ = platform::elemOf<FGQ>;
    return intoField([&] {
      return platform::liftEq([&e](const GP& a, const GQ& b) { return EqForm<GP, GQ>::eq(e, a, b); }, x.unComp1,
                              y.unComp1);
    });
  }
};
#define LIFTSHIM_UNBOXED_EQ(T)                                                        \
  template <>                                                                         \
  struct EqForm<T, T> {                                                               \
    template <class E>                                                                \
    static bool eq(const E&, const T& x, const T& y) {                                \
      return eq##T(x, y);                                                             \
    }                                                                                 \
  };                                                                                  \
  template <>                                                                         \
  struct OrdForm<T, T> {                                                              \
    template <class E>                                                                \
    static Ordering compare(const E&, const T& x, const T& y) {                       \
      return compare##T(x, y);                                                        \
    }                                                                                 \
  };

template <class X, class Y>
struct OrdForm;
template <>
struct OrdForm<platform::U1, platform::U1> {
  template <class E>
  static Ordering compare(const E&, const platform::U1&, const platform::U1&) {
    return Ordering::EQ;
  }
};
template <>
struct OrdForm<platform::V1, platform::V1> {
  template <class E>
  static Ordering compare(const E&, const platform::V1&, const platform::V1&) {
    return Ordering::EQ;
  }
};
template <class C>
struct OrdForm<platform::K1<C>, platform::K1<C>> {
  template <class E>
  static Ordering compare(const E&, const platform::K1<C>& x, const platform::K1<C>& y) {
    return intoField([&] { return platform::Ord<C>::compare(x.unK1, y.unK1); });
  }
};
template <class M, class F, class G>
struct OrdForm<platform::M1<M, F>, platform::M1<M, G>> {
  template <class E>
  static Ordering compare(const E& e, const platform::M1<M, F>& x, const platform::M1<M, G>& y) {
    return OrdForm<F, G>::compare(e, x.unM1, y.unM1);
  }
};
template <class L, class R, class L2, class R2>
struct OrdForm<platform::Plus<L, R>, platform::Plus<L2, R2>> {
  template <class E>
  static Ordering compare(const E& e, const platform::Plus<L, R>& x, const platform::Plus<L2, R2>& y) {
    if (x.isL1() && y.isL1()) return OrdForm<L, L2>::compare(e, x.l1(), y.l1());
    if (!x.isL1() && !y.isL1()) return OrdForm<R, R2>::compare(e, x.r1(), y.r1());
    return x.isL1() ? Ordering::LT : Ordering::GT;
  }
};
template <class L, class R, class L2, class R2>
struct OrdForm<platform::Times<L, R>, platform::Times<L2, R2>> {
  template <class E>
  static Ordering compare(const E& e, const platform::Times<L, R>& x, const platform::Times<L2, R2>& y) {
    Ordering o = OrdForm<L, L2>::compare(e, x.left, y.left);
    return o != Ordering::EQ ? o : OrdForm<R, R2>::compare(e, x.right, y.right);
  }
};
template <class P, class Q>
struct OrdForm<platform::Par1<P>, platform::Par1<Q>> {
  template <class E>
  static Ordering compare(const E& e, const platform::Par1<P>& x, const platform::Par1<Q>& y) {
    return e(x.unPar1, y.unPar1);
  }
};
template <class FP, class FQ>
struct OrdForm<platform::Rec1<FP>, platform::Rec1<FQ>> {
  template <class E>
  static Ordering compare(const E& e, const platform::Rec1<FP>& x, const platform::Rec1<FQ>& y) {
    return intoField([&] { return platform::liftCompare(e, x.unRec1, y.unRec1); });
  }
};
template <class FGP, class FGQ>
struct OrdForm<platform::Comp1<FGP>, platform::Comp1<FGQ>> {
  template <class E>
  static Ordering compare(const E& e, const platform::Comp1<FGP>& x, const platform::Comp1<FGQ>& y) {
    using GP = platform::elemOf<FGP>;
    using GQ = platform::elemOf<FGQ>;
    return intoField([&] {
      return platform::liftCompare([&e](const GP& a, const GQ& b) { return OrdForm<GP, GQ>::compare(e, a, b); },
                                   x.unComp1, y.unComp1);
    });
  }
};
LIFTSHIM_UNBOXED_EQ(UAddr)
LIFTSHIM_UNBOXED_EQ(UChar)
LIFTSHIM_UNBOXED_EQ(UDouble)
LIFTSHIM_UNBOXED_EQ(UFloat)
LIFTSHIM_UNBOXED_EQ(UInt)
LIFTSHIM_UNBOXED_EQ(UWord)
#undef LIFTSHIM_UNBOXED_EQ
}  // namespace detail

// ---- the comparison classes ----
template <class X>
concept GEq = requires { sizeof(detail::EqForm<X, X>); };
template <class X>
concept GOrd = GEq<X> && requires { sizeof(detail::OrdForm<X, X>); };

// The lifted forms take the argument record as the class index: a representation X is in
// `GEq1<V, X>` / `GOrd1<V, X>` when its form has the comparison walk (its superclass, the
// plain comparison of X, is the same walk with the element's own relation). A `V4` record
// reaching the element does not compile.
template <class V, class X>
concept GEq1 = (std::is_same_v<V, V4> || std::is_same_v<V, NonV4>) && GEq<X>;
template <class V, class X>
concept GOrd1 = GEq1<V, X> && GOrd<X>;

template <GEq X>
bool geq(const X& x, const X& y) {
  return detail::EqForm<X, X>::eq(detail::PlatformEq{}, x, y);
}
template <class V, class A, class B, class X, class Y>
bool gliftEq(const Eq1Args<V, A, B>& args, const X& x, const Y& y) {
  return detail::EqForm<X, Y>::eq(detail::eqElement(args), x, y);
}
template <GOrd X>
Ordering gcompare(const X& x, const X& y) {
  return detail::OrdForm<X, X>::compare(detail::PlatformCompare{}, x, y);
}
template <class V, class A, class B, class X, class Y>
Ordering gliftCompare(const Ord1Args<V, A, B>& args, const X& x, const Y& y) {
  return detail::OrdForm<X, Y>::compare(detail::compareElement(args), x, y);
}

template <class FA>
bool eqDefault(const FA& x, const FA& y) {
  auto rx = platform::from1(x);
  auto ry = platform::from1(y);
  return geq(rx, ry);
}
template <class Fn, class FA, class FB>
bool liftEqDefault(Fn eq, const FA& x, const FB& y) {
  auto rx = platform::from1(x);
  auto ry = platform::from1(y);
  return gliftEq(NonV4Eq1Args<platform::elemOf<FA>, platform::elemOf<FB>>(std::move(eq)), rx, ry);
}
// The options are accepted and ignored.
template <class Fn, class FA, class FB>
bool liftEqOptions(const Options&, Fn eq, const FA& x, const FB& y) {
  return liftEqDefault(std::move(eq), x, y);
}
template <class FA>
Ordering compareDefault(const FA& x, const FA& y) {
  auto rx = platform::from1(x);
  auto ry = platform::from1(y);
  return gcompare(rx, ry);
}
template <class Fn, class FA, class FB>
Ordering liftCompareDefault(Fn compare, const FA& x, const FB& y) {
  auto rx = platform::from1(x);
  auto ry = platform::from1(y);
  return gliftCompare(NonV4Ord1Args<platform::elemOf<FA>, platform::elemOf<FB>>(std::move(compare)), rx, ry);
}
template <class Fn, class FA, class FB>
Ordering liftCompareOptions(const Options&, Fn compare, const FA& x, const FB& y) {
  return liftCompareDefault(std::move(compare), x, y);
}

// ---- printing ----

// True only for a constructor without fields (`U1`, through `M1`); never looks at a value.
template <class F>
struct IsNullaryCon : std::false_type {};
template <>
struct IsNullaryCon<platform::U1> : std::true_type {};
template <class M, class F>
struct IsNullaryCon<platform::M1<M, F>> : IsNullaryCon<F> {};
template <class F>
constexpr bool isNullaryCon(const F&) {
  return IsNullaryCon<F>::value;
}

namespace detail {
template <class Meta>
concept DatatypeMeta = requires { Meta::datatypeName(); };
template <class Meta>
concept ConsMeta = requires { Meta::conName(); };
template <class Meta>
concept SelMeta = requires { Meta::selName(); };

template <class Meta>
constexpr bool isTupleName() {
  std::string_view n = Meta::conName();
  return n.size() >= 2 && n[0] == '(' && n[1] == ',';
}
template <class Meta>
constexpr ConType conTypeOf() {
  if (Meta::conIsRecord()) return Rec;
  if (isTupleName<Meta>()) return Tup;
  if (!Meta::conFixity().infix) return Pref;
  return Inf(Meta::conName());
}
// The element printers of the plain form: the element type's own printing.
struct PlatformShow {
  template <class A>
  ShowsPrecFn<A> sp() const {
    return [](int d, const A& x, String& out) { platform::Show<A>::showsPrec(d, x, out); };
  }
  template <class A>
  ShowListFn<A> sl() const {
    return [](std::span<const A> xs, String& out) { platform::Show<A>::showList(xs, out); };
  }
};
template <class A>
struct ArgsShow {
  const Show1Args<NonV4, A>* args;
  template <class T>
  ShowsPrecFn<T> sp() const {
    static_assert(std::is_same_v<T, A>, "the element printer serves the element type only");
    return args->sp;
  }
  template <class T>
  ShowListFn<T> sl() const {
    static_assert(std::is_same_v<T, A>, "the element printer serves the element type only");
    return args->sl;
  }
};
struct V4Show {
  template <class T>
  ShowsPrecFn<T> sp() const {
    static_assert(platform::detail::alwaysFalse<T>, "the V4 argument form does not reach the element");
    return {};
  }
  template <class T>
  ShowListFn<T> sl() const {
    static_assert(platform::detail::alwaysFalse<T>, "the V4 argument form does not reach the element");
    return {};
  }
};
}  // namespace detail

// One field: bare at the given precedence when it has no name; otherwise "name = " and the
// value at precedence 0, an operator name in parentheses.
template <class Meta, class Field>
void s1ShowsPrec(Field&& field, int precedence, String& out) {
  std::string_view name = Meta::selName();
  if (name.empty()) return field(precedence);
  bool sym = isSymVar(name);
  if (sym) out.push_back(U'(');
  platform::showString(platform::fromUtf8(name), out);
  if (sym) out.push_back(U')');
  platform::showString(" = ", out);
  field(0);
}

// Two halves of a constructor's fields, separated as the constructor's form requires.
template <class Left, class Right>
void productShowsPrec(Left&& left, Right&& right, const ConType& t, int n, String& out) {
  switch (t.kind) {
    case ConType::Rec:
      left(0);
      platform::showString(", ", out);
      right(0);
      return;
    case ConType::Tup:
      left(0);
      out.push_back(U',');
      right(0);
      return;
    case ConType::Pref:
      left(n);
      out.push_back(U' ');
      right(n);
      return;
    case ConType::Inf:
      left(n);
      out.push_back(U' ');
      if (!t.infixName.empty() && t.infixName[0] == ':') {
        platform::showString(platform::fromUtf8(t.infixName), out);
      } else {
        out.push_back(U'`');
        platform::showString(platform::fromUtf8(t.infixName), out);
        out.push_back(U'`');
      }
      out.push_back(U' ');
      right(n);
      return;
  }
}

// One constructor: `fields(t, p)` prints its fields with classification t at precedence p.
template <class Meta, class Fields>
void c1ShowsPrec(bool nullary, Fields&& fields, int d, String& out) {
  constexpr ConType t = detail::conTypeOf<Meta>();
  constexpr bool tuple = detail::isTupleName<Meta>();
  constexpr platform::FixityI fixity = Meta::conFixity();
  if constexpr (fixity.infix) {
    constexpr int m = fixity.fixity.precedence;
    platform::showParen(d > m, out, [&] { fields(t, m + 1); });
  } else {
    std::string_view name = Meta::conName();
    platform::showParen(d > 10 && !nullary && !tuple, out, [&] {
      if (!tuple) {
        bool op = !name.empty() && name[0] == ':';
        if (op) out.push_back(U'(');
        platform::showString(platform::fromUtf8(name), out);
        if (op) out.push_back(U')');
      }
      if (!nullary && !tuple) out.push_back(U' ');
      if (t.kind == ConType::Rec) {
        out.push_back(U'{');
        fields(t, 11);
        out.push_back(U'}');
      } else if (t.kind == ConType::Tup) {
        out.push_back(U'(');
        fields(t, 11);
        out.push_back(U')');
      } else {
        fields(t, 11);
      }
    });
  }
}

// A value of a type without constructors cannot exist; reaching one is a program error.
[[noreturn]] void v1ShowsPrec(int d, const platform::V1& x, String& out);

namespace detail {
template <class X>
struct ShowConForm;
template <>
struct ShowConForm<platform::U1> {
  template <class E>
  static void show(const Options&, const ConType&, const E&, int, const platform::U1&, String&) {}
};
template <class C>
struct ShowConForm<platform::K1<C>> {
  template <class E>
  static void show(const Options&, const ConType&, const E&, int n, const platform::K1<C>& x, String& out) {
    intoField([&] { platform::Show<C>::showsPrec(n, x.unK1, out); });
  }
};
template <class P>
struct ShowConForm<platform::Par1<P>> {
  template <class E>
  static void show(const Options&, const ConType&, const E& e, int n, const platform::Par1<P>& x, String& out) {
    e.template sp<P>()(n, x.unPar1, out);
  }
};
template <class FP>
struct ShowConForm<platform::Rec1<FP>> {
  template <class E>
  static void show(const Options&, const ConType&, const E& e, int n, const platform::Rec1<FP>& x, String& out) {
    using A = platform::elemOf<FP>;
    intoField([&] { platform::liftShowsPrec<FP, A>(e.template sp<A>(), e.template sl<A>(), n, x.unRec1, out); });
  }
};
template <class FGP>
struct ShowConForm<platform::Comp1<FGP>> {
  template <class E>
  static void show(const Options& o, const ConType& t, const E& e, int n, const platform::Comp1<FGP>& x,
                   String& out) {
    using GP = platform::elemOf<FGP>;
    ShowsPrecFn<GP> spG = [o, t, e](int p, const GP& g, String& out2) { ShowConForm<GP>::show(o, t, e, p, g, out2); };
    ShowListFn<GP> slG = [spG](std::span<const GP> gs, String& out2) {
      platform::showListWith(gs, out2, [&](const GP& g, String& out3) { spG(0, g, out3); });
    };
    intoField([&] { platform::liftShowsPrec<FGP, GP>(spG, slG, n, x.unComp1, out); });
  }
};
template <class M, class F>
  requires SelMeta<M>
struct ShowConForm<platform::M1<M, F>> {
  template <class E>
  static void show(const Options& o, const ConType& t, const E& e, int n, const platform::M1<M, F>& x, String& out) {
    s1ShowsPrec<M>([&](int p) { ShowConForm<F>::show(o, t, e, p, x.unM1, out); }, n, out);
  }
};
template <class L, class R>
struct ShowConForm<platform::Times<L, R>> {
  template <class E>
  static void show(const Options& o, const ConType& t, const E& e, int n, const platform::Times<L, R>& x,
                   String& out) {
    productShowsPrec([&](int p) { ShowConForm<L>::show(o, t, e, p, x.left, out); },
                     [&](int p) { ShowConForm<R>::show(o, t, e, p, x.right, out); }, t, n, out);
  }
};
#define LIFTSHIM_UNBOXED_SHOW(T, printer)                                                    \
  template <>                                                                                \
  struct ShowConForm<T> {                                                                    \
    template <class E>                                                                       \
    static void show(const Options& o, const ConType&, const E&, int n, const T& x, String& out) { \
      printer(o, n, x, out);                                                                 \
    }                                                                                        \
  };
LIFTSHIM_UNBOXED_SHOW(UChar, uCharShowsPrec)
LIFTSHIM_UNBOXED_SHOW(UDouble, uDoubleShowsPrec)
LIFTSHIM_UNBOXED_SHOW(UFloat, uFloatShowsPrec)
LIFTSHIM_UNBOXED_SHOW(UInt, uIntShowsPrec)
LIFTSHIM_UNBOXED_SHOW(UWord, uWordShowsPrec)
#undef LIFTSHIM_UNBOXED_SHOW
}  // namespace detail

namespace detail {
template <class X>
struct ShowForm;
template <>
struct ShowForm<platform::V1> {
  template <class E>
  static void show(const Options&, const E&, int d, const platform::V1& x, String& out) {
    v1ShowsPrec(d, x, out);
  }
};
template <class L, class R>
struct ShowForm<platform::Plus<L, R>> {
  template <class E>
  static void show(const Options& o, const E& e, int d, const platform::Plus<L, R>& x, String& out) {
    if (x.isL1()) ShowForm<L>::show(o, e, d, x.l1(), out);
    else ShowForm<R>::show(o, e, d, x.r1(), out);
  }
};
template <class M, class F>
  requires DatatypeMeta<M>
struct ShowForm<platform::M1<M, F>> {
  template <class E>
  static void show(const Options& o, const E& e, int d, const platform::M1<M, F>& x, String& out) {
    ShowForm<F>::show(o, e, d, x.unM1, out);
  }
};
template <class M, class F>
  requires ConsMeta<M>
struct ShowForm<platform::M1<M, F>> {
  template <class E>
  static void show(const Options& o, const E& e, int d, const platform::M1<M, F>& x, String& out) {
    c1ShowsPrec<M>(IsNullaryCon<F>::value,
                   [&](const ConType& t, int p) { ShowConForm<F>::show(o, t, e, p, x.unM1, out); }, d, out);
  }
};
}  // namespace detail

template <class X>
concept GShow = requires { sizeof(detail::ShowForm<X>); };

template <GShow X>
void gshowsPrec(const Options& o, int d, const X& x, String& out) {
  detail::ShowForm<X>::show(o, detail::PlatformShow{}, d, x, out);
}
template <class V, class A, class X>
void gliftShowsPrec(const Options& o, const Show1Args<V, A>& args, int d, const X& x, String& out) {
  if constexpr (std::is_same_v<V, NonV4>) detail::ShowForm<X>::show(o, detail::ArgsShow<A>{&args}, d, x, out);
  else detail::ShowForm<X>::show(o, detail::V4Show{}, d, x, out);
}

// The lifted class over the argument record: `GShow1<V, X>` when X's datatype form prints.
template <class V, class X>
concept GShow1 = (std::is_same_v<V, V4> || std::is_same_v<V, NonV4>) && GShow<X>;

// The fields of one constructor (the form inside its constructor metadata), printed with
// the classification t at precedence d: the constructor-level classes and their operations.
template <class X>
concept GShowCon = requires { sizeof(detail::ShowConForm<X>); };
template <class V, class X>
concept GShow1Con = (std::is_same_v<V, V4> || std::is_same_v<V, NonV4>) && GShowCon<X>;

template <GShowCon X>
void gshowsPrecCon(const Options& o, const ConType& t, int d, const X& x, String& out) {
  detail::ShowConForm<X>::show(o, t, detail::PlatformShow{}, d, x, out);
}
template <class V, class A, class X>
  requires GShow1Con<V, X>
void gliftShowsPrecCon(const Options& o, const ConType& t, const Show1Args<V, A>& args, int d, const X& x,
                       String& out) {
  if constexpr (std::is_same_v<V, NonV4>) detail::ShowConForm<X>::show(o, t, detail::ArgsShow<A>{&args}, d, x, out);
  else detail::ShowConForm<X>::show(o, t, detail::V4Show{}, d, x, out);
}

template <class FA>
void showsPrecOptions(const Options& o, int d, const FA& x, String& out) {
  gshowsPrec(o, d, platform::from1(x), out);
}
template <class FA>
void showsPrecDefault(int d, const FA& x, String& out) {
  showsPrecOptions(defaultOptions, d, x, out);
}
template <class FA, class A = platform::elemOf<FA>>
void liftShowsPrecOptions(const Options& o, const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d, const FA& x,
                          String& out) {
  gliftShowsPrec(o, NonV4Show1Args<A>(sp, sl), d, platform::from1(x), out);
}
template <class FA, class A = platform::elemOf<FA>>
void liftShowsPrecDefault(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d, const FA& x, String& out) {
  liftShowsPrecOptions(defaultOptions, sp, sl, d, x, out);
}

// ---- reading ----

// True only for a datatype without constructors (`V1`); never looks at a value.
template <class F>
struct IsNullaryDataType : std::false_type {};
template <>
struct IsNullaryDataType<platform::V1> : std::true_type {};
template <class F>
constexpr bool isNullaryDataType(const F&) {
  return IsNullaryDataType<F>::value;
}

namespace detail {
using ReadUnit = platform::readp::Unit;
ReadPrec<ReadUnit> expectPunc(std::string_view p);
ReadPrec<ReadUnit> expectSymbol(std::string_view utf8Name);
// The identifier lexemes of a name: a trailing '#' is a symbol lexeme of its own.
ReadPrec<ReadUnit> expectIdentifier(std::string_view utf8Name);
// The operator between the fields of one product, for classification t.
ReadPrec<ReadUnit> productSeparator(const ConType& t);

struct PlatformRead {
  template <class A>
  ReadPrec<A> rp() const {
    return platform::Read<A>::readPrec();
  }
  template <class A>
  ReadPrec<std::vector<A>> rl() const {
    return platform::Read<A>::readListPrec();
  }
};
template <class A>
struct ArgsRead {
  ReadPrec<A> rpA;
  ReadPrec<std::vector<A>> rlA;
  template <class T>
  ReadPrec<T> rp() const {
    static_assert(std::is_same_v<T, A>, "the element reader serves the element type only");
    return rpA;
  }
  template <class T>
  ReadPrec<std::vector<T>> rl() const {
    static_assert(std::is_same_v<T, A>, "the element reader serves the element type only");
    return rlA;
  }
};
struct V4Read {
  template <class T>
  ReadPrec<T> rp() const {
    static_assert(platform::detail::alwaysFalse<T>, "the V4 argument form does not reach the element");
    return platform::readprec::pfail<T>();
  }
  template <class T>
  ReadPrec<std::vector<T>> rl() const {
    static_assert(platform::detail::alwaysFalse<T>, "the V4 argument form does not reach the element");
    return platform::readprec::pfail<std::vector<T>>();
  }
};
}  // namespace detail

// One field: unnamed, one precedence step up; named, "name", "=", and the value at
// precedence 0 (an operator name in parentheses).
template <class Meta, class T>
ReadPrec<T> s1ReadPrec(ReadPrec<T> field) {
  namespace rp = platform::readprec;
  std::string_view name = Meta::selName();
  if (name.empty()) return rp::step(std::move(field));
  ReadPrec<detail::ReadUnit> label =
      isSymVar(name) ? detail::expectPunc("(").then(detail::expectSymbol(name)).then(detail::expectPunc(")"))
                     : detail::expectIdentifier(name);
  return label.then(detail::expectPunc("=")).then(rp::reset(std::move(field)));
}

// One constructor: `fields(t)` reads its fields with classification t.
template <class Meta, class Fields>
auto c1ReadPrec(bool nullary, Fields&& fields) {
  namespace rp = platform::readprec;
  constexpr ConType t = detail::conTypeOf<Meta>();
  constexpr platform::FixityI fixity = Meta::conFixity();
  using T = typename std::remove_cvref_t<decltype(fields(t))>::value_type;
  if constexpr (fixity.infix) {
    return rp::prec(fixity.fixity.precedence, fields(t));
  } else {
    std::string_view name = Meta::conName();
    ReadPrec<detail::ReadUnit> head = rp::pure(detail::ReadUnit{});
    if (!detail::isTupleName<Meta>()) {
      head = !name.empty() && name[0] == ':'
                 ? detail::expectPunc("(").then(detail::expectSymbol(name)).then(detail::expectPunc(")"))
                 : detail::expectIdentifier(name);
    }
    ReadPrec<T> body = t.kind == ConType::Rec   ? detail::expectPunc("{").then(fields(t)).before(detail::expectPunc("}"))
                       : t.kind == ConType::Tup ? platform::readprec::paren(fields(t))
                                                : fields(t);
    ReadPrec<T> whole = head.then(std::move(body));
    if (nullary) return whole;
    return rp::prec(Meta::conIsRecord() ? 11 : 10, std::move(whole));
  }
}

namespace detail {
template <class X>
struct ReadConForm;
template <>
struct ReadConForm<platform::U1> {
  template <class E>
  static ReadPrec<platform::U1> read(const ConType&, const E&) {
    return platform::readprec::pure(platform::U1{});
  }
};
// The readers of `K1` and `Rec1` fields are built when they run, as one more layer of
// `readprec::nested`: the field may be the type being read itself (a recursive type), whose
// reader would otherwise be built inside its own building without end, and the layers of
// deeply nested input stay within the nesting bound and the stack.
template <class C>
struct ReadConForm<platform::K1<C>> {
  template <class E>
  static ReadPrec<platform::K1<C>> read(const ConType&, const E&) {
    return platform::readprec::nested(ReadPrec<C>([](int d) { return platform::Read<C>::readPrec().at(d); }))
        .map([](const C& c) { return platform::K1<C>{c}; });
  }
};
template <class P>
struct ReadConForm<platform::Par1<P>> {
  template <class E>
  static ReadPrec<platform::Par1<P>> read(const ConType&, const E& e) {
    return e.template rp<P>().map([](const P& x) { return platform::Par1<P>{x}; });
  }
};
template <class FP>
struct ReadConForm<platform::Rec1<FP>> {
  template <class E>
  static ReadPrec<platform::Rec1<FP>> read(const ConType&, const E& e) {
    using A = platform::elemOf<FP>;
    using F = platform::tagOf<FP>;
    ReadPrec<A> rp = e.template rp<A>();
    // The list reader is held through one shared copy: each layer of a recursive type wraps
    // the one it was given, and copying the wrappers by value would cost the depth per layer.
    auto shared = std::make_shared<const ReadPrec<std::vector<A>>>(e.template rl<A>());
    ReadPrec<std::vector<A>> rl = platform::readprec::reset(
        ReadPrec<std::vector<A>>([shared](int d) { return shared->at(d); }));
    return platform::readprec::nested(
               ReadPrec<FP>([rp, rl](int d) { return platform::liftReadPrec<F, A>(rp, rl).at(d); }))
        .map([](const FP& x) { return platform::Rec1<FP>{x}; });
  }
};
template <class FGP>
struct ReadConForm<platform::Comp1<FGP>> {
  template <class E>
  static ReadPrec<platform::Comp1<FGP>> read(const ConType& t, const E& e) {
    using GP = platform::elemOf<FGP>;
    using F = platform::tagOf<FGP>;
    ReadPrec<GP> inner = ReadConForm<GP>::read(t, e);
    return platform::liftReadPrec<F, GP>(inner, platform::readprec::reset(platform::readprec::list(inner)))
        .map([](const FGP& x) { return platform::Comp1<FGP>{x}; });
  }
};
template <class M, class F>
  requires SelMeta<M>
struct ReadConForm<platform::M1<M, F>> {
  template <class E>
  static ReadPrec<platform::M1<M, F>> read(const ConType& t, const E& e) {
    return s1ReadPrec<M>(ReadConForm<F>::read(t, e)).map([](const F& x) { return platform::M1<M, F>{x}; });
  }
};
template <class L, class R>
struct ReadConForm<platform::Times<L, R>> {
  template <class E>
  static ReadPrec<platform::Times<L, R>> read(const ConType& t, const E& e) {
    ReadPrec<R> right = ReadConForm<R>::read(t, e);
    ReadPrec<ReadUnit> sep = productSeparator(t);
    return ReadConForm<L>::read(t, e).bind([sep, right](const L& l) {
      return sep.then(right.map([l](const R& r) { return platform::Times<L, R>{l, r}; }));
    });
  }
};

template <class X>
struct ReadForm;
template <>
struct ReadForm<platform::V1> {
  template <class E>
  static ReadPrec<platform::V1> read(const E&) {
    return platform::readprec::pfail<platform::V1>();
  }
};
template <class L, class R>
struct ReadForm<platform::Plus<L, R>> {
  template <class E>
  static ReadPrec<platform::Plus<L, R>> read(const E& e) {
    return platform::readprec::alt(ReadForm<L>::read(e).map([](const L& x) { return platform::L1<L, R>(x); }),
                                   ReadForm<R>::read(e).map([](const R& x) { return platform::R1<L, R>(x); }));
  }
};
template <class M, class F>
  requires DatatypeMeta<M>
struct ReadForm<platform::M1<M, F>> {
  template <class E>
  static ReadPrec<platform::M1<M, F>> read(const E& e) {
    ReadPrec<F> inner = ReadForm<F>::read(e);
    if constexpr (!IsNullaryDataType<F>::value) inner = platform::readprec::parens(std::move(inner));
    return inner.map([](const F& x) { return platform::M1<M, F>{x}; });
  }
};
template <class M, class F>
  requires ConsMeta<M>
struct ReadForm<platform::M1<M, F>> {
  template <class E>
  static ReadPrec<platform::M1<M, F>> read(const E& e) {
    return c1ReadPrec<M>(IsNullaryCon<F>::value, [e](const ConType& t) { return ReadConForm<F>::read(t, e); })
        .map([](const F& x) { return platform::M1<M, F>{x}; });
  }
};
}  // namespace detail

template <class X>
concept GRead = requires { sizeof(detail::ReadForm<X>); };

template <GRead X>
ReadPrec<X> greadPrec() {
  return detail::ReadForm<X>::read(detail::PlatformRead{});
}
template <class X, class V, class A>
ReadPrec<X> gliftReadPrec(const Read1Args<V, A>& args) {
  if constexpr (std::is_same_v<V, NonV4>) return detail::ReadForm<X>::read(detail::ArgsRead<A>{args.rp, args.rl});
  else return detail::ReadForm<X>::read(detail::V4Read{});
}

template <class V, class X>
concept GRead1 = (std::is_same_v<V, V4> || std::is_same_v<V, NonV4>) && GRead<X>;

// The fields of one constructor read with the classification t: what `gshowsPrecCon`
// prints.
template <class X>
concept GReadCon = requires { sizeof(detail::ReadConForm<X>); };
template <class V, class X>
concept GRead1Con = (std::is_same_v<V, V4> || std::is_same_v<V, NonV4>) && GReadCon<X>;

template <GReadCon X>
ReadPrec<X> greadPrecCon(const ConType& t) {
  return detail::ReadConForm<X>::read(t, detail::PlatformRead{});
}
template <class X, class V, class A>
  requires GRead1Con<V, X>
ReadPrec<X> gliftReadPrecCon(const ConType& t, const Read1Args<V, A>& args) {
  if constexpr (std::is_same_v<V, NonV4>) return detail::ReadConForm<X>::read(t, detail::ArgsRead<A>{args.rp, args.rl});
  else return detail::ReadConForm<X>::read(t, detail::V4Read{});
}

// Every (value, rest of the input) reading at the precedence; the rest may hold more text.
template <class FA>
platform::ReadSResults<FA> readsPrecDefault(int d, std::u32string_view s) {
  using F = platform::tagOf<FA>;
  using A = platform::elemOf<FA>;
  ReadPrec<FA> p = greadPrec<platform::Rep1<F, A>>().map([](const platform::Rep1<F, A>& r) { return platform::to1<F, A>(r); });
  return platform::readprec::readPrecToS(p, d, s);
}
template <class FA, class A = platform::elemOf<FA>>
ReadPrec<FA> liftReadPrecDefault(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
  using F = platform::tagOf<FA>;
  return gliftReadPrec<platform::Rep1<F, A>>(NonV4Read1Args<A>(rp, rl)).map([](const platform::Rep1<F, A>& r) {
    return platform::to1<F, A>(r);
  });
}
template <class FA, class A = platform::elemOf<FA>>
platform::ReadSResults<FA> liftReadsPrecDefault(const platform::ReadsPrecFn<A>& rs, const platform::ReadListFn<A>& rl,
                                                int d, std::u32string_view s) {
  return platform::readprec::readPrecToS(
      liftReadPrecDefault<FA, A>(platform::detail::readsToPrec(rs), platform::detail::readListToPrec(rl)), d, s);
}
// The options are accepted and ignored.
template <class FA, class A = platform::elemOf<FA>>
platform::ReadSResults<FA> liftReadsPrecOptions(const Options&, const platform::ReadsPrecFn<A>& rs,
                                                const platform::ReadListFn<A>& rl, int d, std::u32string_view s) {
  return liftReadsPrecDefault<FA, A>(rs, rl, d, s);
}

// ---- the defaults wrapper ----

// A value of f a whose equality, ordering, printing and reading, plain and lifted over f,
// come from f's generic representation (with `defaultOptions`). Every operation unwraps its
// operands; results of f a are wrapped again.
template <class F, class A>
struct FunctorClassesDefault {
  platform::Apply<F, A> getFunctorClassesDefault;
};
template <class F>
struct FunctorClassesDefaultTag {
  template <class A>
  using apply = FunctorClassesDefault<F, A>;
};

}  // namespace liftshim

namespace platform {

template <class F, class A>
struct TagOf<liftshim::FunctorClassesDefault<F, A>> {
  using type = liftshim::FunctorClassesDefaultTag<F>;
  using elem = A;
};

template <class F, class A>
struct Eq<liftshim::FunctorClassesDefault<F, A>>
    : EqBase<liftshim::FunctorClassesDefault<F, A>, Eq<liftshim::FunctorClassesDefault<F, A>>> {
  using W = liftshim::FunctorClassesDefault<F, A>;
  static bool eq(const W& x, const W& y) {
    return liftshim::eqDefault(x.getFunctorClassesDefault, y.getFunctorClassesDefault);
  }
  static bool ne(const W& x, const W& y) { return !eq(x, y); }
};
// compare is the generic comparison; <, <=, >, >=, max and min each make one comparison, in
// the argument order of OrdFromCompare (x < y is compare(y, x) == GT), which matters only
// where the comparison is not a total order (a NaN in an unboxed field).
template <class F, class A>
struct Ord<liftshim::FunctorClassesDefault<F, A>>
    : OrdFromCompare<liftshim::FunctorClassesDefault<F, A>, Ord<liftshim::FunctorClassesDefault<F, A>>> {
  using W = liftshim::FunctorClassesDefault<F, A>;
  static Ordering compare(const W& x, const W& y) {
    return liftshim::compareDefault(x.getFunctorClassesDefault, y.getFunctorClassesDefault);
  }
};
template <class F, class A>
struct Show<liftshim::FunctorClassesDefault<F, A>> : ShowDefaults<liftshim::FunctorClassesDefault<F, A>> {
  static void showsPrec(int d, const liftshim::FunctorClassesDefault<F, A>& x, String& out) {
    liftshim::showsPrecDefault(d, x.getFunctorClassesDefault, out);
  }
};
template <class F, class A>
struct Read<liftshim::FunctorClassesDefault<F, A>> : ReadDefaults<liftshim::FunctorClassesDefault<F, A>> {
  using W = liftshim::FunctorClassesDefault<F, A>;
  static ReadSResults<W> readsPrec(int d, std::u32string_view s) {
    ReadSResults<W> out;
    for (auto& [v, rest] : liftshim::readsPrecDefault<Apply<F, A>>(d, s)) out.emplace_back(W{std::move(v)}, rest);
    return out;
  }
  static ReadPrec<W> readPrec() { return detail::readsToPrec<W>(&readsPrec); }
};

template <class F>
struct Eq1<liftshim::FunctorClassesDefaultTag<F>> {
  template <class R, class A, class B>
  static bool liftEq(R&& r, const liftshim::FunctorClassesDefault<F, A>& x,
                     const liftshim::FunctorClassesDefault<F, B>& y) {
    return liftshim::liftEqDefault(std::forward<R>(r), x.getFunctorClassesDefault, y.getFunctorClassesDefault);
  }
};
template <class F>
struct Ord1<liftshim::FunctorClassesDefaultTag<F>> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& c, const liftshim::FunctorClassesDefault<F, A>& x,
                              const liftshim::FunctorClassesDefault<F, B>& y) {
    return liftshim::liftCompareDefault(std::forward<C>(c), x.getFunctorClassesDefault, y.getFunctorClassesDefault);
  }
};
template <class F>
struct Show1<liftshim::FunctorClassesDefaultTag<F>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d,
                            const liftshim::FunctorClassesDefault<F, A>& x, String& out) {
    liftshim::liftShowsPrecDefault<Apply<F, A>, A>(sp, sl, d, x.getFunctorClassesDefault, out);
  }
  // "[", each value at precedence 0 with the caller's printers, separated by ",", "]".
  template <class A>
  static void liftShowList(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl,
                           std::span<const liftshim::FunctorClassesDefault<F, A>> xs, String& out) {
    showListWith(xs, out, [&](const liftshim::FunctorClassesDefault<F, A>& x, String& o) {
      liftShowsPrec(sp, sl, 0, x, o);
    });
  }
};
template <class F>
struct Read1<liftshim::FunctorClassesDefaultTag<F>> : Read1Defaults<liftshim::FunctorClassesDefaultTag<F>> {
  template <class A>
  static ReadSResults<liftshim::FunctorClassesDefault<F, A>> liftReadsPrec(const ReadsPrecFn<A>& rs,
                                                                          const ReadListFn<A>& rl, int d,
                                                                          std::u32string_view s) {
    ReadSResults<liftshim::FunctorClassesDefault<F, A>> out;
    for (auto& [v, rest] : liftshim::liftReadsPrecDefault<Apply<F, A>, A>(rs, rl, d, s))
      out.emplace_back(liftshim::FunctorClassesDefault<F, A>{std::move(v)}, rest);
    return out;
  }
  template <class A>
  static ReadPrec<liftshim::FunctorClassesDefault<F, A>> liftReadPrec(const ReadPrec<A>& rp,
                                                                     const ReadPrec<std::vector<A>>& rl) {
    return liftshim::liftReadPrecDefault<Apply<F, A>, A>(rp, rl).map(
        [](const Apply<F, A>& v) { return liftshim::FunctorClassesDefault<F, A>{v}; });
  }
};

}  // namespace platform
