#pragma once
// Code lifting: turning a value into an expression of the reflection model that rebuilds it.
//
// `Lift<T>` is specialised per type, with the slots, in order:
//   static Q<Exp> lift(const T& x);            // the expression, built in Q
//   static Q<TExp<T>> liftTyped(const T& x);   // the same as typed code (optional)
// and inherits `LiftDefaults<T>`, whose `liftTyped` is `lift` marked with the type. Lifting
// runs in Q so that it can fail (a value that cannot be lifted fails when it is reached)
// and so that the order of its steps is the order in which they run.
//
// Instances here: the machine integers, `Integer`, `Natural` (integer literals), `Rational`
// (a rational literal), `Char` (a character literal), `String` (a string literal), `Text`
// (`pack` applied to a string literal), `bool`, `Unit`, `Ordering`, `Maybe`, `Either`,
// pairs and tuples, lists (`std::vector`) and `Void`. The constructors and functions that
// the expressions name are global names of the platform's "base" package (below), so that
// the code rebuilds the value whatever is in scope where it lands.
//
// A type with the one type declaration (Data/Declare.hpp) gets its lifting in one line:
//   template <> struct Lift<X> : LiftDeclared<X> {};
// The value's constructor becomes its global data-constructor name (the declaration's
// package and module), applied to each field's lifting in declaration order; an infix
// constructor becomes an infix application of its operator; an enumeration value its
// constructor name.
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/Declare.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Language/Reflect/Name.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Syntax.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/System/StackGuard.hpp>

