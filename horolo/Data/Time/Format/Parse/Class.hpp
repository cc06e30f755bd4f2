#pragma once
// The %-pattern parser's core: the `ParseTime` class, the splitting of a pattern into
// pieces (`parseSpecifiers`), the composite specifiers (`timeSubstituteTimeSpecifier`) and
// the parsers of each specifier's text (`timeParseTimeSpecifier`,
// `durationParseTimeSpecifier`, `readPaddedDigits`, `matchCaseless`, `readNumericOffset`).
//
// A pattern is read as: "%" [one of "-" "_" "0"] ["E"] letter, where "%%" matches a "%"; a
// white-space character matches one white-space character of the input, and the last of a
// run also skips any further white space; any other character matches itself regardless of
// case. Composite letters are replaced by their pattern. Every parser is a list-of-successes
// parser: it yields each way it can match a prefix of the input.
//
// The readers refer to the locale they are given: keep it alive while a reader is used.
// A locale whose composite patterns refer to each other without end gives a parser that
// matches nothing: expansion stops at 32 levels (and at 2^20 pieces in all).
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <horolo/Data/Time/Format/Locale.hpp>
#include <platform/Text/ParserCombinators/ReadP.hpp>

namespace horolo {

using platform::ReadP;

enum class ParseNumericPadding : std::uint8_t { NoPadding, SpacePadding, ZeroPadding };
using enum ParseNumericPadding;
enum class PaddingSide : std::uint8_t { PrePadding, PostPadding };
using enum PaddingSide;

// A specifier letter and the text its parser yielded.
using SpecifierValue = std::pair<Char, String>;
using Specifiers = std::vector<SpecifierValue>;

// The class of parsable types; the template argument is the type marker. A specialisation
// gives, in this order,
//   static std::optional<String> substituteTimeSpecifier(const TimeLocale&, Char);
//     (inherit ParseTimeDefaults for the default: no composite letters)
//   static ReadP<String> parseTimeSpecifier(const TimeLocale&, std::optional<ParseNumericPadding>, Char);
//   static std::optional<T> buildTime(const TimeLocale&, const Specifiers&);
template <class T>
struct ParseTime;

struct ParseTimeDefaults {
  static std::optional<String> substituteTimeSpecifier(const TimeLocale&, Char) { return std::nullopt; }
};

template <class T>
concept ParseTimeInstance = requires(const TimeLocale& l, Char c, std::optional<ParseNumericPadding> p, const Specifiers& s) {
  { ParseTime<T>::substituteTimeSpecifier(l, c) } -> std::same_as<std::optional<String>>;
  { ParseTime<T>::parseTimeSpecifier(l, p, c) } -> std::same_as<ReadP<String>>;
  { ParseTime<T>::buildTime(l, s) } -> std::same_as<std::optional<T>>;
};

template <ParseTimeInstance T>
std::optional<String> substituteTimeSpecifier(const TimeLocale& l, Char c) {
  return ParseTime<T>::substituteTimeSpecifier(l, c);
}
template <ParseTimeInstance T>
ReadP<String> parseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> p, Char c) {
  return ParseTime<T>::parseTimeSpecifier(l, p, c);
}
template <ParseTimeInstance T>
std::optional<T> buildTime(const TimeLocale& l, const Specifiers& s) {
  return ParseTime<T>::buildTime(l, s);
}

