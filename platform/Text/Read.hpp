#pragma once
// Reading: the `Read` trait, whole-input reading and the helpers for the printed forms.
//
// `Read<T>` is specialised per type. Its four slots, in order:
//   static ReadSResults<T> readsPrec(int precedence, std::u32string_view s);
//   static ReadSResults<std::vector<T>> readList(std::u32string_view s);
//   static ReadPrec<T> readPrec();
//   static ReadPrec<std::vector<T>> readListPrec();
// A specialisation defines `readPrec` (and `readListPrec` when lists read differently, as
// for characters) and inherits the rest from `ReadDefaults<T>`.
//
// Lifted readers of the classes over type constructors take the element's readers as a
// `ReadPrec<A>` and a `ReadPrec<std::vector<A>>`; the ReadS-style forms are `ReadsPrecFn<A>`
// and `ReadListFn<A>` below.
//
// `read<T>(s)` needs exactly one reading of the whole input (white space around it allowed)
// and stops with "Prelude.read: no parse" or "Prelude.read: ambiguous parse"; `readMaybe`
// gives an empty optional for both, and `readEither` the message as a Left.
//
// Lifetime: the ReadS-style results (`reads`, `readsPrec`, `readList`, `readPrecToS`) hold
// the unread rest as a view into the input, valid as long as the input is. Passing a
// temporary `String` to `reads`, `readsPrec` or `readPrecToS` does not compile; keep the
// input in a variable for as long as the rests are used.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/FixedTexts.hpp>
#include <platform/Text/ParserCombinators/ReadP.hpp>
#include <platform/Text/Read/Lex.hpp>
#include <platform/Text/Read/Prec.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class T, class = void>
struct Read;  // specialised per type

template <class T>
concept Readable = requires { Read<T>::readPrec(); };

template <class T>
using ReadSResults = std::vector<std::pair<T, std::u32string_view>>;
template <class T>
using ReadsPrecFn = std::function<ReadSResults<T>(int, std::u32string_view)>;
template <class T>
using ReadListFn = std::function<ReadSResults<std::vector<T>>(std::u32string_view)>;

namespace readprec {
// The platform's list syntax: "[", elements at precedence 0 separated by ",", "]", white
// space between lexemes, the whole optionally in parentheses.
template <class T>
ReadPrec<std::vector<T>> list(ReadPrec<T> element) {
  using V = std::vector<T>;
  return parens(ReadPrec<V>([element](int) {
    ReadP<V> empty = lex::expect(Lexeme::punc("]")).then(readp::pure(V{}));
    ReadP<V> items = readp::sepBy1(element.at(minPrec), lex::expect(Lexeme::punc(",")))
                         .before(lex::expect(Lexeme::punc("]")));
    return lex::expect(Lexeme::punc("[")).then(readp::alt(empty, items));
  }));
}

// "(" p ")" with the precedence reset inside (one mandatory pair of parentheses).
template <class T>
ReadPrec<T> paren(ReadPrec<T> p) {
  return expectP(Lexeme::punc("(")).then(reset(std::move(p))).before(expectP(Lexeme::punc(")")));
}
}  // namespace readprec

template <class T>
struct ReadDefaults {
  static ReadSResults<T> readsPrec(int precedence, std::u32string_view s) {
    return readprec::readPrecToS(Read<T>::readPrec(), precedence, s);
  }
  static ReadSResults<std::vector<T>> readList(std::u32string_view s) {
    return readprec::readPrecToS(Read<T>::readListPrec(), minPrec, s);
  }
  static ReadPrec<std::vector<T>> readListPrec() { return readprec::list(Read<T>::readPrec()); }
};

template <Readable T>
ReadPrec<T> readPrec() {
  return Read<T>::readPrec();
}
template <Readable T>
ReadSResults<T> readsPrec(int precedence, std::u32string_view s) {
  return Read<T>::readsPrec(precedence, s);
}
template <Readable T>
ReadSResults<T> reads(std::u32string_view s) {
  return Read<T>::readsPrec(minPrec, s);
}
// The rests view the input: a temporary string would be gone before they are used.
template <Readable T, class S>
  requires TemporaryString<S>
