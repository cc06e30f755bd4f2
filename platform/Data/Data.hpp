#pragma once
// Data-type descriptors and the non-monadic child access and rebuild of data reflection.
//
// A `DataType` names a type (qualified: "Module.Name") and, for an algebraic type, lists
// its constructors; a `Constr` is one constructor (name, index from 1, field labels,
// fixity) or, for primitive types, one value (an integer, floating or character
// constructor). `Data<T>` is the trait; its slots here are `dataTypeOf`, `toConstr`,
// `gfoldl`, `gmapT`, `gmapQ`, `gmapQi`, `gmapQl`, `gmapQr`, `gunfold`, `dataCast1` and
// `dataCast2`. Child functions are generic callables applied to each
// child: `f(child)` for queries, `f(child)` returning the child's type for `gmapT`, and
// `k(std::type_identity<C>{})` returning a C for `gunfold`. Every declared type
// (Data/Declare.hpp) gets its instance from its declaration.
//
// `gfoldl(x, k, z)` rebuilds x in a computation of the caller's choice: z receives the
// constructor's building function (curried: a callable taking the next child and
// returning the next stage, the value itself after the last) and k(c, child) combines the
// stage so far with the next child, left to right. The monadic traversals are written
// once over it, with the monad's tag given explicitly: `gmapM<M>(x, f)` runs f(child) for
// every child, left to right; over a `MonadPlus`, `gmapMp<M>` keeps the results in which
// at least one child was transformed and `gmapMo<M>` those in which exactly one was
// (the first whose f succeeds, for `Maybe`; every choice, for vectors); a value without
// children has none (`mzero`).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/FixedTexts.hpp>

namespace platform {

class DataType;

enum class ConstrFixity : std::uint8_t { Prefix, Infix };
enum class DataRepKind : std::uint8_t { AlgRep, IntRep, FloatRep, CharRep, NoRep };

class Constr {
 public:
  enum class Kind : std::uint8_t { Alg, Int, Float, Char };

  Kind kind() const noexcept { return kind_; }
  // The constructor's name as printed ("Just", ":|", or the value's text for primitives).
  const std::string& name() const noexcept { return name_; }
  const std::vector<std::string>& fields() const noexcept { return fields_; }
  // The fixity; a description made by `withoutFixity` stops with "fixity" when asked.
  ConstrFixity fixity() const;
  const DataType& dataType() const noexcept { return *dataType_; }
  // The index from 1 of an algebraic constructor; other kinds stop with the platform's
  // message for a type that is not algebraic.
  int index() const;
  // The value of a primitive constructor (an integral one's low 64 bits, and its exact
  // value).
  std::int64_t intValue() const noexcept { return int_; }
  const Integer& integerValue() const noexcept { return integer_; }
  double floatValue() const noexcept { return float_; }
  Char charValue() const noexcept { return char_; }

  friend bool operator==(const Constr& a, const Constr& b);

  static Constr algebraic(const DataType& dt, int index, std::string name, std::vector<std::string> fields,
                          ConstrFixity fixity);
  static Constr integral(const DataType& dt, std::int64_t value);
  static Constr integral(const DataType& dt, const Integer& value);
  static Constr floating(const DataType& dt, double value);
  static Constr character(const DataType& dt, Char value);
  // The description c whose fixity is not defined: asking for it stops the computation
  // with "fixity" (for types whose constructors are named by a value's text).
  static Constr withoutFixity(Constr c) noexcept;

 private:
  Kind kind_ = Kind::Alg;
  std::string name_;
  std::vector<std::string> fields_;
  ConstrFixity fixity_ = ConstrFixity::Prefix;
  bool fixityStops_ = false;
  int index_ = 0;
  std::int64_t int_ = 0;
  Integer integer_;
  double float_ = 0;
  Char char_ = 0;
  const DataType* dataType_ = nullptr;
};

class DataType {
 public:
  DataType(std::string name, DataRepKind rep) : name_(std::move(name)), rep_(rep) {}
  DataType(const DataType&) = delete;
  DataType& operator=(const DataType&) = delete;

