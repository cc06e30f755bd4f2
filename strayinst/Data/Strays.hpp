/*
 * Gives generic representation types lifted comparison, printing and reading by describing each
 * shape with a tag whose nested apply rebuilds the type for a given element type. The instance for
 * a wrapping tag unpacks its value and calls the instance of the inner tag, so support for a
 * nested form is put together at compile time by recursion. The caller's element function travels
 * down that recursion, is wrapped once more at a composition, and is applied where a Par1 holds an
 * element. TagOf goes the other way, from a value's type to its tag and element type. Record
 * printers share one helper and record readers another, which keeps the two syntaxes matched.
 */
#pragma once
// Lifted equality, ordering, printing and reading (`platform::Eq1`, `Ord1`, `Show1`, `Read1`)
// for the platform's generic representation forms, each seen as a type constructor through a
// tag of this header: `V1Tag`, `U1Tag`, `Par1Tag`, `Rec1Tag<F>`, `K1Tag<C>`, `M1Tag<Meta, F>`,
// `PlusTag<F, G>` (`:+:`), `TimesTag<F, G>` (`:*:`), `Comp1Tag<F, G>` (`:.:`) and the
// unboxed `UAddrTag`, `UCharTag`, `UDoubleTag`, `UFloatTag`, `UIntTag`, `UWordTag` (no
// reading). The printed forms: "U1", "V1", "L1 x"/"R1 x" (parenthesised from precedence 11),
// "l :*: r" (operands at 7, parenthesised from 7), and the single-field records
// "Par1 {unPar1 = x}", "Rec1 {unRec1 = x}", "M1 {unM1 = x}", "K1 {unK1 = x}",
// "Comp1 {unComp1 = x}" (parenthesised from 11). Reading accepts those forms; `M1`, `K1`
// and `Comp1` only up to precedence 10 unless parenthesised, `Par1` and `Rec1` up to 11.
// Comparison: constructors in declaration order (`L1` < `R1`), fields first to last; the
// unboxed forms compare their machine values (unsigned for addresses, characters and words;
// a floating NaN equals nothing and compares GT both ways).
//
// Also here: plain printing of the unboxed forms ("UAddr {uAddr# = 0x…}", "UInt {uInt# = 5#}",
// …) and `showsSingleFieldRecordWith`.
#include <cstdint>
#include <span>
#include <string_view>

#include <platform/Data/Classes.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace strayinst {

using platform::Apply;
using platform::Ordering;
using platform::ReadPrec;
using platform::ShowListFn;
using platform::ShowsPrecFn;
using platform::String;

// The element type is dropped, so V1 looks the same for every A. Instances must therefore get A
// from the functions passed to them, not from the value.
struct V1Tag {
  template <class A>
  using apply = platform::V1;
};
struct U1Tag {
  template <class A>
  using apply = platform::U1;
};
// The one tag here that stores the element itself. The other forms either ignore A or reach it
// through an inner tag.
struct Par1Tag {
  template <class A>
  using apply = platform::Par1<A>;
};
// F is a tag, not a finished type: Rec1Tag<Par1Tag> applied to Int is Rec1<Par1<Int>>.
template <class F>
struct Rec1Tag {
  template <class A>
  using apply = platform::Rec1<Apply<F, A>>;
};
// C is a finished type and A is ignored, so the K1 instances use C's own plain classes and leave
// the element functions alone.
template <class C>
struct K1Tag {
  template <class A>
  using apply = platform::K1<C>;
};
// Meta is carried in the type alone. It keeps differently labelled wrappers apart at compile time
// and has no effect on comparing or printing.
template <class Meta, class F>
struct M1Tag {
  template <class A>
  using apply = platform::M1<Meta, Apply<F, A>>;
};
template <class F, class G>
struct PlusTag {
  template <class A>
  using apply = platform::Plus<Apply<F, A>, Apply<G, A>>;
};
template <class F, class G>
struct TimesTag {
  template <class A>
  using apply = platform::Times<Apply<F, A>, Apply<G, A>>;
};
// G is applied first and F to the result: Comp1Tag<Par1Tag, U1Tag> applied to Int is
// Comp1<Par1<U1>>. Swapping the parameters describes a different nesting.
template <class F, class G>
struct Comp1Tag {
  template <class A>
  using apply = platform::Comp1<Apply<F, Apply<G, A>>>;
};
// Pastes the type name into the tag name, so UInt yields UIntTag. The instance macros below paste
// the same way and depend on this spelling.
#define STRAYINST_UNBOXED_TAG(T) \
  struct T##Tag {                \
    template <class A>           \
    using apply = platform::T;   \
  };