ReadSResults<T> readsPrec(int precedence, S&& s) = delete;
template <Readable T, class S>
  requires TemporaryString<S>
ReadSResults<T> reads(S&& s) = delete;
// The trait's readers as the ReadS-style callables.
template <Readable T>
ReadsPrecFn<T> readsPrecFn() {
  return [](int d, std::u32string_view s) { return Read<T>::readsPrec(d, s); };
}
template <Readable T>
ReadListFn<T> readListFn() {
  return [](std::u32string_view s) { return Read<T>::readList(s); };
}

// Whole-input readings of p: those that leave only white space.
template <class T>
std::vector<T> completeReadings(const ReadPrec<T>& p, std::u32string_view s) {
  std::vector<T> out;
  for (auto& [v, e] : p.at(minPrec).before(readp::skipSpaces()).before(readp::eof()).parse(s, 0)) {
    out.push_back(std::move(v));
  }
  return out;
}

template <Readable T>
std::optional<T> readMaybe(std::u32string_view s) {
  auto rs = completeReadings(Read<T>::readPrec(), s);
  if (rs.size() != 1) return std::nullopt;
  return std::move(rs.front());
}
template <Readable T>
T read(std::u32string_view s) {
  auto rs = completeReadings(Read<T>::readPrec(), s);
  if (rs.empty()) error(texts::noParse);
  if (rs.size() > 1) error(texts::ambiguousParse);
  return std::move(rs.front());
}
template <Readable T>
Either<String, T> readEither(std::u32string_view s) {
  auto rs = completeReadings(Read<T>::readPrec(), s);
  if (rs.empty()) return Either<String, T>::left(ascii(texts::noParse));
  if (rs.size() > 1) return Either<String, T>::left(ascii(texts::ambiguousParse));
  return Either<String, T>::right(std::move(rs.front()));
}
// The same for UTF-8 input.
template <Readable T>
T readUtf8(std::string_view s) {
  return read<T>(fromUtf8(s));
}
template <Readable T>
std::optional<T> readMaybeUtf8(std::string_view s) {
  return readMaybe<T>(fromUtf8(s));
}

// ---- helpers for the printed forms ------------------------------------------------------