  // The qualified name, "Module.Name".
  const std::string& name() const noexcept { return name_; }
  DataRepKind rep() const noexcept { return rep_; }
  bool isAlgebraic() const noexcept { return rep_ == DataRepKind::AlgRep; }
  const std::vector<Constr>& constructors() const noexcept { return constrs_; }
  // The unqualified name (after the last dot that precedes the name).
  std::string tyconName() const;
  std::string tyconModule() const;

  // Constructor by index from 1; outside 1..count it stops with an error.
  const Constr& indexConstr(int index) const;
  int maxConstrIndex() const;
  // Constructor by its printed name (algebraic), or the value a text denotes (primitive).
  std::optional<Constr> readConstr(std::string_view name) const;

  // Builds an algebraic type's constructors (once, when the descriptor is made).
  void addConstructor(std::string name, std::vector<std::string> fields, ConstrFixity fixity);

 private:
  std::string name_;
  DataRepKind rep_;
  std::vector<Constr> constrs_;
};

std::string showConstr(const Constr& c);

template <class T, class = void>
struct Data;  // specialised per type

template <class T>
concept HasData = requires(const T& x) {
  Data<T>::dataTypeOf();
  Data<T>::toConstr(x);
};

template <HasData T>
const DataType& dataTypeOf() {
  return Data<T>::dataTypeOf();
}
template <HasData T>
const DataType& dataTypeOf(const T&) {
  return Data<T>::dataTypeOf();
}
template <HasData T>
Constr toConstr(const T& x) {
  return Data<T>::toConstr(x);
}

// The representation of a constructor description: algebraic, or one primitive value.
enum class ConstrRep : std::uint8_t { AlgConstr, IntConstr, FloatConstr, CharConstr };
inline ConstrRep constrRep(const Constr& c) noexcept {
  switch (c.kind()) {
    case Constr::Kind::Int: return ConstrRep::IntConstr;
    case Constr::Kind::Float: return ConstrRep::FloatConstr;
    case Constr::Kind::Char: return ConstrRep::CharConstr;
    default: return ConstrRep::AlgConstr;
  }
}

namespace detail {
// A constructor's building function applied to its first children, waiting for the rest:
// a plain copyable, assignable value, so that any computation can hold it.
template <class Make, std::size_t Remaining, class... Bound>
struct CurriedConstructor {
  Make make;
  std::tuple<Bound...> bound;
  template <class X>
  auto operator()(X&& x) const {
    using B = std::decay_t<X>;
    auto next = std::tuple_cat(bound, std::tuple<B>(std::forward<X>(x)));
    if constexpr (Remaining == 1) {
      return std::apply(make, std::move(next));
    } else {
      return CurriedConstructor<Make, Remaining - 1, Bound..., B>{make, std::move(next)};
    }
  }
};
template <std::size_t N, class Make>
auto curryConstructor(const Make& make) {
  if constexpr (N == 0) {
    return make();
  } else {
    return CurriedConstructor<Make, N>{make, {}};
  }
}
template <class K, class Acc>
auto foldChildren(K&, Acc acc) {
  return acc;
}
template <class K, class Acc, class C, class... Cs>
auto foldChildren(K& k, Acc acc, const C& child, const Cs&... rest) {
  return foldChildren(k, k(std::move(acc), child), rest...);
}
}  // namespace detail

// ---- Casts through a type constructor ----
//
// `dataCast1<TTag, C>(f)` asks whether T is the one-argument type constructor TTag (a tag,
// `TTag::apply<D>`) applied to some D; `dataCast2<TTag, C>(f)` the same for a two-argument
// constructor (`TTag::apply2<D, E>`). f is a generic callable taking `std::type_identity<D>`
// (and `std::type_identity<E>`) and giving a `C::apply<TTag::apply<D>>`, C being the caller's
// result constructor; the answer is that value at T's own arguments, as a
// `std::optional<C::apply<T>>`, when the constructors agree, and absent otherwise. The
// default (`DataCastNone`, inherited by every instance built on `DataLeaf`, `DataAlgebraic`
// or a declaration) is always absent; an instance of a type T = K<D> that casts defines the
// slot with `gcast1<T, TTag, C, D>(f)` (or `gcast2<T, TTag, C, D, E>(f)` for T = K<D, E>).
// The constructors are compared as C++ types, which determines their type representations.

template <class T>
struct DataCastNone {
  template <class TTag, class C, class F>
  static std::optional<Apply<C, T>> dataCast1(F&&) {
    return std::nullopt;
  }
  template <class TTag, class C, class F>
  static std::optional<Apply<C, T>> dataCast2(F&&) {
    return std::nullopt;
  }
};

template <class T, class TTag, class C, class D, class F>
std::optional<Apply<C, T>> gcast1(F&& f) {
  if constexpr (requires { typename TTag::template apply<D>; }) {
    if constexpr (std::is_same_v<typename TTag::template apply<D>, T>) {
      return std::optional<Apply<C, T>>(f(std::type_identity<D>{}));
    }
  }
  return std::nullopt;
}
template <class T, class TTag, class C, class D, class E, class F>
std::optional<Apply<C, T>> gcast2(F&& f) {
  if constexpr (requires { typename TTag::template apply2<D, E>; }) {
    if constexpr (std::is_same_v<typename TTag::template apply2<D, E>, T>) {
      return std::optional<Apply<C, T>>(f(std::type_identity<D>{}, std::type_identity<E>{}));
    }
  }
  return std::nullopt;
}

// The slots of T's instance, or the absent default for an instance that has none.
template <HasData T, class TTag, class C, class F>
std::optional<Apply<C, T>> dataCast1(F&& f) {
  if constexpr (requires { Data<T>::template dataCast1<TTag, C>(f); }) {
    return Data<T>::template dataCast1<TTag, C>(f);
  } else {
    return std::nullopt;
  }
}
template <HasData T, class TTag, class C, class F>
std::optional<Apply<C, T>> dataCast2(F&& f) {
  if constexpr (requires { Data<T>::template dataCast2<TTag, C>(f); }) {
    return Data<T>::template dataCast2<TTag, C>(f);
  } else {
    return std::nullopt;
  }
}

// Children defaults for types without children (primitives, enumerations).
template <class T>
struct DataLeaf : DataCastNone<T> {
  template <class K, class Z>
  static auto gfoldl(const T& x, K&&, Z&& z) {
    return z(x);
  }
  template <class U, class F>
  static std::vector<U> gmapQ(const T&, F&&) {
    return {};
  }
  template <class U, class F>
  [[noreturn]] static U gmapQi(std::size_t, const T&, F&&) {
    error(texts::gmapQiOutOfRange);
  }
  template <class F>
  static T gmapT(const T& x, F&&) {
    return x;
  }
  template <class R, class Combine, class F>
  static R gmapQl(const T&, Combine&&, R z, F&&) {
    return z;
  }
  template <class R, class Combine, class F>
  static R gmapQr(const T&, Combine&&, R z, F&&) {
    return z;
  }
};

namespace detail {
const DataType& intDataType();
const DataType& wordDataType();
const DataType& doubleDataType();
const DataType& floatDataType();
const DataType& charDataType();
const DataType& boolDataType();
const DataType& integerDataType();
const DataType& naturalDataType();
const DataType& ratioDataType();
const DataType& fixedDataType();
const DataType& unitDataType();
const DataType& eitherDataType();
const DataType& pairDataType();
const DataType& listDataType();
std::string qualifiedName(std::string_view module, std::string_view name);
}  // namespace detail

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
           !std::is_same_v<T, wchar_t>)