STRAYINST_UNBOXED_TAG(UAddr)
STRAYINST_UNBOXED_TAG(UChar)
STRAYINST_UNBOXED_TAG(UDouble)
STRAYINST_UNBOXED_TAG(UFloat)
STRAYINST_UNBOXED_TAG(UInt)
STRAYINST_UNBOXED_TAG(UWord)
#undef STRAYINST_UNBOXED_TAG

// name " {" label " = " the value at precedence 0 "}", parenthesised when d >= 11.
template <class P, class V>
void showsSingleFieldRecordWith(P&& printer, std::string_view name, std::string_view label, int d, const V& v,
                                String& out) {
  // The limit is 11 because a record binds tighter than constructor application at 10: at d = 10
  // the text is bare, at d = 11 it is wrapped.
  platform::showParen(d >= 11, out, [&] {
    platform::showString(name, out);
    platform::showString(" {", out);
    platform::showString(label, out);
    platform::showString(" = ", out);
    // The braces already delimit the field, so it is printed at precedence 0 whatever d was. A
    // Par1 inside a Rec1 thus comes out as "Rec1 {unRec1 = Par1 {unPar1 = 5}}" with no inner
    // parentheses.
    printer(0, v, out);
    out.push_back(U'}');
  });
}

namespace detail {
// LT when x < y, else EQ when x == y, else GT: a floating NaN gives GT in both orders.
template <class T>
Ordering compareScalar(T x, T y) {
  // For -0.0 against 0.0 the first test fails and the second holds, giving EQ, in step with the ==
  // used by the unboxed liftEq. A NaN fails both tests and falls through to the last branch.
  return x < y ? Ordering::LT : x == y ? Ordering::EQ : Ordering::GT;
}
// The unboxed forms as comparable machine values.
inline std::uintptr_t machineValue(const platform::UAddr& x) { return reinterpret_cast<std::uintptr_t>(x.uAddr); }
// The character is widened to an unsigned number, so ordering goes by code value and cannot turn
// negative for large codes.
inline std::uint32_t machineValue(const platform::UChar& x) { return static_cast<std::uint32_t>(x.uChar); }
inline double machineValue(const platform::UDouble& x) { return x.uDouble; }
inline float machineValue(const platform::UFloat& x) { return x.uFloat; }
// Int stays signed, so -1 sorts before 0, while the same bit pattern held as a Word below sorts
// last.
inline platform::Int machineValue(const platform::UInt& x) { return x.uInt; }
inline platform::Word machineValue(const platform::UWord& x) { return x.uWord; }

// A list of lifted values with the instance's own lifted printer at precedence 0.
template <class F, class A, class FA>
void liftShowListOf(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, std::span<const FA> xs, String& out) {
  // Asks at compile time whether the instance has a liftShowList callable with these arguments. If
  // it has, that one decides how the list looks; otherwise the elements go one by one through
  // liftShowsPrec in the general list form.
  if constexpr (requires { platform::Show1<F>::liftShowList(sp, sl, xs, out); }) {
    platform::Show1<F>::liftShowList(sp, sl, xs, out);
  } else {
    platform::showListWith(xs, out, [&](const FA& x, String& o) { platform::Show1<F>::liftShowsPrec(sp, sl, 0, x, o); });
  }
}
// The liftShowList slot shared by every instance here.
template <class Self>
struct Show1Lists {
  // Self is the instance that derives from this struct and is still incomplete at that point. That
  // is fine because Self::liftShowsPrec is looked up only when this member template is
  // instantiated, after the instance has been completed.
  template <class A, class FA>
  static void liftShowList(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, std::span<const FA> xs, String& out) {
    // Elements are printed at precedence 0 since the list syntax separates them, so a product
    // inside a list gets no parentheses of its own.
    platform::showListWith(xs, out, [&](const FA& x, String& o) { Self::liftShowsPrec(sp, sl, 0, x, o); });
  }
};

// These three match one exact token and yield no useful value. They are declared here because the
// reader templates below need them, and defined in the source file.
platform::ReadPrec<platform::readp::Unit> expectIdent(std::string_view name);
platform::ReadPrec<platform::readp::Unit> expectPunc(std::string_view p);
platform::ReadPrec<platform::readp::Unit> expectSymbol(std::string_view s);

// Up to precedence 11, in any parentheses: name "{" label "=" value "}".
template <class V, class Wrap>
auto singleFieldRecord(std::string_view name, std::string_view label, ReadPrec<V> field, Wrap wrap) {
  namespace rp = platform::readprec;
  // Tokens are matched strictly from left to right, and a mismatch at any of them fails the whole
  // record. Only the field's value comes through to wrap. The reset puts the field back at the
  // lowest precedence, matching the printer's 0, so a product can stand between the braces without
  // parentheses.
  auto body = expectIdent(name)
                  .then(expectPunc("{"))
                  .then(expectIdent(label))
                  .then(expectPunc("="))
                  .then(rp::reset(std::move(field)))
                  .before(expectPunc("}"))
                  .map(wrap);
  // Accepting 11 makes the reader more lenient than the printer: at precedence 11 the printer adds
  // parentheses around the record, while this takes it with or without them. Past 11 the
  // parentheses are required.
  return rp::parens(rp::prec(11, std::move(body)));
}
// The parenthesis rule at precedence 10 or less, around a reader.
template <class T>
ReadPrec<T> readData(ReadPrec<T> p) {
  // Wrapped around singleFieldRecord, the lower limit of 10 decides: at precedence 11 a bare
  // record is refused here before the inner limit of 11 is consulted, and the parenthesised form
  // is still read.
  return platform::readprec::parens(platform::readprec::prec(10, std::move(p)));
}
}  // namespace detail

}  // namespace strayinst