namespace readprec {

// A constructor without arguments: its identifier, at any precedence, in any parentheses.
template <class T>
ReadPrec<T> nullary(std::string_view name, T value) {
  return parens(expectP(Lexeme::ident(name)).then(pure(std::move(value))));
}

// One of several nullary constructors (an enumeration's names).
template <class T>
ReadPrec<T> names(std::vector<std::pair<std::string_view, T>> table) {
  return parens(lexP().bind([table = std::move(table)](const Lexeme& l) {
    if (l.kind == Lexeme::Kind::Ident) {
      for (const auto& [name, value] : table) {
        if (l.text == ascii(name)) return pure(value);
      }
    }
    return pfail<T>();
  }));
}

namespace detail {
template <class Tuple, class... Rest>
ReadPrec<Tuple> sequenceArgs(ReadPrec<Tuple> acc) {
  return acc;
}
template <class Tuple, class A, class... Rest>
auto sequenceArgs(ReadPrec<Tuple> acc, ReadPrec<A> first, ReadPrec<Rest>... rest) {
  using Next = decltype(std::tuple_cat(std::declval<Tuple>(), std::declval<std::tuple<A>>()));
  ReadPrec<Next> next = acc.bind([first](const Tuple& t) {
    return first.map([t](const A& a) { return std::tuple_cat(t, std::tuple<A>(a)); });
  });
  return sequenceArgs<Next>(std::move(next), std::move(rest)...);
}
}  // namespace detail

// Constructor application "Name a1 a2 ...": at precedence 10 and below (or in parentheses),
// arguments at precedence 11; `make` builds the value from the arguments.
template <class Make, class... Args>
auto constructor(std::string_view name, Make make, ReadPrec<Args>... args) {
  using T = std::decay_t<std::invoke_result_t<Make&, const Args&...>>;
  auto body = detail::sequenceArgs<std::tuple<>>(pure(std::tuple<>{}), step(std::move(args))...);
  ReadPrec<T> app = expectP(Lexeme::ident(name)).then(body.map([make](const auto& t) { return std::apply(make, t); }));
  return parens(prec(appPrec, app));
}

// One labelled field of a record.
template <class T>
struct ReadField {
  std::string_view label;
  ReadPrec<T> reader;
};
template <class T>
ReadField<T> field(std::string_view label, ReadPrec<T> reader) {
  return {label, std::move(reader)};
}
template <Readable T>
ReadField<T> field(std::string_view label) {
  return {label, Read<T>::readPrec()};
}

// Record form "Name {a = x, b = y}": fields in order, each exactly once, values at
// precedence 0; accepted at precedence 11 and below, higher only in parentheses.
template <class Make, class... Fs>
auto record(std::string_view name, Make make, ReadField<Fs>... fields) {
  using T = std::decay_t<std::invoke_result_t<Make&, const Fs&...>>;
  std::size_t index = 0;
  auto fieldParser = [&index](const auto& f) {
    using F = typename std::decay_t<decltype(f.reader)>::value_type;
    ReadPrec<readp::Unit> sep = index++ == 0 ? pure(readp::Unit{}) : expectP(Lexeme::punc(","));
    return sep.then(expectP(Lexeme::ident(f.label)))
        .then(expectP(Lexeme::punc("=")))
        .then(reset(f.reader))
        .map([](const F& v) { return v; });
  };
  // A braced list fixes the left-to-right order that the separator count relies on.
  auto parsers = std::tuple{fieldParser(fields)...};
  auto body = std::apply(
      [](auto... ps) { return detail::sequenceArgs<std::tuple<>>(pure(std::tuple<>{}), std::move(ps)...); },
      std::move(parsers));
  ReadPrec<T> rec = expectP(Lexeme::ident(name))
                        .then(expectP(Lexeme::punc("{")))
                        .then(body.map([make](const auto& t) { return std::apply(make, t); }))
                        .before(expectP(Lexeme::punc("}")));
  return parens(prec(appPrec1, rec));
}

// Infix constructor "a op b" at the fixity's precedence, operands one level higher.
template <class Make, class A, class B>
auto infix(std::string_view op, int fixityPrecedence, Make make, ReadPrec<A> left, ReadPrec<B> right) {
  using T = std::decay_t<std::invoke_result_t<Make&, const A&, const B&>>;
  ReadPrec<T> body = step(std::move(left)).bind([op, make, right = step(std::move(right))](const A& a) {
    return expectP(Lexeme::symbol(op)).then(right.map([make, a](const B& b) { return make(a, b); }));
  });
  return parens(prec(fixityPrecedence, body));
}

// "fromList [..]" of a container, at precedence 10 and below.
template <class T, class Make>
auto fromList(Make make, ReadPrec<T> element, std::string_view word = "fromList") {
  using C = std::decay_t<std::invoke_result_t<Make&, const std::vector<T>&>>;
  ReadPrec<C> body = expectP(Lexeme::ident(word)).then(step(list(std::move(element))).map(make));
  return parens(prec(appPrec, body));
}

// A number as the platform reads it: a numeral lexeme, optionally after a "-" symbol, in
// any parentheses. `convert` turns the lexeme into a value or an empty optional; `negate`
// flips the sign.
template <class T, class Convert, class Negate>
ReadPrec<T> number(Convert convert, Negate negate) {
  auto fromLexeme = [convert](const Lexeme& l) {
    std::optional<T> v = convert(l);
    return v ? pure(std::move(*v)) : pfail<T>();
  };
  return parens(lexP().bind([fromLexeme, negate](const Lexeme& l) {
    if (l.kind == Lexeme::Kind::Symbol && l.text == U"-") {
      return lexP().bind(fromLexeme).map([negate](const T& x) { return negate(x); });
    }
    return fromLexeme(l);
  }));
}

}  // namespace readprec

// ---- the platform's standard forms -----------------------------------------------------

template <>
struct Read<bool> : ReadDefaults<bool> {
  static ReadPrec<bool> readPrec() { return readprec::names<bool>({{"False", false}, {"True", true}}); }
};

template <>
struct Read<Ordering> : ReadDefaults<Ordering> {
  static ReadPrec<Ordering> readPrec() {
    return readprec::names<Ordering>({{"LT", Ordering::LT}, {"EQ", Ordering::EQ}, {"GT", Ordering::GT}});
  }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, wchar_t>)
