#pragma once
// Evaluation of lifted expressions: the way back from an expression built by `lift` to the
// value it rebuilds, for checking a lifting (lift, then evaluate, gives the value back).
//
// `EvalExp<T>` is specialised per type with `static T eval(const Exp& e)`; `evalExp<T>(e)`
// calls it. The evaluator knows the forms that the liftings produce: literals, constructor
// applications (left-nested `AppE`, and infix applications through "$" or "$!"), lists,
// tuples, the text function `pack`, and signatures (looked through). A constructor name
// matches when it is the expected global name, or a qualified or plain name with the same
// module and text as far as it says. Any other expression, or a literal out of the target
// type's range, raises `EvalError` naming what was expected and the expression found.
//
// Instances here: those of every type with a `Lift` instance in Language/Reflect/Lift.hpp,
// and `EvalDeclared<T>`, the way back for `LiftDeclared<T>` (one line per type:
// `template <> struct EvalExp<X> : EvalDeclared<X> {};`): the constructor is found by its
// name and arity (an infix constructor as an infix application of its operator), and the
// fields are evaluated in declaration order and handed to the declaration's builder.
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/System/StackGuard.hpp>

namespace platform {

// An expression that does not rebuild a value of the requested type.
class EvalError final : public ExceptionBase<EvalError> {
 public:
  explicit EvalError(String message) : message_(std::move(message)) {}
  const String& message() const noexcept { return message_; }
  void showsPrec(int precedence, String& out) const override;

 private:
  String message_;
};

template <class T, class = void>
struct EvalExp;  // specialised per type

template <class T>
concept Evaluable = requires(const Exp& e) {
  { EvalExp<T>::eval(e) } -> std::same_as<T>;
};

template <Evaluable T>
T evalExp(const Exp& e) {
  return EvalExp<T>::eval(e);
}

namespace detail {

// The expression with any signatures around it looked through.
const Exp& stripSignatures(const Exp& e);

// An application: its head (signatures looked through) and its arguments in order.
struct Spine {
  Exp head;
  std::vector<Exp> args;
};
Spine applicationSpine(const Exp& e);

// Whether a name in an expression stands for the expected global name.
bool nameMatches(const Name& got, const Name& expected);
// Whether the spine is the constructor or function `expected` applied to `arity` arguments.
bool spineIs(const Spine& s, const Name& expected, std::size_t arity);

// Raises EvalError: "evalExp: expected <what>, got <expression>".
[[noreturn]] void evalMismatch(std::string_view expected, const Exp& got);

// The integer of an integer literal, or EvalError.
Integer evalIntegerLiteral(const Exp& e);

template <class T>
std::vector<T> evalElements(const std::vector<Exp>& es) {
  std::vector<T> out;
  out.reserve(es.size());
  for (const Exp& x : es) out.push_back(EvalExp<T>::eval(x));
  return out;
}

// The components of a tuple expression of the given arity, or EvalError.
std::vector<Exp> tupleComponents(const Exp& e, std::size_t arity);

}  // namespace detail

// ---- instances ------------------------------------------------------------------------------

template <detail::LiftedMachineInteger T>
struct EvalExp<T> {
  static T eval(const Exp& e) {
    Integer n = detail::evalIntegerLiteral(e);
    if (n < Integer(std::numeric_limits<T>::min()) || n > Integer(std::numeric_limits<T>::max()))
      detail::evalMismatch("an integer literal in the range of the type", e);
    return static_cast<T>(n.toWordWrapping());
  }
};

template <>
struct EvalExp<Integer> {
  static Integer eval(const Exp& e) { return detail::evalIntegerLiteral(e); }
};
template <>
struct EvalExp<Natural> {
  static Natural eval(const Exp& e);
};
template <>
struct EvalExp<Rational> {
  static Rational eval(const Exp& e);
};
template <>
struct EvalExp<Char> {
  static Char eval(const Exp& e);
};
template <>
struct EvalExp<String> {
  static String eval(const Exp& e);
};
template <>
struct EvalExp<Text> {
  static Text eval(const Exp& e);
};
template <>
struct EvalExp<bool> {
  static bool eval(const Exp& e);
};
template <>
struct EvalExp<Unit> {
  static Unit eval(const Exp& e);
};
template <>
struct EvalExp<Ordering> {
  static Ordering eval(const Exp& e);
};

template <Evaluable T>
struct EvalExp<std::optional<T>> {
  static std::optional<T> eval(const Exp& e) {
    detail::Spine s = detail::applicationSpine(e);
    if (detail::spineIs(s, nothingName(), 0)) return std::nullopt;
    if (detail::spineIs(s, justName(), 1)) return EvalExp<T>::eval(s.args[0]);
    detail::evalMismatch("Nothing or Just", e);
  }
};

template <Evaluable L, Evaluable R>
struct EvalExp<Either<L, R>> {
  static Either<L, R> eval(const Exp& e) {
    detail::Spine s = detail::applicationSpine(e);
    if (detail::spineIs(s, leftName(), 1)) return Either<L, R>::left(EvalExp<L>::eval(s.args[0]));
    if (detail::spineIs(s, rightName(), 1)) return Either<L, R>::right(EvalExp<R>::eval(s.args[0]));
    detail::evalMismatch("Left or Right", e);
  }
};

template <Evaluable T>
struct EvalExp<std::vector<T>> {
  static std::vector<T> eval(const Exp& e) {
    const Exp& x = detail::stripSignatures(e);
    if (const ListE* l = x.as<ListE>()) return detail::evalElements<T>(l->elements);
    detail::evalMismatch("a list", e);
  }
};

template <Evaluable A, Evaluable B>
struct EvalExp<std::pair<A, B>> {
  static std::pair<A, B> eval(const Exp& e) {
    std::vector<Exp> cs = detail::tupleComponents(e, 2);
    A a = EvalExp<A>::eval(cs[0]);
    B b = EvalExp<B>::eval(cs[1]);
    return {std::move(a), std::move(b)};
  }
};

template <Evaluable... Ts>
struct EvalExp<std::tuple<Ts...>> {
  static std::tuple<Ts...> eval(const Exp& e) {
    std::vector<Exp> cs = detail::tupleComponents(e, sizeof...(Ts));
    return build(cs, std::index_sequence_for<Ts...>{});
  }