namespace platform {

// ---- deducing the tags from the values where the element is known ----
template <class A>
struct TagOf<Par1<A>> {
  using type = strayinst::Par1Tag;
  using elem = A;
};
// Works only when the inner type has a tag itself. U1, V1, K1 and the unboxed forms get no TagOf
// in this header, since such a value does not say what its element type is.
template <class FA>
  requires HasTag<FA>
struct TagOf<Rec1<FA>> {
  using type = strayinst::Rec1Tag<tagOf<FA>>;
  using elem = elemOf<FA>;
};
template <class Meta, class FA>
  requires HasTag<FA>
struct TagOf<M1<Meta, FA>> {
  using type = strayinst::M1Tag<Meta, tagOf<FA>>;
  using elem = elemOf<FA>;
};
// Both sides must agree on the element type, or there would be no single A to report:
// Plus<Par1<Int>, Par1<Char>> gets no tag from this specialisation.
template <class FA, class GA>
  requires HasTag<FA> && HasTag<GA> && std::is_same_v<elemOf<FA>, elemOf<GA>>
struct TagOf<Plus<FA, GA>> {
  using type = strayinst::PlusTag<tagOf<FA>, tagOf<GA>>;
  using elem = elemOf<FA>;
};
template <class FA, class GA>
  requires HasTag<FA> && HasTag<GA> && std::is_same_v<elemOf<FA>, elemOf<GA>>
struct TagOf<Times<FA, GA>> {
  using type = strayinst::TimesTag<tagOf<FA>, tagOf<GA>>;
  using elem = elemOf<FA>;
};
// Peels two layers. For Comp1<Par1<Par1<Int>>> the outer tag is Par1Tag with element Par1<Int>,
// whose own tag is Par1Tag with element Int, so the result is Comp1Tag<Par1Tag, Par1Tag> with
// element Int.
template <class FGA>
  requires HasTag<FGA> && HasTag<elemOf<FGA>>
struct TagOf<Comp1<FGA>> {
  using type = strayinst::Comp1Tag<tagOf<FGA>, tagOf<elemOf<FGA>>>;
  using elem = elemOf<elemOf<FGA>>;
};

// ---- plain printing of the unboxed forms ----
#define STRAYINST_UNBOXED_SHOW(T)                                  \
  template <>                                                      \
  struct Show<T> : ShowDefaults<T> {                               \
    static void showsPrec(int d, const T& x, String& out);         \
  };
// Only showsPrec is declared by the macro. Its bodies are in the source file, so a form added to
// this list also needs a definition there.
STRAYINST_UNBOXED_SHOW(UAddr)
STRAYINST_UNBOXED_SHOW(UChar)
STRAYINST_UNBOXED_SHOW(UDouble)
STRAYINST_UNBOXED_SHOW(UFloat)
STRAYINST_UNBOXED_SHOW(UInt)
STRAYINST_UNBOXED_SHOW(UWord)
#undef STRAYINST_UNBOXED_SHOW

// ---- equality and ordering ----
template <>
struct Eq1<strayinst::V1Tag> {
  // With no content to tell two values apart, the answer is true and the element function is never
  // called. The comparison below gives EQ to agree with it.
  template <class R>
  static bool liftEq(R&&, const V1&, const V1&) {
    return true;
  }
};
template <>
struct Ord1<strayinst::V1Tag> {
  template <class C>
  static Ordering liftCompare(C&&, const V1&, const V1&) {
    return Ordering::EQ;
  }
};
template <>
struct Eq1<strayinst::U1Tag> {
  template <class R>
  static bool liftEq(R&&, const U1&, const U1&) {
    return true;
  }
};
template <>
struct Ord1<strayinst::U1Tag> {
  template <class C>
  static Ordering liftCompare(C&&, const U1&, const U1&) {
    return Ordering::EQ;
  }
};
template <>
struct Eq1<strayinst::Par1Tag> {
  // A and B may differ: the caller's function takes one of each, so a Par1<A> can be compared with
  // a Par1<B> if eq accepts that pair.
  template <class R, class A, class B>
  static bool liftEq(R&& eq, const Par1<A>& x, const Par1<B>& y) {
    return eq(x.unPar1, y.unPar1);
  }
};
template <>
struct Ord1<strayinst::Par1Tag> {
  template <class C, class A, class B>
  static Ordering liftCompare(C&& cmp, const Par1<A>& x, const Par1<B>& y) {
    return cmp(x.unPar1, y.unPar1);
  }
};
template <class F>
struct Eq1<strayinst::Rec1Tag<F>> {
  template <class R, class FA, class FB>
  static bool liftEq(R&& eq, const Rec1<FA>& x, const Rec1<FB>& y) {
    // eq is passed on as an lvalue, not forwarded, because an instance further down may call it
    // more than once. TimesTag, for example, hands it to both of its sides.
    return Eq1<F>::liftEq(eq, x.unRec1, y.unRec1);
  }
};
template <class F>
struct Ord1<strayinst::Rec1Tag<F>> {
  template <class C, class FA, class FB>
  static Ordering liftCompare(C&& cmp, const Rec1<FA>& x, const Rec1<FB>& y) {
    return Ord1<F>::liftCompare(cmp, x.unRec1, y.unRec1);
  }
};
template <class Meta, class F>
struct Eq1<strayinst::M1Tag<Meta, F>> {
  // Both arguments must have the same Meta, though the types inside may differ. The labels
  // themselves are not compared at run time.
  template <class R, class FA, class FB>
  static bool liftEq(R&& eq, const M1<Meta, FA>& x, const M1<Meta, FB>& y) {
    return Eq1<F>::liftEq(eq, x.unM1, y.unM1);
  }
};
template <class Meta, class F>
struct Ord1<strayinst::M1Tag<Meta, F>> {
  template <class C, class FA, class FB>
  static Ordering liftCompare(C&& cmp, const M1<Meta, FA>& x, const M1<Meta, FB>& y) {
    return Ord1<F>::liftCompare(cmp, x.unM1, y.unM1);
  }
};
template <class K>
struct Eq1<strayinst::K1Tag<K>> {
  template <class R>
  static bool liftEq(R&&, const K1<K>& x, const K1<K>& y) {
    // K1 holds no element, so the passed function is ignored and K must have its own Eq; the
    // ordering below likewise needs Ord<K>.
    return Eq<K>::eq(x.unK1, y.unK1);
  }
};
template <class K>
struct Ord1<strayinst::K1Tag<K>> {
  template <class C>
  static Ordering liftCompare(C&&, const K1<K>& x, const K1<K>& y) {
    return Ord<K>::compare(x.unK1, y.unK1);
  }
};
template <class F, class G>
struct Eq1<strayinst::PlusTag<F, G>> {
  template <class R, class FA, class GA, class FB, class GB>
  static bool liftEq(R&& eq, const Plus<FA, GA>& x, const Plus<FB, GB>& y) {
    // Different constructors settle the answer at once. The test also has to come first because
    // the next line looks at x alone and then reads the same side of y.
    if (x.isL1() != y.isL1()) return false;
    return x.isL1() ? Eq1<F>::liftEq(eq, x.l1(), y.l1()) : Eq1<G>::liftEq(eq, x.r1(), y.r1());
  }
};
template <class F, class G>
struct Ord1<strayinst::PlusTag<F, G>> {
  template <class C, class FA, class GA, class FB, class GB>
  static Ordering liftCompare(C&& cmp, const Plus<FA, GA>& x, const Plus<FB, GB>& y) {
    // The two matching cases compare contents; only a mixed pair reaches the last line. There the
    // constructor decides alone, so L1 9 against R1 1 is LT although 9 is greater than 1.
    if (x.isL1() && y.isL1()) return Ord1<F>::liftCompare(cmp, x.l1(), y.l1());
    if (!x.isL1() && !y.isL1()) return Ord1<G>::liftCompare(cmp, x.r1(), y.r1());
    return x.isL1() ? Ordering::LT : Ordering::GT;
  }
};
template <class F, class G>
struct Eq1<strayinst::TimesTag<F, G>> {
  template <class R, class FA, class GA, class FB, class GB>
  static bool liftEq(R&& eq, const Times<FA, GA>& x, const Times<FB, GB>& y) {
    // The right sides are compared only if the left sides are equal, so eq may not be called for
    // every element.
    return Eq1<F>::liftEq(eq, x.left, y.left) && Eq1<G>::liftEq(eq, x.right, y.right);
  }
};
template <class F, class G>
struct Ord1<strayinst::TimesTag<F, G>> {
  template <class C, class FA, class GA, class FB, class GB>
  static Ordering liftCompare(C&& cmp, const Times<FA, GA>& x, const Times<FB, GB>& y) {
    Ordering o = Ord1<F>::liftCompare(cmp, x.left, y.left);
    // The first field that differs decides: 1 :*: 5 against 1 :*: 3 has EQ on the left, so the
    // right side gives GT. A NaN on the left already yields GT and the right is not looked at.
    return o != Ordering::EQ ? o : Ord1<G>::liftCompare(cmp, x.right, y.right);
  }
};
template <class F, class G>
struct Eq1<strayinst::Comp1Tag<F, G>> {
  template <class R, class FGA, class FGB>
  static bool liftEq(R&& eq, const Comp1<FGA>& x, const Comp1<FGB>& y) {
    // The outer functor F sees whole G values as its elements, so the element function it gets is
    // a lambda that compares two G values with Eq1<G>, which in turn uses eq on the real elements.
    // The generic parameters let the two sides have different element types.
    return Eq1<F>::liftEq([&eq](const auto& a, const auto& b) { return Eq1<G>::liftEq(eq, a, b); }, x.unComp1,
                          y.unComp1);
  }
};
template <class F, class G>
struct Ord1<strayinst::Comp1Tag<F, G>> {
  template <class C, class FGA, class FGB>
  static Ordering liftCompare(C&& cmp, const Comp1<FGA>& x, const Comp1<FGB>& y) {
    // Same nesting as for equality: F fixes the order in which the G values are visited, and
    // Ord1<G> orders each pair with cmp.
    return Ord1<F>::liftCompare([&cmp](const auto& a, const auto& b) { return Ord1<G>::liftCompare(cmp, a, b); },
                                x.unComp1, y.unComp1);
  }
};
// Equality and ordering both go through machineValue, so they agree on what is compared; for an
// address that is the pointer's number, not the memory behind it. The element function is unused
// because these forms hold no element.
#define STRAYINST_UNBOXED_CMP(T)                                                 \
  template <>                                                                              \
  struct Eq1<strayinst::T##Tag> {                                                          \
    template <class R>                                                                     \
    static bool liftEq(R&&, const T& x, const T& y) {                                      \
      return strayinst::detail::machineValue(x) == strayinst::detail::machineValue(y);     \
    }                                                                                      \
  };                                                                                       \
  template <>                                                                              \
  struct Ord1<strayinst::T##Tag> {                                                         \
    template <class C>                                                                     \
    static Ordering liftCompare(C&&, const T& x, const T& y) {                             \
      return strayinst::detail::compareScalar(strayinst::detail::machineValue(x),              \
                                          strayinst::detail::machineValue(y));             \
    }                                                                                      \
  };