struct Read<T> : ReadDefaults<T> {
  // Out-of-range numerals wrap, as the conversion from big integers does.
  static ReadPrec<T> readPrec() {
    using U = std::make_unsigned_t<T>;
    return readprec::number<T>(
        [](const Lexeme& l) -> std::optional<T> {
          if (l.kind != Lexeme::Kind::Number) return std::nullopt;
          auto w = lex::numberToWord(l.number);
          if (!w) return std::nullopt;
          return static_cast<T>(static_cast<U>(*w));
        },
        [](T x) { return static_cast<T>(static_cast<U>(U{0} - static_cast<U>(x))); });
  }
};

template <class F>
  requires std::is_floating_point_v<F>
struct Read<F> : ReadDefaults<F> {
  // Numerals of every form, and the identifiers NaN and Infinity.
  static ReadPrec<F> readPrec() {
    return readprec::number<F>(
        [](const Lexeme& l) -> std::optional<F> {
          if (l.kind == Lexeme::Kind::Number) {
            if constexpr (std::is_same_v<F, float>) {
              return lex::numberToFloat(l.number);
            } else {
              return static_cast<F>(lex::numberToDouble(l.number));
            }
          }
          if (l.kind == Lexeme::Kind::Ident && l.text == U"NaN") return std::numeric_limits<F>::quiet_NaN();
          if (l.kind == Lexeme::Kind::Ident && l.text == U"Infinity") return std::numeric_limits<F>::infinity();
          return std::nullopt;
        },
        [](F x) { return -x; });
  }
};

namespace detail {
inline ReadPrec<String> readStringLiteral() {
  return readprec::lexP().bind([](const Lexeme& l) {
    return l.kind == Lexeme::Kind::String ? readprec::pure(l.text) : readprec::pfail<String>();
  });
}
}  // namespace detail

template <>
struct Read<Char> : ReadDefaults<Char> {
  static ReadPrec<Char> readPrec() {
    return readprec::parens(readprec::lexP().bind([](const Lexeme& l) {
      return l.kind == Lexeme::Kind::Char ? readprec::pure(l.text[0]) : readprec::pfail<Char>();
    }));
  }
  // A string literal, or the list form of characters (which takes its own parentheses:
  // wrapping both forms again would read "(['a'])" twice).
  static ReadPrec<std::vector<Char>> readListPrec() {
    return readprec::alt(readprec::parens(detail::readStringLiteral().map(
                             [](const String& s) { return std::vector<Char>(s.begin(), s.end()); })),
                         readprec::list(readPrec()));
  }
};

template <>
struct Read<String> : ReadDefaults<String> {
  static ReadPrec<String> readPrec() {
    return Read<Char>::readListPrec().map([](const std::vector<Char>& v) { return String(v.begin(), v.end()); });
  }
};

template <Readable T>
struct Read<std::vector<T>> : ReadDefaults<std::vector<T>> {
  static ReadPrec<std::vector<T>> readPrec() { return Read<T>::readListPrec(); }
};

// A list produced on demand reads as a vector of its elements does.
template <Readable T>
struct Read<List<T>> : ReadDefaults<List<T>> {
  static ReadPrec<List<T>> readPrec() {
    return Read<T>::readListPrec().map([](const std::vector<T>& v) { return List<T>::fromVector(v); });
  }
};

// A text reads as a string literal (or the list form of characters).
template <>
struct Read<Text> : ReadDefaults<Text> {
  static ReadPrec<Text> readPrec() {
    return Read<String>::readPrec().map([](const String& s) { return Text(s); });
  }
};

template <Readable A, Readable B>
struct Read<std::pair<A, B>> : ReadDefaults<std::pair<A, B>> {
  static ReadPrec<std::pair<A, B>> readPrec() {
    auto body = Read<A>::readPrec().bind([](const A& a) {
      return readprec::expectP(Lexeme::punc(",")).then(Read<B>::readPrec().map([a](const B& b) {
        return std::pair<A, B>(a, b);
      }));
    });
    return readprec::parens(readprec::paren(body));
  }
};