struct Data<T> : DataLeaf<T> {
  static const DataType& dataTypeOf() {
    return std::is_signed_v<T> ? detail::intDataType() : detail::wordDataType();
  }
  static Constr toConstr(T x) { return Constr::integral(dataTypeOf(), Integer(x)); }
  template <class K>
  static T gunfold(const Constr& c, K&&) {
    return static_cast<T>(c.intValue());
  }
};
template <class F>
  requires std::is_floating_point_v<F>
struct Data<F> : DataLeaf<F> {
  static const DataType& dataTypeOf() {
    return std::is_same_v<F, float> ? detail::floatDataType() : detail::doubleDataType();
  }
  static Constr toConstr(F x) { return Constr::floating(dataTypeOf(), static_cast<double>(x)); }
  template <class K>
  static F gunfold(const Constr& c, K&&) {
    return static_cast<F>(c.floatValue());
  }
};
template <>
struct Data<Char> : DataLeaf<Char> {
  static const DataType& dataTypeOf() { return detail::charDataType(); }
  static Constr toConstr(Char x) { return Constr::character(dataTypeOf(), x); }
  template <class K>
  static Char gunfold(const Constr& c, K&&) {
    return c.charValue();
  }
};
template <>
struct Data<bool> : DataLeaf<bool> {
  static const DataType& dataTypeOf() { return detail::boolDataType(); }
  static Constr toConstr(bool x) { return dataTypeOf().indexConstr(x ? 2 : 1); }
  template <class K>
  static bool gunfold(const Constr& c, K&&) {
    return c.index() == 2;
  }
};