namespace detail {
using SubstituteFn = std::optional<String> (*)(const TimeLocale&, Char);
using SpecifierFn = ReadP<String> (*)(const TimeLocale&, std::optional<ParseNumericPadding>, Char);
ReadP<Specifiers> parseSpecifiersWith(SubstituteFn substitute, SpecifierFn specifier, const TimeLocale& locale,
                                      std::u32string_view pattern);
// The same readings for a reader that builds values from them: the texts of the fraction
// letters q and Q of the calendar and clock types keep only their first twelve digits, the
// only ones a value is built from, so a long fraction costs no long text per reading.
ReadP<Specifiers> buildSpecifiersWith(SubstituteFn substitute, SpecifierFn specifier, const TimeLocale& locale,
                                      std::u32string_view pattern);
// The readings of the pattern from `pos` that consume the whole input (trailing white
// space allowed with acceptWS), in position order. Readings that end elsewhere are dropped
// as they arise, before their texts are made, so a digit field at the end of the pattern
// costs time linear in its length. `readAny` tells whether the pattern read anything at
// all from pos (a reading ending anywhere).
platform::ParseResults<Specifiers> wholeSpecifiersWith(SubstituteFn substitute, SpecifierFn specifier,
                                                       const TimeLocale& locale, std::u32string_view pattern,
                                                       bool acceptWS, std::u32string_view input, std::size_t pos,
                                                       bool& readAny);

// The one reading a direct walk found: each specifier's letter and text, where the text of
// a span letter is its run of the input, in[from, to), after a "-" when `minus`, and
// any other letter's text is its parser's, texts[text].
struct DirectField {
  Char letter;
  bool spanned;
  bool minus;
  std::size_t from;
  std::size_t to;
  std::size_t text;
};
struct DirectReading {
  static constexpr std::size_t maxFields = 24;
  std::array<DirectField, maxFields> fields;
  std::size_t count = 0;
  std::vector<String> texts;

  String text(std::u32string_view input, const DirectField& f) const;
  // The (letter, text) pairs, as the general walk gives them.
  Specifiers specifiers(std::u32string_view input) const;
};
// The general walk's result, found without it when that is sure: true when the pattern
// (after the leading white space with acceptWS) has exactly one reading of the whole input
// (trailing white space allowed with acceptWS), which is then in `out`. At every choice
// exactly one way on may remain; anything else (no reading, several, a choice left open,
// too many specifiers, a pattern that expands too far) gives false, and the caller takes the
// general walk, which alone gives every failure.
bool directSpecifiers(SubstituteFn substitute, SpecifierFn specifier, const TimeLocale& locale,
                      std::u32string_view pattern, bool acceptWS, std::u32string_view input, DirectReading& out);
}  // namespace detail

// The parser of a pattern: yields the (letter, text) pairs of its specifiers, in order.
// It neither skips leading white space nor requires the input to end.
template <ParseTimeInstance T>
ReadP<Specifiers> parseSpecifiers(const TimeLocale& locale, std::u32string_view pattern) {
  return detail::parseSpecifiersWith(&ParseTime<T>::substituteTimeSpecifier, &ParseTime<T>::parseTimeSpecifier, locale,
                                     pattern);
}

// c, x, X, r: the locale's patterns; R "%H:%M", T "%H:%M:%S", D "%m/%d/%y", F "%Y-%m-%d", h "%b".
std::optional<String> timeSubstituteTimeSpecifier(const TimeLocale& locale, Char letter);
// The specifier parsers of the calendar and clock types.
ReadP<String> timeParseTimeSpecifier(const TimeLocale& locale, std::optional<ParseNumericPadding> padding, Char letter);
// The specifier parsers of the durations (every letter a signed count).
ReadP<String> durationParseTimeSpecifier(const TimeLocale& locale, std::optional<ParseNumericPadding> padding, Char letter);

// Digits: exactly `width` with ZeroPadding; otherwise every length of the digit run (the
// empty one when allowed), with white space skipped before (PrePadding) or after
// (PostPadding) under SpacePadding.
ReadP<String> readPaddedDigits(PaddingSide side, ParseNumericPadding padding, bool allowEmpty, Int width);
// The input's next characters equal s without regard to case; yields s.
ReadP<String> matchCaseless(String s);
// "+" or "-", two digits, an optional ":", two digits; yields the sign and the four digits.
ReadP<String> readNumericOffset();

}  // namespace horolo