STRAYINST_UNBOXED_CMP(UAddr)
STRAYINST_UNBOXED_CMP(UChar)
STRAYINST_UNBOXED_CMP(UDouble)
STRAYINST_UNBOXED_CMP(UFloat)
STRAYINST_UNBOXED_CMP(UInt)
STRAYINST_UNBOXED_CMP(UWord)
#undef STRAYINST_UNBOXED_CMP

// ---- printing ----
template <>
struct Show1<strayinst::V1Tag> : strayinst::detail::Show1Lists<Show1<strayinst::V1Tag>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>&, const ShowListFn<A>&, int, const V1&, String& out) {
    // The precedence is ignored, since a lone constructor name needs no parentheses in any
    // position.
    showString("V1", out);
  }
};
template <>
struct Show1<strayinst::U1Tag> : strayinst::detail::Show1Lists<Show1<strayinst::U1Tag>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>&, const ShowListFn<A>&, int, const U1&, String& out) {
    showString("U1", out);
  }
};
template <>
struct Show1<strayinst::Par1Tag> : strayinst::detail::Show1Lists<Show1<strayinst::Par1Tag>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>&, int d, const Par1<A>& x, String& out) {
    // The field is the element itself, so the caller's sp serves directly as the record's printer
    // and is called at precedence 0.
    strayinst::showsSingleFieldRecordWith(sp, "Par1", "unPar1", d, x.unPar1, out);
  }
};
template <class F>
struct Show1<strayinst::Rec1Tag<F>> : strayinst::detail::Show1Lists<Show1<strayinst::Rec1Tag<F>>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d, const Rec1<Apply<F, A>>& x,
                            String& out) {
    // Adapts Show1<F> to the three-argument printer that the record helper expects. Both sp and sl
    // go along because F may hold single elements, lists of them, or both.
    auto inner = [&](int p, const Apply<F, A>& v, String& o) { Show1<F>::liftShowsPrec(sp, sl, p, v, o); };
    strayinst::showsSingleFieldRecordWith(inner, "Rec1", "unRec1", d, x.unRec1, out);
  }
};
template <class Meta, class F>
struct Show1<strayinst::M1Tag<Meta, F>> : strayinst::detail::Show1Lists<Show1<strayinst::M1Tag<Meta, F>>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d, const M1<Meta, Apply<F, A>>& x,
                            String& out) {
    // Meta does not reach the output: two M1 values with different labels around the same content
    // print the same text.
    auto inner = [&](int p, const Apply<F, A>& v, String& o) { Show1<F>::liftShowsPrec(sp, sl, p, v, o); };
    strayinst::showsSingleFieldRecordWith(inner, "M1", "unM1", d, x.unM1, out);
  }
};
// The constraint leaves the instance out when K cannot be printed, so a check for printability
// says no instead of failing inside the body.
template <class K>
  requires Showable<K>