template <>
struct Data<Integer> : DataLeaf<Integer> {
  static const DataType& dataTypeOf() { return detail::integerDataType(); }
  static Constr toConstr(const Integer& x) { return Constr::integral(dataTypeOf(), x); }
  template <class K>
  static Integer gunfold(const Constr& c, K&&) {
    return c.integerValue();
  }
};
template <>
struct Data<Natural> : DataLeaf<Natural> {
  static const DataType& dataTypeOf() { return detail::naturalDataType(); }
  static Constr toConstr(const Natural& x) { return Constr::integral(dataTypeOf(), x.toInteger()); }
  // A negative constructor value stops with the arithmetic underflow of naturals.
  template <class K>
  static Natural gunfold(const Constr& c, K&&) {
    return Natural(c.integerValue());
  }
};

// The child access of an algebraic type that is not declared (the platform's own types),
// written once over the instance's `visit(x, g)`: it calls g(make, child1, child2, ...)
// with the constructor's building function (plain and assignable) and the children.
template <class T, class Self>
struct DataAlgebraic : DataCastNone<T> {
  static Constr toConstr(const T& x) { return Self::dataTypeOf().indexConstr(Self::constrIndex(x)); }
  template <class K, class Z>
  static auto gfoldl(const T& x, K&& k, Z&& z) {
    using R = std::decay_t<decltype(z(std::declval<const T&>()))>;
    std::optional<R> result;
    Self::visit(x, [&](const auto& make, const auto&... cs) {
      result.emplace(detail::foldChildren(k, z(detail::curryConstructor<sizeof...(cs)>(make)), cs...));
    });
    return std::move(*result);
  }
  template <class U, class F>
  static std::vector<U> gmapQ(const T& x, F&& f) {
    std::vector<U> out;
    Self::visit(x, [&](const auto&, const auto&... cs) { (out.push_back(f(cs)), ...); });
    return out;
  }
  template <class U, class F>
  static U gmapQi(std::size_t i, const T& x, F&& f) {
    std::optional<U> result;
    Self::visit(x, [&](const auto&, const auto&... cs) {
      std::size_t n = 0;
      auto one = [&](const auto& c) {
        if (n++ == i) result.emplace(f(c));
      };
      (one(cs), ...);
    });
    if (!result) error(texts::gmapQiOutOfRange);
    return std::move(*result);
  }
  template <class F>
  static T gmapT(const T& x, F&& f) {
    std::optional<T> result;
    Self::visit(x, [&](const auto& make, const auto&... cs) { result.emplace(make(f(cs)...)); });
    return std::move(*result);
  }
  template <class R, class Combine, class F>
  static R gmapQl(const T& x, Combine&& combine, R z, F&& f) {
    R acc = std::move(z);
    Self::visit(x, [&](const auto&, const auto&... cs) { ((acc = combine(std::move(acc), f(cs))), ...); });
    return acc;
  }
  template <class R, class Combine, class F>
  static R gmapQr(const T& x, Combine&& combine, R z, F&& f) {
    std::vector<R> parts;
    Self::visit(x, [&](const auto&, const auto&... cs) { (parts.push_back(f(cs)), ...); });
    R acc = std::move(z);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) acc = combine(std::move(*it), std::move(acc));
    return acc;
  }
};

