#pragma once
// Generic representations: a type seen as a sum of constructors, each a product of fields,
// built from these pieces (the names of the model; `Plus` and `Times` spell the sum and
// product forms `:+:` and `:*:`, `Comp1` the composition `:.:`):
//   V1                 no constructors
//   U1                 a constructor without fields
//   K1<C>              one field holding a C (`unK1`)
//   M1<Meta, F>        metadata around F (`unM1`): MetaData (datatype name, module,
//                      package, newtype flag), MetaCons (constructor name, fixity, record
//                      flag) or MetaSel (field name, unpackedness, source and decided
//                      strictness)
//   Plus<L, R>         a constructor of the left group (`L1`) or of the right one (`R1`)
//   Times<L, R>        the fields of the left group and of the right one
//   Par1<P>, Rec1<FP>, Comp1<FGP>  the parameter, a recursive use of a constructor applied
//                      to it, and a composition, for the one-parameter representation
//   UInt, UWord, UChar, UDouble, UFloat, UAddr   unboxed fields (the URec forms)
// A list of k constructors or fields splits into a left group of floor(k/2) and a right
// group of the rest, recursively, so constructors and fields appear left to right in
// declaration order and a constructor's position is its 0-based index. `BalancedSum` and
// `BalancedProduct` build those shapes; `injectSum`/`sumIndex` and `toProduct`/
// `fromProduct` move between a constructor index and its L1/R1 path, and between a tuple
// of fields and nested products.
//
// Every type with the one type declaration (Data/Declare.hpp) has its `Generic<T>` derived
// from it (`GenericDeclared<T>`): the datatype, constructor and selector metadata read the
// declaration (names, module, package, newtype flag, fixity, record flag; a field's
// strictness mark gives its source and decided strictness), and `from`/`to` go through the
// declared accessors and builders. An enumeration is a sum of fieldless constructors.
// `GenericDecl` is the adapter underneath: it builds `Generic<T>` (`Rep`, `from`, `to`) from
// metadata types and a list of constructors; a type without a declaration may still use it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include <platform/Data/Char.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/FieldAnnotations.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

// A string usable as a template argument, for names in metadata.
template <std::size_t N>
struct FixedName {
  char text[N]{};
  constexpr FixedName(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return std::string_view(text, N - 1); }
};

// A constructor's fixity: prefix, or infix with the printing layer's associativity and
// precedence.
struct FixityI {
  bool infix = false;
  Fixity fixity{};
};
inline constexpr FixityI PrefixI{};
constexpr FixityI InfixI(Associativity a, int p) { return FixityI{true, Fixity{a, p}}; }
enum class DecidedStrictness { DecidedLazy, DecidedStrict, DecidedUnpack };

template <FixedName Name, FixedName Module, FixedName Package, bool IsNewtype = false>
struct MetaData {
  static constexpr std::string_view datatypeName() { return Name.view(); }
  static constexpr std::string_view moduleName() { return Module.view(); }
  static constexpr std::string_view packageName() { return Package.view(); }
  static constexpr bool isNewtype() { return IsNewtype; }
};
template <FixedName Name, FixityI Fixity = PrefixI, bool IsRecord = false>
struct MetaCons {
  static constexpr std::string_view conName() { return Name.view(); }
  static constexpr FixityI conFixity() { return Fixity; }
  static constexpr bool conIsRecord() { return IsRecord; }
};
// A field without a name has the empty name.
template <FixedName Name, SourceUnpackedness U = SourceUnpackedness::NoSourceUnpackedness,
          SourceStrictness S = SourceStrictness::NoSourceStrictness, DecidedStrictness D = DecidedStrictness::DecidedLazy>
struct MetaSel {
  static constexpr std::string_view selName() { return Name.view(); }
  static constexpr SourceUnpackedness selSourceUnpackedness() { return U; }
  static constexpr SourceStrictness selSourceStrictness() { return S; }
  static constexpr DecidedStrictness selDecidedStrictness() { return D; }
};