struct Show1<strayinst::K1Tag<K>> : strayinst::detail::Show1Lists<Show1<strayinst::K1Tag<K>>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>&, const ShowListFn<A>&, int d, const K1<K>& x, String& out) {
    auto inner = [](int p, const K& v, String& o) { Show<K>::showsPrec(p, v, o); };
    strayinst::showsSingleFieldRecordWith(inner, "K1", "unK1", d, x.unK1, out);
  }
};
template <class F, class G>
struct Show1<strayinst::PlusTag<F, G>> : strayinst::detail::Show1Lists<Show1<strayinst::PlusTag<F, G>>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d,
                            const Plus<Apply<F, A>, Apply<G, A>>& x, String& out) {
    // Here detail means platform::detail, because this code sits in namespace platform; the
    // helpers of this module are therefore written with their full strayinst::detail path. The
    // helper chooses the operand's precedence p, and the lambda writes straight to out.
    if (x.isL1()) detail::showUnaryWith("L1", d, out, [&](int p) { Show1<F>::liftShowsPrec(sp, sl, p, x.l1(), out); });
    else detail::showUnaryWith("R1", d, out, [&](int p) { Show1<G>::liftShowsPrec(sp, sl, p, x.r1(), out); });
  }
};
template <class F, class G>
struct Show1<strayinst::TimesTag<F, G>> : strayinst::detail::Show1Lists<Show1<strayinst::TimesTag<F, G>>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d,
                            const Times<Apply<F, A>, Apply<G, A>>& x, String& out) {
    // Operands are printed at 7 and parentheses start at 7, so a product nested on either side is
    // wrapped, as in "U1 :*: (U1 :*: U1)". A record operand stays bare, because 7 is below its
    // limit of 11.
    showParen(d >= 7, out, [&] {
      Show1<F>::liftShowsPrec(sp, sl, 7, x.left, out);
      showString(" :*: ", out);
      Show1<G>::liftShowsPrec(sp, sl, 7, x.right, out);
    });
  }
};
template <class F, class G>
struct Show1<strayinst::Comp1Tag<F, G>> : strayinst::detail::Show1Lists<Show1<strayinst::Comp1Tag<F, G>>> {
  template <class A>
  static void liftShowsPrec(const ShowsPrecFn<A>& sp, const ShowListFn<A>& sl, int d,
                            const Comp1<Apply<F, Apply<G, A>>>& x, String& out) {
    using GA = Apply<G, A>;
    // Builds the printer that F will use for its elements, which are whole G values. The caller's
    // printers are captured by copy, so spG does not refer back to the parameters.
    ShowsPrecFn<GA> spG = [sp, sl](int p, const GA& g, String& o) { Show1<G>::liftShowsPrec(sp, sl, p, g, o); };
    // F may also ask for a list of G values. Going through liftShowListOf lets G use its own list
    // form where it has one, which calling spG on each item would bypass.
    ShowListFn<GA> slG = [sp, sl](std::span<const GA> gs, String& o) {
      strayinst::detail::liftShowListOf<G, A, GA>(sp, sl, gs, o);
    };
    // Ties the layers together: the record prints its field with Show1<F>, F prints elements with
    // spG, and G prints the real ones with sp. Two nested Par1 around 5 give "Comp1 {unComp1 =
    // Par1 {unPar1 = Par1 {unPar1 = 5}}}".
    auto inner = [&](int p, const Apply<F, GA>& v, String& o) { Show1<F>::liftShowsPrec(spG, slG, p, v, o); };
    strayinst::showsSingleFieldRecordWith(inner, "Comp1", "unComp1", d, x.unComp1, out);
  }
};
// Passes d through to the plain Show, so the lifted and the plain text agree, parentheses from 11
// included.
#define STRAYINST_UNBOXED_SHOW1(T)                                                                   \
  template <>                                                                                        \
  struct Show1<strayinst::T##Tag> : strayinst::detail::Show1Lists<Show1<strayinst::T##Tag>> {        \
    template <class A>                                                                               \
    static void liftShowsPrec(const ShowsPrecFn<A>&, const ShowListFn<A>&, int d, const T& x,        \
                              String& out) {                                                         \
      Show<T>::showsPrec(d, x, out);                                                                 \
    }                                                                                                \
  };