 private:
  template <std::size_t... I>
  static std::tuple<Ts...> build(const std::vector<Exp>& cs, std::index_sequence<I...>) {
    return std::tuple<Ts...>{EvalExp<Ts>::eval(cs[I])...};  // braces: evaluated in order
  }
};

// ---- the default from the one type declaration ----
template <Declared T>
struct EvalDeclared {
  // A recursive type evaluates its fields by recursion, as deep as the expression: through
  // the stack guard, so a deep expression moves to fresh stack instead of overflowing.
  static T eval(const Exp& e) {
    std::optional<T> out;
    withStackRoom([&] { out.emplace(evalHere(e)); });
    return std::move(*out);
  }

 private:
  static T evalHere(const Exp& e) {
    const Exp& x = detail::stripSignatures(e);
    std::optional<T> result;
    if constexpr (DeclaredEnum<T>) {
      const detail::Spine s = detail::applicationSpine(x);
      const auto& names = Declare<T>::value.names;
      for (std::size_t k = 0; k < names.size() && !result; ++k)
        if (detail::spineIs(s, declaredConstructorName<T>(names[k]), 0)) result = static_cast<T>(k);
    } else {
      std::apply([&](const auto&... cs) { (tryConstructor(cs, x, result), ...); }, Declare<T>::value.constructors);
    }
    if (!result) detail::evalMismatch("a constructor of " + std::string(Declare<T>::value.name), e);
    return std::move(*result);
  }

  template <class C>
  static void tryConstructor(const C& c, const Exp& x, std::optional<T>& result) {
    if (result) return;
    const Name name = declaredConstructorName<T>(c.name);
    std::vector<Exp> args;
    if (c.infix) {
      const InfixE* i = x.as<InfixE>();
      if (!i || !i->left || !i->right) return;
      const ConE* op = detail::stripSignatures(i->op).template as<ConE>();
      if (!op || !detail::nameMatches(op->name, name)) return;
      args = {*i->left, *i->right};
    } else {
      detail::Spine s = detail::applicationSpine(x);
      if (!detail::spineIs(s, name, C::arity)) return;
      args = std::move(s.args);
    }
    result.emplace(build(c, args, std::make_index_sequence<C::arity>{}));
  }
  template <class C, std::size_t... I>
  static T build(const C& c, const std::vector<Exp>& args, std::index_sequence<I...>) {
    using Fields = std::remove_cvref_t<decltype(c.fields)>;
    // Braces: the fields are evaluated in declaration order.
    auto values = std::tuple<typename std::tuple_element_t<I, Fields>::type...>{
        EvalExp<typename std::tuple_element_t<I, Fields>::type>::eval(args[I])...};
    return std::apply(c.make, std::move(values));
  }
};

}  // namespace platform