struct V1 {};
struct U1 {
  friend bool operator==(U1, U1) = default;
};
template <class C>
struct K1 {
  C unK1;
  friend bool operator==(const K1&, const K1&) = default;
};
template <class Meta, class F>
struct M1 {
  using meta = Meta;
  F unM1;
  friend bool operator==(const M1&, const M1&) = default;
};
template <class L, class R>
struct Plus {
  std::variant<L, R> value;
  bool isL1() const noexcept { return value.index() == 0; }
  const L& l1() const { return std::get<0>(value); }
  const R& r1() const { return std::get<1>(value); }
  friend bool operator==(const Plus&, const Plus&) = default;
};
template <class L, class R>
Plus<L, R> L1(L x) {
  return {std::variant<L, R>(std::in_place_index<0>, std::move(x))};
}
template <class L, class R>
Plus<L, R> R1(R x) {
  return {std::variant<L, R>(std::in_place_index<1>, std::move(x))};
}
template <class L, class R>
struct Times {
  L left;
  R right;
  friend bool operator==(const Times&, const Times&) = default;
};
template <class P>
struct Par1 {
  P unPar1;
};
template <class FP>
struct Rec1 {
  FP unRec1;
};
template <class FGP>
struct Comp1 {
  FGP unComp1;
};
struct UInt {
  Int uInt;
};
struct UWord {
  Word uWord;
};
struct UChar {
  Char uChar;
};
struct UDouble {
  double uDouble;
};
struct UFloat {
  float uFloat;
};
struct UAddr {
  const void* uAddr;
};

namespace detail {
template <class... T>
struct TypeList {};
template <std::size_t N, class Done, class Rest>
struct SplitAt;
template <class... D, class... R>
struct SplitAt<0, TypeList<D...>, TypeList<R...>> {
  using left = TypeList<D...>;
  using right = TypeList<R...>;
};
template <std::size_t N, class... D, class H, class... R>
  requires(N > 0)
struct SplitAt<N, TypeList<D...>, TypeList<H, R...>> : SplitAt<N - 1, TypeList<D..., H>, TypeList<R...>> {};

template <class List, class Empty, template <class, class> class Node>
struct Balanced;
template <class Empty, template <class, class> class Node>
struct Balanced<TypeList<>, Empty, Node> {
  using type = Empty;
};
template <class X, class Empty, template <class, class> class Node>
struct Balanced<TypeList<X>, Empty, Node> {
  using type = X;
};
template <class X, class Y, class... Z, class Empty, template <class, class> class Node>
struct Balanced<TypeList<X, Y, Z...>, Empty, Node> {
  using halves = SplitAt<(2 + sizeof...(Z)) / 2, TypeList<>, TypeList<X, Y, Z...>>;
  using type = Node<typename Balanced<typename halves::left, Empty, Node>::type, typename Balanced<typename halves::right, Empty, Node>::type>;
};
}  // namespace detail

template <class... Cs>
using BalancedSum = typename detail::Balanced<detail::TypeList<Cs...>, V1, Plus>::type;
template <class... Fs>
using BalancedProduct = typename detail::Balanced<detail::TypeList<Fs...>, U1, Times>::type;

// The number of constructors of a sum representation.
template <class S>
struct SumSize : std::integral_constant<std::size_t, 1> {};
template <class L, class R>
struct SumSize<Plus<L, R>> : std::integral_constant<std::size_t, SumSize<L>::value + SumSize<R>::value> {};
template <>
struct SumSize<V1> : std::integral_constant<std::size_t, 0> {};

// The 0-based constructor index of a sum value.
template <class S>
std::size_t sumIndex(const S&) {
  return 0;
}
template <class L, class R>
std::size_t sumIndex(const Plus<L, R>& s) {
  return s.isL1() ? sumIndex(s.l1()) : SumSize<L>::value + sumIndex(s.r1());
}

