#pragma once
// Printing: the `Show` trait and the helpers for the printed forms every library uses.
//
// `Show<T>` is specialised per type. A specialisation provides, in slot order:
//   static void showsPrec(int precedence, const T& x, String& out);   // appends the form
//   static void showList(std::span<const T> xs, String& out);         // optional
// and inherits `ShowDefaults<T>` for the slots it leaves out (`showList` prints
// "[a,b,c]" with every element at precedence 0). `show(x)` returns the form at precedence 0,
// `showUtf8(x)` its UTF-8, and `operator<<` on a `std::ostream` prints that UTF-8 for the
// types that opt in with PLATFORM_SHOW_STREAM (kept opt-in so that it never competes with
// the standard library's own stream operators).
//
// The lifted printers of the classes over type constructors take the element's printers as
// `ShowsPrecFn<A>` and `ShowListFn<A>`, the two callable types below.
//
// Precedences follow the platform's convention: an application is parenthesised above 10,
// a record above 10 as well (at 11 and over), an infix constructor above its fixity, and a
// negative number above 6.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/Either.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>

namespace platform {

template <class T, class = void>
struct Show;  // specialised per type

template <class T>
concept Showable = requires(const T& x, String& out) { Show<T>::showsPrec(0, x, out); };

// The lifted printer callables.
template <class T>
using ShowsPrecFn = std::function<void(int, const T&, String&)>;
template <class T>
using ShowListFn = std::function<void(std::span<const T>, String&)>;

// Appends ASCII text.
inline void showString(std::string_view ascii, String& out) { out.append(ascii.begin(), ascii.end()); }
inline void showString(std::u32string_view s, String& out) { out.append(s); }
inline void showChar(Char c, String& out) { out.push_back(c); }
inline void showSpace(String& out) { out.push_back(U' '); }

// Runs `body` inside parentheses when `parenthesise` holds.
template <class Body>
void showParen(bool parenthesise, String& out, Body&& body) {
  if (parenthesise) out.push_back(U'(');
  std::forward<Body>(body)();
  if (parenthesise) out.push_back(U')');
}

// "[a,b,c]" with each element printed by `element`.
template <class Range, class Element>
void showListWith(const Range& xs, String& out, Element&& element) {
  out.push_back(U'[');
  bool first = true;
  for (const auto& x : xs) {
    if (!first) out.push_back(U',');
    first = false;
    element(x, out);
  }
  out.push_back(U']');
}

template <class T>
struct ShowDefaults {
  static void showList(std::span<const T> xs, String& out) {
    showListWith(xs, out, [](const T& x, String& o) { Show<T>::showsPrec(0, x, o); });
  }
};

class Exception;

// Every exception prints as its own `showsPrec` says (the precedence is the class's to use),
// and a list of them in the platform's list form.
template <class T>
  requires requires { sizeof(T); } && std::is_base_of_v<Exception, T>
struct Show<T> : ShowDefaults<T> {
  static void showsPrec(int precedence, const T& x, String& out) { x.showsPrec(precedence, out); }
};

template <Showable T>
void showsPrec(int precedence, const T& x, String& out) {
  Show<T>::showsPrec(precedence, x, out);
}
template <Showable T>
void shows(const T& x, String& out) {
  Show<T>::showsPrec(0, x, out);
}
template <Showable T>
String show(const T& x) {
  String out;
  Show<T>::showsPrec(0, x, out);
  return out;
}
template <Showable T>
std::string showUtf8(const T& x) {
  return toUtf8(show(x));
}
template <Showable T>
void showList(std::span<const T> xs, String& out) {
  Show<T>::showList(xs, out);
}
// The trait's printers as the lifted callables.
template <Showable T>
ShowsPrecFn<T> showsPrecFn() {
  return [](int d, const T& x, String& out) { Show<T>::showsPrec(d, x, out); };
}
template <Showable T>
ShowListFn<T> showListFn() {
  return [](std::span<const T> xs, String& out) { Show<T>::showList(xs, out); };
}

// ---- constructor forms -----------------------------------------------------------------

// The fixity of an infix constructor or operator.
enum class Associativity : std::uint8_t { LeftAssociative, RightAssociative, NotAssociative };
struct Fixity {
  Associativity associativity = Associativity::LeftAssociative;
  int precedence = 9;
  friend constexpr bool operator==(const Fixity&, const Fixity&) = default;
};

namespace detail {
template <class T>
void showArgAt(int precedence, const T& x, String& out) {
  if constexpr (std::is_invocable_v<const T&, int, String&>) {
    x(precedence, out);  // a printer of its own
  } else {
    Show<T>::showsPrec(precedence, x, out);
  }
}
}  // namespace detail

// A printer that writes a value with a given printer, for arguments whose type has no
// trait or that print differently: `showWith(fn, x)` is passed where an argument goes.
template <class T, class Fn>
auto showWith(Fn fn, const T& x) {
  return [fn = std::move(fn), &x](int d, String& out) { fn(d, x, out); };
}

// Constructor application: "Name a1 a2 ...", arguments at precedence 11, parenthesised
// above precedence 10 when there is at least one argument.
template <class... Args>
void showConstructor(int precedence, String& out, std::string_view name, const Args&... args) {
  showParen(sizeof...(Args) > 0 && precedence > 10, out, [&] {
    showString(name, out);
    ((out.push_back(U' '), detail::showArgAt(11, args, out)), ...);
  });
}

// One labelled field of a record, for `showRecord`.
template <class T>
struct ShowField {
  std::string_view label;
  const T& value;
};
template <class T>
ShowField<T> field(std::string_view label, const T& value) {
  return {label, value};
}

// Record form: "Name {a = 1, b = 2}", fields at precedence 0, parenthesised at 11 and over.
template <class... Fields>
void showRecord(int precedence, String& out, std::string_view name, const Fields&... fields) {
  showParen(precedence >= 11, out, [&] {
    showString(name, out);
    showString(" {", out);
    bool first = true;
    auto one = [&](const auto& f) {
      if (!first) showString(", ", out);
      first = false;
      showString(f.label, out);
      showString(" = ", out);
      detail::showArgAt(0, f.value, out);
    };
    (one(fields), ...);
    out.push_back(U'}');
  });
}

// Infix constructor "a :op: b": parenthesised above the fixity's precedence, both operands
// at that precedence plus one.
template <class A, class B>
void showInfix(int precedence, String& out, const A& left, std::string_view op, Fixity fixity, const B& right) {
  showParen(precedence > fixity.precedence, out, [&] {
    detail::showArgAt(fixity.precedence + 1, left, out);
    out.push_back(U' ');
    showString(op, out);
    out.push_back(U' ');
    detail::showArgAt(fixity.precedence + 1, right, out);
  });
}

// "fromList [..]" of a container, parenthesised above precedence 10; `elements` is any
// range whose elements have a printer.
template <class Range>
void showFromList(int precedence, String& out, const Range& elements, std::string_view word = "fromList") {
  showParen(precedence > 10, out, [&] {
    showString(word, out);
    out.push_back(U' ');
    showListWith(elements, out, [](const auto& x, String& o) { detail::showArgAt(0, x, o); });
  });
}

// Tuple form "(a,b,c)", elements at precedence 0.
template <class... Ts>
void showTuple(String& out, const Ts&... xs) {
  out.push_back(U'(');
  bool first = true;
  auto one = [&](const auto& x) {
    if (!first) out.push_back(U',');
    first = false;
    detail::showArgAt(0, x, out);
  };
  (one(xs), ...);
  out.push_back(U')');
}

// ---- the platform's standard forms -----------------------------------------------------

// Decimal form of machine integers, "-" for negatives, parenthesised above precedence 6.
void showSignedInt(int precedence, std::int64_t x, String& out);
void showUnsignedInt(std::uint64_t x, String& out);
// Shortest digits that read back; exponent form below 0.1 and from 10^7; NaN, Infinity.
void showDouble(int precedence, double x, String& out);
void showFloat(int precedence, float x, String& out);
// Character literal 'c' and string literal "..." with the platform's escapes.
void showCharLiteral(Char c, String& out);
void showStringLiteral(std::u32string_view s, String& out);
// One character inside a string literal, without quotes; `next` is the character that
// follows (for the empty escape "\&"), or none.
void showLitChar(Char c, std::optional<Char> next, String& out);
// Non-negative decimal digits of an unsigned value.
void appendDecimal(std::uint64_t x, String& out);

template <>
struct Show<bool> : ShowDefaults<bool> {
  static void showsPrec(int, bool b, String& out) { showString(b ? "True" : "False", out); }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, wchar_t>)
struct Show<T> : ShowDefaults<T> {
  static void showsPrec(int precedence, T x, String& out) {
    if constexpr (std::is_signed_v<T>) {
      showSignedInt(precedence, static_cast<std::int64_t>(x), out);
    } else {
      showUnsignedInt(static_cast<std::uint64_t>(x), out);
    }
  }
};

template <>
struct Show<double> : ShowDefaults<double> {
  static void showsPrec(int precedence, double x, String& out) { showDouble(precedence, x, out); }
};
template <>
struct Show<float> : ShowDefaults<float> {
  static void showsPrec(int precedence, float x, String& out) { showFloat(precedence, x, out); }
};

template <>
struct Show<Char> {
  static void showsPrec(int, Char c, String& out) { showCharLiteral(c, out); }
  // A list of characters prints as a string literal.
  static void showList(std::span<const Char> xs, String& out) {
    showStringLiteral(std::u32string_view(xs.data(), xs.size()), out);
  }
};

template <>
struct Show<String> : ShowDefaults<String> {
  static void showsPrec(int, const String& s, String& out) { showStringLiteral(s, out); }
};

template <>
struct Show<Ordering> : ShowDefaults<Ordering> {
  static void showsPrec(int, Ordering o, String& out) {
    showString(o == Ordering::LT ? "LT" : o == Ordering::EQ ? "EQ" : "GT", out);
  }
};

template <Showable T>
struct Show<std::vector<T>> : ShowDefaults<std::vector<T>> {
  static void showsPrec(int, const std::vector<T>& xs, String& out) {
    Show<T>::showList(std::span<const T>(xs.data(), xs.size()), out);
  }
};

// A list produced on demand prints as the vector of its elements would (a list of
// characters as a string literal). It is walked to its end first, so printing an endless
// list does not end: take a finite prefix first.
template <Showable T>
struct Show<List<T>> : ShowDefaults<List<T>> {
  static void showsPrec(int, const List<T>& xs, String& out) {
    const std::vector<T> items = xs.toVector();
    Show<T>::showList(std::span<const T>(items.data(), items.size()), out);
  }
};

// A text prints as the string literal of its characters.
template <>
struct Show<Text> : ShowDefaults<Text> {
  static void showsPrec(int, const Text& t, String& out) { showStringLiteral(t.toString(), out); }
};

template <Showable A, Showable B>
struct Show<std::pair<A, B>> : ShowDefaults<std::pair<A, B>> {
  static void showsPrec(int, const std::pair<A, B>& p, String& out) { showTuple(out, p.first, p.second); }
};

template <Showable... Ts>
struct Show<std::tuple<Ts...>> : ShowDefaults<std::tuple<Ts...>> {
  static void showsPrec(int, const std::tuple<Ts...>& t, String& out) {
    if constexpr (sizeof...(Ts) == 0) {
      showString("()", out);
    } else {
      std::apply([&](const Ts&... xs) { showTuple(out, xs...); }, t);
    }
  }
};

// Optional values: "Nothing", "Just x" (an application).
template <Showable T>
struct Show<std::optional<T>> : ShowDefaults<std::optional<T>> {
  static void showsPrec(int precedence, const std::optional<T>& m, String& out) {
    if (!m) {
      showString("Nothing", out);
    } else {
      showConstructor(precedence, out, "Just", *m);
    }
  }
};

template <>
struct Show<Unit> : ShowDefaults<Unit> {
  static void showsPrec(int, Unit, String& out) { showString("()", out); }
};

// "Left x" and "Right x".
template <Showable L, Showable R>
struct Show<Either<L, R>> : ShowDefaults<Either<L, R>> {
  static void showsPrec(int precedence, const Either<L, R>& e, String& out) {
    if (e.isLeft()) {
      showConstructor(precedence, out, "Left", e.leftValue());
    } else {
      showConstructor(precedence, out, "Right", e.rightValue());
    }
  }
};

// Big integers: decimal, a negative one parenthesised above precedence 6.
void showInteger(int precedence, const Integer& x, String& out);
template <>
struct Show<Integer> : ShowDefaults<Integer> {
  static void showsPrec(int precedence, const Integer& x, String& out) { showInteger(precedence, x, out); }
};
template <>
struct Show<Natural> : ShowDefaults<Natural> {
  static void showsPrec(int precedence, const Natural& x, String& out) { showInteger(precedence, x.toInteger(), out); }
};

// "n % d", parenthesised above precedence 7, both parts at precedence 8.
template <>
struct Show<Rational> : ShowDefaults<Rational> {
  static void showsPrec(int precedence, const Rational& r, String& out) {
    showParen(precedence > 7, out, [&] {
      showInteger(8, r.numerator(), out);
      showString(" % ", out);
      showInteger(8, r.denominator(), out);
    });
  }
};

// Fixed-point numbers with every one of their E decimals, a negative one parenthesised
// above precedence 6.
// "n % d" like Rational, both parts at precedence 8.
template <RatioElement T>
struct Show<Ratio<T>> : ShowDefaults<Ratio<T>> {
  static void showsPrec(int precedence, const Ratio<T>& r, String& out) {
    showParen(precedence > 7, out, [&] {
      Show<T>::showsPrec(8, r.numerator(), out);
      showString(" % ", out);
      Show<T>::showsPrec(8, r.denominator(), out);
    });
  }
};

template <int E>
struct Show<Fixed<E>> : ShowDefaults<Fixed<E>> {
  static void showsPrec(int precedence, const Fixed<E>& x, String& out) {
    showParen(precedence > 6 && x.units().sign() < 0, out, [&] { showString(showFixed(false, x), out); });
  }
};

}  // namespace platform

// Gives a type of the suite `operator<<` on std::ostream printing its UTF-8 form. Write it
// in the type's own namespace (so that argument-dependent lookup finds it), after its
// `Show` specialisation.
#define PLATFORM_SHOW_STREAM(...)                                                      \
  inline std::ostream& operator<<(std::ostream& os, const __VA_ARGS__& x) {            \
    return os << ::platform::showUtf8(x);                                              \
  }