// n % d, one infix constructor ":%" with the numerator and denominator; rebuilding
// normalises (a zero denominator raises RatioZeroDenominator).
template <>
struct Data<Rational> : DataAlgebraic<Rational, Data<Rational>> {
  static const DataType& dataTypeOf() { return detail::ratioDataType(); }
  static int constrIndex(const Rational&) { return 1; }
  template <class G>
  static void visit(const Rational& x, G&& g) {
    g([](const Integer& n, const Integer& d) { return Rational(n, d); }, x.numerator(), x.denominator());
  }
  template <class K>
  static Rational gunfold(const Constr&, K&& k) {
    Integer n = k(std::type_identity<Integer>{});
    Integer d = k(std::type_identity<Integer>{});
    return Rational(n, d);
  }
};
// One constructor "MkFixed" holding the count of units.
template <int E>
struct Data<Fixed<E>> : DataAlgebraic<Fixed<E>, Data<Fixed<E>>> {
  static const DataType& dataTypeOf() { return detail::fixedDataType(); }
  static int constrIndex(const Fixed<E>&) { return 1; }
  template <class G>
  static void visit(const Fixed<E>& x, G&& g) {
    g([](const Integer& u) { return Fixed<E>::fromUnits(u); }, x.units());
  }
  template <class K>
  static Fixed<E> gunfold(const Constr&, K&& k) {
    return Fixed<E>::fromUnits(k(std::type_identity<Integer>{}));
  }
};
template <>
struct Data<Unit> : DataAlgebraic<Unit, Data<Unit>> {
  static const DataType& dataTypeOf() { return detail::unitDataType(); }
  static int constrIndex(const Unit&) { return 1; }
  template <class G>
  static void visit(const Unit&, G&& g) {
    g([] { return Unit{}; });
  }
  template <class K>
  static Unit gunfold(const Constr&, K&&) {
    return Unit{};
  }
};
template <HasData L, HasData R>
struct Data<Either<L, R>> : DataAlgebraic<Either<L, R>, Data<Either<L, R>>> {
  static const DataType& dataTypeOf() { return detail::eitherDataType(); }
  static int constrIndex(const Either<L, R>& x) { return x.isLeft() ? 1 : 2; }
  template <class G>
  static void visit(const Either<L, R>& x, G&& g) {
    if (x.isLeft()) g([](const L& l) { return Either<L, R>::left(l); }, x.leftValue());
    else g([](const R& r) { return Either<L, R>::right(r); }, x.rightValue());
  }
  template <class K>
  static Either<L, R> gunfold(const Constr& c, K&& k) {
    if (c.index() == 1) return Either<L, R>::left(k(std::type_identity<L>{}));
    return Either<L, R>::right(k(std::type_identity<R>{}));
  }
};
// A pair: one constructor "(,)" with the two components as children.
template <HasData A, HasData B>
struct Data<std::pair<A, B>> : DataAlgebraic<std::pair<A, B>, Data<std::pair<A, B>>> {
  static const DataType& dataTypeOf() { return detail::pairDataType(); }
  static int constrIndex(const std::pair<A, B>&) { return 1; }
  template <class G>
  static void visit(const std::pair<A, B>& x, G&& g) {
    g([](const A& a, const B& b) { return std::pair<A, B>(a, b); }, x.first, x.second);
  }
  template <class K>
  static std::pair<A, B> gunfold(const Constr&, K&& k) {
    A a = k(std::type_identity<A>{});
    B b = k(std::type_identity<B>{});
    return std::pair<A, B>(std::move(a), std::move(b));
  }
  // The cast through a two-parameter type constructor: present when it is the pair itself.
  template <class TTag, class C, class F>
  static std::optional<Apply<C, std::pair<A, B>>> dataCast2(F&& f) {
    return gcast2<std::pair<A, B>, TTag, C, A, B>(f);
  }
};
// A vector as the platform's list: "[]", or "(:)" with the head and the rest as children.
template <HasData T>
struct Data<std::vector<T>> : DataAlgebraic<std::vector<T>, Data<std::vector<T>>> {
  using V = std::vector<T>;
  static const DataType& dataTypeOf() { return detail::listDataType(); }
  static int constrIndex(const V& x) { return x.empty() ? 1 : 2; }
  static V cons(const T& head, const V& rest) {
    V out;
    out.reserve(rest.size() + 1);
    out.push_back(head);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }
  template <class G>
  static void visit(const V& x, G&& g) {
    if (x.empty()) g([] { return V{}; });
    else g([](const T& h, const V& t) { return cons(h, t); }, x.front(), V(x.begin() + 1, x.end()));
  }
  template <class K>
  static V gunfold(const Constr& c, K&& k) {
    if (c.index() == 1) return V{};
    T head = k(std::type_identity<T>{});
    V rest = k(std::type_identity<V>{});
    return cons(head, rest);
  }
};