// Injects the representation of constructor I into the sum S.
template <std::size_t I, class S, class C>
S injectSum(C c) {
  if constexpr (std::is_same_v<S, C>) {
    static_assert(I == 0);
    return c;
  } else {
    using L = std::remove_cvref_t<decltype(std::get<0>(std::declval<S>().value))>;
    using R = std::remove_cvref_t<decltype(std::get<1>(std::declval<S>().value))>;
    if constexpr (I < SumSize<L>::value) return L1<L, R>(injectSum<I, L>(std::move(c)));
    else return R1<L, R>(injectSum<I - SumSize<L>::value, R>(std::move(c)));
  }
}
// Calls f with the index constant and the representation of the constructor held.
template <std::size_t Base = 0, class S, class F>
decltype(auto) visitSum(const S& s, F&& f) {
  if constexpr (requires { s.isL1(); }) {
    using L = std::remove_cvref_t<decltype(s.l1())>;
    if (s.isL1()) return visitSum<Base>(s.l1(), std::forward<F>(f));
    return visitSum<Base + SumSize<L>::value>(s.r1(), std::forward<F>(f));
  } else {
    return f(std::integral_constant<std::size_t, Base>{}, s);
  }
}

namespace detail {
template <class P>
struct ProductSize : std::integral_constant<std::size_t, 1> {};
template <class L, class R>
struct ProductSize<Times<L, R>> : std::integral_constant<std::size_t, ProductSize<L>::value + ProductSize<R>::value> {};
template <>
struct ProductSize<U1> : std::integral_constant<std::size_t, 0> {};
}  // namespace detail

// Fields (each already wrapped as its representation) into the nested product P.
template <class P, class Tuple>
P toProduct(Tuple&& t) {
  if constexpr (std::is_same_v<P, U1>) {
    return U1{};
  } else if constexpr (detail::ProductSize<P>::value == 1) {
    return P(std::get<0>(std::forward<Tuple>(t)));
  } else {
    using L = decltype(P::left);
    using R = decltype(P::right);
    constexpr std::size_t nl = detail::ProductSize<L>::value;
    auto all = std::forward<Tuple>(t);
    auto left = [&]<std::size_t... I>(std::index_sequence<I...>) { return std::make_tuple(std::get<I>(all)...); }(std::make_index_sequence<nl>{});
    auto right = [&]<std::size_t... I>(std::index_sequence<I...>) { return std::make_tuple(std::get<nl + I>(all)...); }(
        std::make_index_sequence<detail::ProductSize<R>::value>{});
    return P{toProduct<L>(std::move(left)), toProduct<R>(std::move(right))};
  }
}
// The fields of a nested product, left to right, as a tuple.
template <class P>
auto fromProduct(const P& p) {
  if constexpr (std::is_same_v<P, U1>) return std::tuple<>{};
  else if constexpr (detail::ProductSize<P>::value == 1) return std::tuple<P>(p);
  else return std::tuple_cat(fromProduct(p.left), fromProduct(p.right));
}

template <class T>
struct Generic {};
template <class T>
auto from(const T& x) {
  return Generic<T>::from(x);
}
template <class T, class Rep>
T to(const Rep& r) {
  return Generic<T>::to(r);
}

// One declared constructor: its metadata and its fields' metadata and types.
template <class Meta, class... Fields>
struct GenericCon {
  using meta = Meta;
  using rep = M1<Meta, BalancedProduct<Fields...>>;
};
template <class Meta, class C>
using GenericField = M1<Meta, K1<C>>;