template <Readable... Ts>
struct Read<std::tuple<Ts...>> : ReadDefaults<std::tuple<Ts...>> {
  static ReadPrec<std::tuple<Ts...>> readPrec() {
    if constexpr (sizeof...(Ts) == 0) {
      return readprec::parens(readprec::expectP(Lexeme::punc("("))
                                  .then(readprec::expectP(Lexeme::punc(")")))
                                  .then(readprec::pure(std::tuple<>{})));
    } else {
      std::size_t index = 0;
      auto oneOf = [&index]<class X>(std::type_identity<X>) {
        ReadPrec<readp::Unit> sep =
            index++ == 0 ? readprec::pure(readp::Unit{}) : readprec::expectP(Lexeme::punc(","));
        return sep.then(Read<X>::readPrec());
      };
      auto parsers = std::tuple{oneOf(std::type_identity<Ts>{})...};  // braced: left to right
      auto body = std::apply(
          [](auto... ps) {
            return readprec::detail::sequenceArgs<std::tuple<>>(readprec::pure(std::tuple<>{}), std::move(ps)...);
          },
          std::move(parsers));
      return readprec::parens(readprec::paren(body));
    }
  }
};

template <Readable T>
struct Read<std::optional<T>> : ReadDefaults<std::optional<T>> {
  static ReadPrec<std::optional<T>> readPrec() {
    return readprec::alt(readprec::nullary<std::optional<T>>("Nothing", std::nullopt),
                         readprec::constructor("Just", [](const T& x) { return std::optional<T>(x); },
                                               Read<T>::readPrec()));
  }
};

template <>
struct Read<Unit> : ReadDefaults<Unit> {
  static ReadPrec<Unit> readPrec() {
    return readprec::parens(readprec::expectP(Lexeme::punc("("))
                                .then(readprec::expectP(Lexeme::punc(")")))
                                .then(readprec::pure(Unit{})));
  }
};

template <Readable L, Readable R>
struct Read<Either<L, R>> : ReadDefaults<Either<L, R>> {
  static ReadPrec<Either<L, R>> readPrec() {
    return readprec::alt(
        readprec::constructor("Left", [](const L& x) { return Either<L, R>::left(x); }, Read<L>::readPrec()),
        readprec::constructor("Right", [](const R& x) { return Either<L, R>::right(x); }, Read<R>::readPrec()));
  }
};

namespace lex {
// The value of an integral numeral as a big integer; empty for a fraction or exponent.
std::optional<Integer> numberToInteger(const LexNumber& n);
// A numeral as a fixed-point count of units of 10^-e: fraction digits beyond e are
// dropped; an exponent is refused.
std::optional<Integer> numberToFixedUnits(const LexNumber& n, int e);
// The exact value of a numeral as a rational (huge exponents refused).
std::optional<Rational> numberToRational(const LexNumber& n);
}  // namespace lex

template <>
struct Read<Integer> : ReadDefaults<Integer> {
  static ReadPrec<Integer> readPrec();
};
template <>
struct Read<Natural> : ReadDefaults<Natural> {
  // A negative numeral is no reading (reading never raises on its input).
  static ReadPrec<Natural> readPrec() {
    return Read<Integer>::readPrec().bind([](const Integer& i) {
      return i.sign() < 0 ? readprec::pfail<Natural>() : readprec::pure(Natural(i));
    });
  }
};

// "n % d" at precedence 7 and below, both parts at precedence 8; a zero denominator is no
// reading.
template <>
struct Read<Rational> : ReadDefaults<Rational> {
  static ReadPrec<Rational> readPrec();
};

// Decimal numerals (fraction digits beyond the resolution dropped; no exponent), or
// hexadecimal and octal integers, with an optional minus sign.
template <int E>
struct Read<Fixed<E>> : ReadDefaults<Fixed<E>> {
  static ReadPrec<Fixed<E>> readPrec() {
    return readprec::number<Fixed<E>>(
        [](const Lexeme& l) -> std::optional<Fixed<E>> {
          if (l.kind != Lexeme::Kind::Number) return std::nullopt;
          auto units = lex::numberToFixedUnits(l.number, E);
          if (!units) return std::nullopt;
          return Fixed<E>::fromUnits(std::move(*units));
        },
        [](const Fixed<E>& x) { return -x; });
  }
};

}  // namespace platform