namespace platform {

// ---- the platform's own names ----------------------------------------------------------------

// The package identifier of the platform layer.
inline constexpr std::string_view platformPackage = "base";

Name trueName();     // Data.Bool.True
Name falseName();    // Data.Bool.False
Name nothingName();  // Data.Maybe.Nothing
Name justName();     // Data.Maybe.Just
Name leftName();     // Data.Either.Left
Name rightName();    // Data.Either.Right
Name ltName();       // Data.Ord.LT
Name eqName();       // Data.Ord.EQ
Name gtName();       // Data.Ord.GT
// The data constructor and the type constructor of the tuples of an arity: "()" for 0,
// "(,)" for 2, "(,,)" for 3, ... (module Data.Tuple).
Name tupleDataName(std::size_t arity);
Name tupleTypeName(std::size_t arity);
// The strict application "$!" and the application "$" (module Prelude).
Name strictApplyName();
Name applyName();
// The text constructor function Data.Text.pack.
Name packTextName();

// ---- typed code ---------------------------------------------------------------------------

// An expression known to rebuild a value of type T.
template <class T>
struct TExp {
  Exp unType;
  friend bool operator==(const TExp&, const TExp&) = default;
};

// The expression computation marked with a type, without a check.
template <class T>
Q<TExp<T>> unsafeCodeCoerce(Q<Exp> q) {
  return q.fmap([](Exp e) { return TExp<T>{std::move(e)}; });
}
// The expression of typed code.
template <class T>
Q<Exp> unTypeCode(Q<TExp<T>> q) {
  return q.fmap([](TExp<T> t) { return std::move(t.unType); });
}

// ---- the trait ----------------------------------------------------------------------------

template <class T, class = void>
struct Lift;  // specialised per type

template <class T>
struct LiftDefaults {
  static Q<TExp<T>> liftTyped(const T& x) { return unsafeCodeCoerce<T>(Lift<T>::lift(x)); }
};

template <class T>
concept Liftable = requires(const T& x) {
  { Lift<T>::lift(x) } -> std::same_as<Q<Exp>>;
};

template <Liftable T>
Q<Exp> lift(const T& x) {
  return Lift<T>::lift(x);
}
template <Liftable T>
Q<TExp<T>> liftTyped(const T& x) {
  return Lift<T>::liftTyped(x);
}

// The constructor application built in order: the head first, then each argument's
// lifting, left to right; the result is the left-nested application.
Q<Exp> applyLifted(Exp head, std::vector<Q<Exp>> args);

// An integer literal expression.
Exp integerLitE(Integer n);

// ---- instances ------------------------------------------------------------------------------

namespace detail {
template <class T>
concept LiftedMachineInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                               !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                               !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;
}  // namespace detail

template <detail::LiftedMachineInteger T>
struct Lift<T> : LiftDefaults<T> {
  static Q<Exp> lift(T x) { return Q<Exp>::pure(integerLitE(Integer(x))); }
};

template <>
struct Lift<Integer> : LiftDefaults<Integer> {
  static Q<Exp> lift(const Integer& x) { return Q<Exp>::pure(integerLitE(x)); }
};
template <>
struct Lift<Natural> : LiftDefaults<Natural> {
  static Q<Exp> lift(const Natural& x) { return Q<Exp>::pure(integerLitE(x.toInteger())); }
};
template <>
struct Lift<Rational> : LiftDefaults<Rational> {
  static Q<Exp> lift(const Rational& x) { return Q<Exp>::pure(LitE{RationalL{x}}); }
};
template <>
struct Lift<Char> : LiftDefaults<Char> {
  static Q<Exp> lift(Char c) { return Q<Exp>::pure(LitE{CharL{c}}); }
};
template <>
struct Lift<String> : LiftDefaults<String> {
  static Q<Exp> lift(const String& s) { return Q<Exp>::pure(LitE{StringL{s}}); }
};
template <>
struct Lift<Text> : LiftDefaults<Text> {
  static Q<Exp> lift(const Text& t) { return Q<Exp>::pure(AppE{VarE{packTextName()}, LitE{StringL{unpack(t)}}}); }
};
template <>
struct Lift<bool> : LiftDefaults<bool> {
  static Q<Exp> lift(bool b) { return Q<Exp>::pure(ConE{b ? trueName() : falseName()}); }
};
template <>
struct Lift<Unit> : LiftDefaults<Unit> {
  static Q<Exp> lift(Unit) { return Q<Exp>::pure(ConE{tupleDataName(0)}); }
};
template <>
struct Lift<Void> : LiftDefaults<Void> {
  static Q<Exp> lift(const Void& v) { return absurd<Q<Exp>>(v); }
};
template <>
struct Lift<Ordering> : LiftDefaults<Ordering> {
  static Q<Exp> lift(Ordering o) {
    return Q<Exp>::pure(ConE{o == Ordering::LT ? ltName() : o == Ordering::EQ ? eqName() : gtName()});
  }
};

template <Liftable T>
struct Lift<std::optional<T>> : LiftDefaults<std::optional<T>> {
  static Q<Exp> lift(const std::optional<T>& m) {
    if (!m) return Q<Exp>::pure(ConE{nothingName()});
    return applyLifted(ConE{justName()}, {Lift<T>::lift(*m)});
  }
};

template <Liftable L, Liftable R>
struct Lift<Either<L, R>> : LiftDefaults<Either<L, R>> {
  static Q<Exp> lift(const Either<L, R>& e) {
    if (e.isLeft()) return applyLifted(ConE{leftName()}, {Lift<L>::lift(e.leftValue())});
    return applyLifted(ConE{rightName()}, {Lift<R>::lift(e.rightValue())});
  }
};

template <Liftable T>
struct Lift<std::vector<T>> : LiftDefaults<std::vector<T>> {
  static Q<Exp> lift(const std::vector<T>& xs) {
    std::vector<Q<Exp>> parts;
    parts.reserve(xs.size());
    for (const T& x : xs) parts.push_back(Lift<T>::lift(x));
    return sequenceQ(std::move(parts)).fmap([](std::vector<Exp> es) -> Exp { return ListE{std::move(es)}; });
  }
};

namespace detail {
// A tuple expression of the liftings, run in order.
Q<Exp> liftedTuple(std::vector<Q<Exp>> parts);
}  // namespace detail

template <Liftable A, Liftable B>
struct Lift<std::pair<A, B>> : LiftDefaults<std::pair<A, B>> {
  static Q<Exp> lift(const std::pair<A, B>& p) {
    return detail::liftedTuple({Lift<A>::lift(p.first), Lift<B>::lift(p.second)});
  }
};

template <Liftable... Ts>
struct Lift<std::tuple<Ts...>> : LiftDefaults<std::tuple<Ts...>> {
  static Q<Exp> lift(const std::tuple<Ts...>& t) {
    return std::apply([](const Ts&... xs) { return detail::liftedTuple({Lift<Ts>::lift(xs)...}); }, t);
  }
};

// ---- the default from the one type declaration ----

// The global data-constructor name of a declared constructor of T.
template <Declared T>
Name declaredConstructorName(std::string_view constructor) {
  return mkNameG_d(Declare<T>::value.package, Declare<T>::value.module, constructor);
}

template <Declared T>
struct LiftDeclared : LiftDefaults<T> {
  // A recursive type lifts its fields by recursion, as deep as the value: through the stack
  // guard, so a deep value moves to fresh stack instead of overflowing the thread's.
  static Q<Exp> lift(const T& x) {
    std::optional<Q<Exp>> out;
    withStackRoom([&] { out.emplace(liftHere(x)); });
    return std::move(*out);
  }

 private:
  static Q<Exp> liftHere(const T& x) {
    if constexpr (DeclaredEnum<T>) {
      const auto& names = Declare<T>::value.names;
      const auto k = static_cast<std::size_t>(x);
      if (k >= names.size()) return fail<Exp>(U"lift: not a constructor of " + fromUtf8(Declare<T>::value.name));
      return Q<Exp>::pure(ConE{declaredConstructorName<T>(names[k])});
    } else {
      std::optional<Q<Exp>> out;
      withConstructorOf(x, [&](const auto& c, std::size_t) {
        Name name = declaredConstructorName<T>(c.name);
        std::vector<Q<Exp>> args;
        std::apply([&](const auto&... f) { (args.push_back(liftField(f.get(x))), ...); }, c.fields);
        if (c.infix) {
          out = sequenceQ(std::move(args)).fmap([name](std::vector<Exp> es) -> Exp {
            return InfixE{std::move(es[0]), ConE{name}, std::move(es[1])};
          });
        } else {
          out = applyLifted(ConE{std::move(name)}, std::move(args));
        }
      });
      if (!out) return fail<Exp>(U"lift: no constructor of " + fromUtf8(Declare<T>::value.name) + U" matches");
      return *out;
    }
  }

  template <class F>
  static Q<Exp> liftField(const F& v) {
    static_assert(Liftable<F>, "every field of a declared type lifted by default must be liftable");
    return Lift<F>::lift(v);
  }
};

}  // namespace platform