namespace detail {
// The constructor (from 0) that `gunfold` of a declared type builds for a description, as
// derived code chooses it: a type of one constructor never consults the description; else
// indices 1 to n-1 name their constructor and every other index the last one. Asking the
// index of a description that is not algebraic stops with the platform's error.
inline std::size_t declaredConstructorAt(const Constr& c, std::size_t count) {
  if (count <= 1) return 0;
  const int i = c.index();
  return i >= 1 && static_cast<std::size_t>(i) < count ? static_cast<std::size_t>(i - 1) : count - 1;
}
}  // namespace detail

// Declared enumerations: nullary constructors in declaration order.
template <DeclaredEnum T>
struct Data<T> : DataLeaf<T> {
  static const DataType& dataTypeOf() {
    static const DataType* dt = [] {
      constexpr auto& d = Declare<T>::value;
      auto* t = new DataType(detail::qualifiedName(d.module, d.name), DataRepKind::AlgRep);
      for (auto n : d.names) t->addConstructor(std::string(n), {}, ConstrFixity::Prefix);
      return t;
    }();
    return *dt;
  }
  static Constr toConstr(T x) { return dataTypeOf().indexConstr(static_cast<int>(x) + 1); }
  template <class K>
  static T gunfold(const Constr& c, K&&) {
    return static_cast<T>(detail::declaredConstructorAt(c, Declare<T>::value.constructorCount));
  }
};

// Declared algebraic types: constructors, fields and children from the declaration.
template <DeclaredData T>
struct Data<T> : DataCastNone<T> {
  static const DataType& dataTypeOf() {
    static const DataType* dt = [] {
      constexpr auto& d = Declare<T>::value;
      auto* t = new DataType(detail::qualifiedName(d.module, d.name), DataRepKind::AlgRep);
      std::apply(
          [&](const auto&... cs) {
            auto one = [&](const auto& c) {
              std::vector<std::string> labels;
              if (c.hasLabels()) {
                std::apply([&](const auto&... fs) { (labels.emplace_back(fs.label), ...); }, c.fields);
              }
              t->addConstructor(std::string(c.name), std::move(labels),
                                c.infix ? ConstrFixity::Infix : ConstrFixity::Prefix);
            };
            (one(cs), ...);
          },
          d.constructors);
      return t;
    }();
    return *dt;
  }

  static Constr toConstr(const T& x) {
    int index = 0;
    withConstructorOf(x, [&](const auto&, std::size_t i) { index = static_cast<int>(i) + 1; });
    return dataTypeOf().indexConstr(index);
  }