// Builds `Generic<T>` from a datatype's metadata and its constructors. `Self` gives
// `static std::size_t conIndex(const T&)`, `template <std::size_t I> static auto fields(const T&)`
// (the fields of constructor I as a tuple) and `template <std::size_t I> static T make(tuple)`.
template <class T, class Self, class Meta, class... Cons>
struct GenericDecl {
  using Rep = M1<Meta, BalancedSum<typename Cons::rep...>>;
  using ConsList = std::tuple<Cons...>;
  static Rep from(const T& x) { return fromAt(x, Self::conIndex(x)); }
  static T to(const Rep& r) {
    return visitSum(r.unM1, [](auto index, const auto& con) -> T {
      constexpr std::size_t I = decltype(index)::value;
      auto wrapped = fromProduct(con.unM1);
      auto plain = std::apply([](const auto&... f) { return std::make_tuple(f.unM1.unK1...); }, wrapped);
      return Self::template make<I>(std::move(plain));
    });
  }

 private:
  template <std::size_t I = 0>
  static Rep fromAt(const T& x, std::size_t index) {
    if constexpr (I + 1 >= sizeof...(Cons)) {
      return build<I>(x);
    } else {
      if (index == I) return build<I>(x);
      return fromAt<I + 1>(x, index);
    }
  }
  template <std::size_t I>
  static Rep build(const T& x) {
    using Con = std::tuple_element_t<I, ConsList>;
    using Inner = typename Con::rep;
    auto values = Self::template fields<I>(x);
    auto wrapped = wrapFields<typename Inner::meta, Inner>(values);
    return Rep{injectSum<I, BalancedSum<typename Cons::rep...>>(Inner{wrapped})};
  }
  template <class ConMeta, class Inner, class Tuple>
  static auto wrapFields(const Tuple& values) {
    using Prod = decltype(Inner::unM1);
    return toProduct<Prod>(wrapEach<Prod>(values, std::make_index_sequence<std::tuple_size_v<Tuple>>{}));
  }
  template <class Prod, class Tuple, std::size_t... I>
  static auto wrapEach(const Tuple& values, std::index_sequence<I...>) {
    using Leaves = decltype(fromProduct(std::declval<Prod>()));
    return std::make_tuple(std::tuple_element_t<I, Leaves>{{std::get<I>(values)}}...);
  }
};

// ---- the representation derived from the one type declaration ----

template <Declared T>
struct DeclaredMetaData {
  static constexpr std::string_view datatypeName() { return Declare<T>::value.name; }
  static constexpr std::string_view moduleName() { return Declare<T>::value.module; }
  static constexpr std::string_view packageName() { return Declare<T>::value.package; }
  static constexpr bool isNewtype() { return Declare<T>::value.isNewtype; }
};
template <Declared T, std::size_t I>
struct DeclaredMetaCons {
  static constexpr std::string_view conName() {
    if constexpr (DeclaredEnum<T>) return Declare<T>::value.names[I];
    else return std::get<I>(Declare<T>::value.constructors).name;
  }
  static constexpr FixityI conFixity() {
    if constexpr (DeclaredEnum<T>) {
      return PrefixI;
    } else {
      const auto& c = std::get<I>(Declare<T>::value.constructors);
      return c.infix ? FixityI{true, c.fixity} : PrefixI;
    }
  }
  static constexpr bool conIsRecord() {
    if constexpr (DeclaredEnum<T>) return false;
    else return std::get<I>(Declare<T>::value.constructors).hasLabels();
  }
};
template <DeclaredData T, std::size_t I, std::size_t J>
struct DeclaredMetaSel {
  static constexpr Strictness strictness() { return std::get<J>(std::get<I>(Declare<T>::value.constructors).fields).strictness; }
  static constexpr std::string_view selName() { return std::get<J>(std::get<I>(Declare<T>::value.constructors).fields).label; }
  static constexpr SourceUnpackedness selSourceUnpackedness() {
    return strictness() == Strictness::Unpacked ? SourceUnpackedness::SourceUnpack : SourceUnpackedness::NoSourceUnpackedness;
  }
  static constexpr SourceStrictness selSourceStrictness() {
    return strictness() == Strictness::Lazy ? SourceStrictness::NoSourceStrictness : SourceStrictness::SourceStrict;
  }
  static constexpr DecidedStrictness selDecidedStrictness() {
    switch (strictness()) {
      case Strictness::Lazy:
        return DecidedStrictness::DecidedLazy;
      case Strictness::Strict:
        return DecidedStrictness::DecidedStrict;
      case Strictness::Unpacked:
        break;
    }
    return DecidedStrictness::DecidedUnpack;
  }
};