STRAYINST_UNBOXED_SHOW1(UAddr)
STRAYINST_UNBOXED_SHOW1(UChar)
STRAYINST_UNBOXED_SHOW1(UDouble)
STRAYINST_UNBOXED_SHOW1(UFloat)
STRAYINST_UNBOXED_SHOW1(UInt)
STRAYINST_UNBOXED_SHOW1(UWord)
#undef STRAYINST_UNBOXED_SHOW1

// ---- reading ----
template <>
struct Read1<strayinst::V1Tag> : Read1Defaults<strayinst::V1Tag> {
  template <class A>
  static ReadPrec<V1> liftReadPrec(const ReadPrec<A>&, const ReadPrec<std::vector<A>>&) {
    // There is no V1 value to produce, so reading fails on any input, even on the text "V1" that
    // the printer writes.
    return readprec::pfail<V1>();
  }
};
template <>
struct Read1<strayinst::U1Tag> : Read1Defaults<strayinst::U1Tag> {
  template <class A>
  static ReadPrec<U1> liftReadPrec(const ReadPrec<A>&, const ReadPrec<std::vector<A>>&) {
    return readprec::nullary("U1", U1{});
  }
};
template <>
struct Read1<strayinst::Par1Tag> : Read1Defaults<strayinst::Par1Tag> {
  template <class A>
  static ReadPrec<Par1<A>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>&) {
    // The element reader rp is the field reader; singleFieldRecord resets its precedence, so it
    // need not do so itself.
    return strayinst::detail::singleFieldRecord("Par1", "unPar1", rp, [](const A& a) { return Par1<A>{a}; });
  }
};
template <class F>
struct Read1<strayinst::Rec1Tag<F>> : Read1Defaults<strayinst::Rec1Tag<F>> {
  template <class A>
  static ReadPrec<Rec1<Apply<F, A>>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
    // The field is read with F's lifted reader, built from both rp and rl so that an F holding
    // lists of elements can use the list reader.
    return strayinst::detail::singleFieldRecord("Rec1", "unRec1", Read1<F>::liftReadPrec(rp, rl),
                                                [](const Apply<F, A>& v) { return Rec1<Apply<F, A>>{v}; });
  }
};
template <class Meta, class F>
struct Read1<strayinst::M1Tag<Meta, F>> : Read1Defaults<strayinst::M1Tag<Meta, F>> {
  template <class A>
  static ReadPrec<M1<Meta, Apply<F, A>>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
    // The text carries no label, so Meta comes from the requested result type. In an argument
    // position at precedence 11, "M1 {unM1 = U1}" must be parenthesised, which the printer does at
    // that level.
    return strayinst::detail::readData(strayinst::detail::singleFieldRecord(
        "M1", "unM1", Read1<F>::liftReadPrec(rp, rl), [](const Apply<F, A>& v) { return M1<Meta, Apply<F, A>>{v}; }));
  }
};
template <class K>
  requires Readable<K>