  template <class K, class Z>
  static auto gfoldl(const T& x, K&& k, Z&& z) {
    using R = std::decay_t<decltype(z(std::declval<const T&>()))>;
    std::optional<R> result;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply(
          [&](const auto&... fs) {
            result.emplace(
                detail::foldChildren(k, z(detail::curryConstructor<sizeof...(fs)>(c.make)), fs.get(x)...));
          },
          c.fields);
    });
    return std::move(*result);
  }

  // f applied to every child, left to right.
  template <class U, class F>
  static std::vector<U> gmapQ(const T& x, F&& f) {
    std::vector<U> out;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply([&](const auto&... fs) { (out.push_back(f(fs.get(x))), ...); }, c.fields);
    });
    return out;
  }

  // f applied to child i (from 0); any other child number stops with an error.
  template <class U, class F>
  static U gmapQi(std::size_t i, const T& x, F&& f) {
    std::optional<U> result;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::size_t k = 0;
      std::apply(
          [&](const auto&... fs) {
            [[maybe_unused]] auto one = [&](const auto& fd) {
              if (k++ == i) result.emplace(f(fd.get(x)));
            };
            (one(fs), ...);
          },
          c.fields);
    });
    if (!result) error(texts::gmapQiOutOfRange);
    return std::move(*result);
  }

  // Every child replaced by f(child), the constructor kept.
  template <class F>
  static T gmapT(const T& x, F&& f) {
    std::optional<T> result;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply([&](const auto&... fs) { result.emplace(c.make(f(fs.get(x))...)); }, c.fields);
    });
    return std::move(*result);
  }

  // Left fold combine(combine(z, f(c1)), f(c2)) ... and the right fold over the children.
  template <class R, class Combine, class F>
  static R gmapQl(const T& x, Combine&& combine, R z, F&& f) {
    R acc = std::move(z);
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply([&](const auto&... fs) { ((acc = combine(std::move(acc), f(fs.get(x)))), ...); }, c.fields);
    });
    return acc;
  }
  template <class R, class Combine, class F>
  static R gmapQr(const T& x, Combine&& combine, R z, F&& f) {
    R acc = std::move(z);
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply(
          [&](const auto&... fs) {
            // fold from the right: f(c1) `combine` (f(c2) `combine` (... z))
            std::vector<std::function<void()>> steps;
            (steps.push_back([&, &fd = fs] { acc = combine(f(fd.get(x)), std::move(acc)); }), ...);
            for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
          },
          c.fields);
    });
    return acc;
  }

  // Builds the value of constructor c (chosen as `declaredConstructorAt` says), each child
  // produced by k(std::type_identity<C>{}).
  template <class K>
  static T gunfold(const Constr& c, K&& k) {
    std::optional<T> result;
    const std::size_t at = detail::declaredConstructorAt(c, Declare<T>::value.constructorCount);
    const bool found = withConstructorAt<T>(at, [&](const auto& con) {
      std::apply(
          [&](const auto&... fs) {
            // braced initialisation: children are produced left to right
            auto children = std::tuple{k(std::type_identity<typename std::decay_t<decltype(fs)>::type>{})...};
            result.emplace(std::apply(con.make, std::move(children)));
          },
          con.fields);
    });
    if (!found) error(ascii("Data.Data.gunfold: constructor index out of range"));
    return std::move(*result);
  }
};

// ---- the monadic traversals, over gfoldl ----
template <HasData T, class K, class Z>
auto gfoldl(const T& x, K&& k, Z&& z) {
  return Data<T>::gfoldl(x, k, z);
}

template <class M, HasData T, class F>
auto gmapM(const T& x, F f) {
  auto z = [](auto g) { return Monad<M>::return_(std::move(g)); };
  auto k = [&f](auto c, const auto& y) {
    return Monad<M>::bind(std::move(c), [f, y](const auto& h) {
      return Monad<M>::bind(f(y), [h](const auto& y2) { return Monad<M>::return_(h(y2)); });
    });
  };
  return gfoldl(x, k, z);
}

namespace detail {
// Shared by gmapMp and gmapMo: each stage carries whether a child was transformed yet;
// `once` keeps later children as they are after the first transformed one.
template <class M, bool once, HasData T, class F>
auto gmapMWithFlag(const T& x, F f) {
  auto z = [](auto g) { return Monad<M>::return_(std::pair<decltype(g), bool>(std::move(g), false)); };
  auto k = [&f](auto c, const auto& y) {
    return Monad<M>::bind(std::move(c), [f, y](const auto& hb) {
      const auto& h = hb.first;
      const bool done = hb.second;
      using Out = std::pair<std::decay_t<decltype(h(y))>, bool>;
      using MOut = decltype(Monad<M>::return_(std::declval<Out>()));
      if (once && done) return MOut(Monad<M>::return_(Out(h(y), true)));
      MOut changed = Monad<M>::bind(f(y), [h](const auto& y2) { return Monad<M>::return_(Out(h(y2), true)); });
      MOut kept = Monad<M>::return_(Out(h(y), done));
      return MOut(MonadPlus<M>::mplus(changed, kept));
    });
  };
  auto flagged = gfoldl(x, k, z);
  using MT = decltype(Monad<M>::return_(std::declval<T>()));
  return Monad<M>::bind(std::move(flagged), [](const auto& xb) {
    if (xb.second) return MT(Monad<M>::return_(xb.first));
    return MT(MonadPlus<M>::template mzero<T>());
  });
}
}  // namespace detail

template <class M, HasData T, class F>
auto gmapMp(const T& x, F f) {
  return detail::gmapMWithFlag<M, false>(x, std::move(f));
}
template <class M, HasData T, class F>
auto gmapMo(const T& x, F f) {
  return detail::gmapMWithFlag<M, true>(x, std::move(f));
}

}  // namespace platform