template <class T>
struct GenericDeclared;

namespace detail {
template <class T, std::size_t I>
using DeclaredConstructor = std::remove_cvref_t<decltype(std::get<I>(Declare<T>::value.constructors))>;

template <class T, std::size_t I, class Js>
struct DeclaredConRep;
template <class T, std::size_t I, std::size_t... J>
struct DeclaredConRep<T, I, std::index_sequence<J...>> {
  using Fields = std::remove_cvref_t<decltype(std::declval<DeclaredConstructor<T, I>>().fields)>;
  using type = GenericCon<DeclaredMetaCons<T, I>,
                          GenericField<DeclaredMetaSel<T, I, J>, typename std::tuple_element_t<J, Fields>::type>...>;
};

template <class T, class Is>
struct DeclaredGenericBase;
template <class T, std::size_t... I>
  requires DeclaredData<T>
struct DeclaredGenericBase<T, std::index_sequence<I...>> {
  using type = GenericDecl<
      T, GenericDeclared<T>, DeclaredMetaData<T>,
      typename DeclaredConRep<T, I, std::make_index_sequence<DeclaredConstructor<T, I>::arity>>::type...>;
};
template <class T, std::size_t... I>
  requires DeclaredEnum<T>
struct DeclaredGenericBase<T, std::index_sequence<I...>> {
  using type = GenericDecl<T, GenericDeclared<T>, DeclaredMetaData<T>, GenericCon<DeclaredMetaCons<T, I>>...>;
};
}  // namespace detail

template <class T>
struct GenericDeclared
    : detail::DeclaredGenericBase<T, std::make_index_sequence<Declare<T>::value.constructorCount>>::type {
  static std::size_t conIndex(const T& x) {
    if constexpr (DeclaredEnum<T>) {
      return static_cast<std::size_t>(x);
    } else {
      std::size_t index = 0;
      withConstructorOf(x, [&](const auto&, std::size_t i) { index = i; });
      return index;
    }
  }
  template <std::size_t I>
  static auto fields(const T& x) {
    if constexpr (DeclaredEnum<T>) {
      return std::tuple<>{};
    } else {
      return std::apply([&](const auto&... f) { return std::make_tuple(f.get(x)...); },
                        std::get<I>(Declare<T>::value.constructors).fields);
    }
  }
  template <std::size_t I, class Tuple>
  static T make(Tuple t) {
    if constexpr (DeclaredEnum<T>) return static_cast<T>(I);
    else return std::apply(std::get<I>(Declare<T>::value.constructors).make, std::move(t));
  }
};

template <Declared T>
struct Generic<T> : GenericDeclared<T> {};

// The one-parameter representation of a type constructor (a tag F): a specialisation gives
// `template <class A> using Rep1 = …` (the representation of `Apply<F, A>`, with the
// parameter as `Par1<A>`, a constructor applied to it as `Rec1<…>` and a composition as
// `Comp1<…>`), `template <class A> static Rep1<A> from1(const Apply<F, A>&)` and
// `template <class A> static Apply<F, A> to1(const Rep1<A>&)`, exact inverses.
template <class F>
struct Generic1 {};
template <class F, class A>
using Rep1 = typename Generic1<F>::template Rep1<A>;
template <class FA>
auto from1(const FA& x) {
  return Generic1<tagOf<FA>>::template from1<elemOf<FA>>(x);
}
template <class F, class A>
Apply<F, A> to1(const Rep1<F, A>& r) {
  return Generic1<F>::template to1<A>(r);
}

}  // namespace platform