struct Read1<strayinst::K1Tag<K>> : Read1Defaults<strayinst::K1Tag<K>> {
  template <class A>
  static ReadPrec<K1<K>> liftReadPrec(const ReadPrec<A>&, const ReadPrec<std::vector<A>>&) {
    // The field is read with K's own reader, and both element readers are ignored, just as K1
    // ignores the element printers.
    return strayinst::detail::readData(
        strayinst::detail::singleFieldRecord("K1", "unK1", Read<K>::readPrec(), [](const K& v) { return K1<K>{v}; }));
  }
};
template <class F, class G>
struct Read1<strayinst::PlusTag<F, G>> : Read1Defaults<strayinst::PlusTag<F, G>> {
  template <class A>
  static ReadPrec<Plus<Apply<F, A>, Apply<G, A>>> liftReadPrec(const ReadPrec<A>& rp,
                                                               const ReadPrec<std::vector<A>>& rl) {
    using FA = Apply<F, A>;
    using GA = Apply<G, A>;
    // The two alternatives start with different names, so a given input can match at most one. The
    // lambdas spell out both FA and GA because the value read fixes the type of one side only.
    return readprec::alt(
        readprec::constructor("L1", [](const FA& v) { return L1<FA, GA>(v); }, Read1<F>::liftReadPrec(rp, rl)),
        readprec::constructor("R1", [](const GA& v) { return R1<FA, GA>(v); }, Read1<G>::liftReadPrec(rp, rl)));
  }
};
template <class F, class G>
struct Read1<strayinst::TimesTag<F, G>> : Read1Defaults<strayinst::TimesTag<F, G>> {
  template <class A>
  static ReadPrec<Times<Apply<F, A>, Apply<G, A>>> liftReadPrec(const ReadPrec<A>& rp,
                                                                const ReadPrec<std::vector<A>>& rl) {
    using FA = Apply<F, A>;
    using GA = Apply<G, A>;
    // Stepping raises the limit of 6 set below to 7 for the operand, the same level at which the
    // printer writes it. A nested product at 7 exceeds 6 and so needs its own parentheses.
    ReadPrec<GA> right = readprec::step(Read1<G>::liftReadPrec(rp, rl));
    // The left operand is read first, then the symbol, then the right one. l is captured by copy
    // because it is needed again only after the right side has been read.
    ReadPrec<Times<FA, GA>> body = readprec::step(Read1<F>::liftReadPrec(rp, rl)).bind([right](const FA& l) {
      return strayinst::detail::expectSymbol(":*:").then(right.map([l](const GA& r) { return Times<FA, GA>{l, r}; }));
    });
    // A product is accepted bare up to precedence 6 and in parentheses above that, the counterpart
    // of the printer's d >= 7.
    return readprec::parens(readprec::prec(6, std::move(body)));
  }
};
template <class F, class G>
struct Read1<strayinst::Comp1Tag<F, G>> : Read1Defaults<strayinst::Comp1Tag<F, G>> {
  template <class A>
  static ReadPrec<Comp1<Apply<F, Apply<G, A>>>> liftReadPrec(const ReadPrec<A>& rp, const ReadPrec<std::vector<A>>& rl) {
    using GA = Apply<G, A>;
    using FGA = Apply<F, GA>;
    // Mirrors the printer's two adapted functions: F gets a reader for one G value and another for
    // a list of them, both made from the caller's rp and rl. Passing rp itself would make F read
    // bare elements where G values stand.
    ReadPrec<FGA> field = Read1<F>::liftReadPrec(Read1<G>::liftReadPrec(rp, rl), Read1<G>::liftReadListPrec(rp, rl));
    return strayinst::detail::readData(
        strayinst::detail::singleFieldRecord("Comp1", "unComp1", field, [](const FGA& v) { return Comp1<FGA>{v}; }));
  }
};

}  // namespace platform

// The module's other instances: singleton types, pairs, functor composition.
#include <strayinst/Data/Strays/Instances.hpp>
