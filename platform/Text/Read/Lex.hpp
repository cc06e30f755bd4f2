#pragma once
// The platform's lexer: the tokens that reading works on.
//
// `lex::lex()` skips white space and reads one lexeme:
//   Char    a character literal 'c' (every escape of the platform's literal syntax),
//   String  a string literal "..." (escapes, the empty escape \& and gaps \  \),
//   Punc    one of , ; ( ) [ ] { } ` and the reserved operators .. :: = \ | <- -> @ ~ =>,
//   Ident   a letter or underscore followed by letters, digits, underscores and primes,
//   Symbol  a run of symbol characters that is not a reserved operator,
//   Number  decimal digits with an optional fraction and exponent, or 0x/0X hexadecimal
//           and 0o/0O octal digits,
//   EndOfInput at the end of the input.
// A lexeme is read whole: "DirectoryLink" is one identifier, never a shorter one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <platform/Data/String.hpp>
#include <platform/Text/ParserCombinators/ReadP.hpp>

namespace platform {

// A numeral as written: its base, its digits, and for decimals an optional fraction and
// an optional exponent (a signed decimal digit string).
struct LexNumber {
  int base = 10;
  String digits;
  std::optional<String> fraction;
  std::optional<String> exponent;
  friend bool operator==(const LexNumber&, const LexNumber&) = default;

  // Whether it denotes an integer (no fraction, no exponent).
  bool isIntegral() const noexcept { return !fraction && !exponent; }
};

struct Lexeme {
  enum class Kind : std::uint8_t { Char, String, Punc, Ident, Symbol, Number, EndOfInput };
  Kind kind = Kind::EndOfInput;
  String text;  // String, Punc, Ident, Symbol: the text; Char: the one character
  LexNumber number;

  static Lexeme character(Char c) { return {Kind::Char, String(1, c), {}}; }
  static Lexeme string(String s) { return {Kind::String, std::move(s), {}}; }
  static Lexeme punc(std::string_view s) { return {Kind::Punc, ascii(s), {}}; }
  static Lexeme ident(std::string_view s) { return {Kind::Ident, ascii(s), {}}; }
  static Lexeme ident(String s) { return {Kind::Ident, std::move(s), {}}; }
  static Lexeme symbol(std::string_view s) { return {Kind::Symbol, ascii(s), {}}; }
  static Lexeme num(LexNumber n) { return {Kind::Number, {}, std::move(n)}; }
  static Lexeme endOfInput() { return {}; }
  friend bool operator==(const Lexeme&, const Lexeme&) = default;
};

namespace lex {

// One lexeme after optional white space.
ReadP<Lexeme> lex();
// Skips white space, reads a lexeme and succeeds when it equals `expected`.
ReadP<readp::Unit> expect(Lexeme expected);
// The text of one lexeme as written (after white space), as the platform's `lex` gives it.
ReadP<String> hsLex();
// One character of literal syntax (an escape sequence or a plain character), as inside a
// character literal.
ReadP<Char> lexChar();

// The work spent reading one value in parentheses (see `readprec::parens`). While a budget
// is open on the thread, every lexeme read takes its length and the white space before it
// (at least one unit) from it; a malformed literal takes the rest of the input. Readers check
// `exhausted()` and give up.
struct WorkBudget {
  std::int64_t left = 0;
  bool open = false;
  void charge(std::size_t units) noexcept {
    if (open) left -= static_cast<std::int64_t>(units);
  }
  bool exhausted() const noexcept { return open && left < 0; }
};
inline thread_local WorkBudget workBudget;

// The value of an integral numeral modulo 2^64 (the conversion of the machine integers).
std::optional<std::uint64_t> numberToWord(const LexNumber& n);
// The nearest double (fraction and exponent included); huge exponents give infinity or 0.
double numberToDouble(const LexNumber& n);
float numberToFloat(const LexNumber& n);

}  // namespace lex
}  // namespace platform
