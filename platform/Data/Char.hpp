#pragma once
// Character properties and conversions.
//
// Properties come from the Unicode character database as ICU reports it, except for ASCII,
// where the answers are constant and inlined so that the common case costs a table lookup.
// Every function accepts any `Char`, lone surrogates and values above U+10FFFF included
// (those are unassigned: no letter, no case mapping).
//
//   isSpace        ASCII space, tab, newline, vertical tab, form feed, carriage return,
//                  U+00A0 and every space separator (Zs)
//   isAlpha        a letter (Lu, Ll, Lt, Lm, Lo); isLetter is the same test
//   isAlphaNum     a letter or a number (Nd, Nl, No)
//   isNumber       a number (Nd, Nl, No)
//   isDigit        ASCII 0-9 only; isOctDigit 0-7; isHexDigit 0-9, a-f, A-F
//   isUpper        upper case or title case letter (Lu, Lt); isLower a lower case letter (Ll)
//   isPunctuation  Pc, Pd, Ps, Pe, Pi, Pf, Po;  isSymbol Sm, Sc, Sk, So
//   isSeparator    Zs, Zl, Zp;  isMark Mn, Mc, Me;  isControl Cc
//   isPrint        anything but Zl, Zp, Cc, Cf, Cs, Co and Cn (so a space is printable)
//   toUpper, toLower, toTitle   the simple (one-to-one) case mappings
#include <array>
#include <cstdint>

#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>

namespace platform {

// The Unicode general categories, in the standard order.
enum class GeneralCategory : std::uint8_t {
  UppercaseLetter,       // Lu
  LowercaseLetter,       // Ll
  TitlecaseLetter,       // Lt
  ModifierLetter,        // Lm
  OtherLetter,           // Lo
  NonSpacingMark,        // Mn
  SpacingCombiningMark,  // Mc
  EnclosingMark,         // Me
  DecimalNumber,         // Nd
  LetterNumber,          // Nl
  OtherNumber,           // No
  ConnectorPunctuation,  // Pc
  DashPunctuation,       // Pd
  OpenPunctuation,       // Ps
  ClosePunctuation,      // Pe
  InitialQuote,          // Pi
  FinalQuote,            // Pf
  OtherPunctuation,      // Po
  MathSymbol,            // Sm
  CurrencySymbol,        // Sc
  ModifierSymbol,        // Sk
  OtherSymbol,           // So
  Space,                 // Zs
  LineSeparator,         // Zl
  ParagraphSeparator,    // Zp
  Control,               // Cc
  Format,                // Cf
  Surrogate,             // Cs
  PrivateUse,            // Co
  NotAssigned,           // Cn
};

namespace detail {

// The general category of an ASCII character, by the classes of the ASCII chart.
constexpr GeneralCategory asciiCategory(Char c) noexcept {
  using G = GeneralCategory;
  if (c < 0x20 || c == 0x7F) return G::Control;
  if (c == ' ') return G::Space;
  if (c >= '0' && c <= '9') return G::DecimalNumber;
  if (c >= 'A' && c <= 'Z') return G::UppercaseLetter;
  if (c >= 'a' && c <= 'z') return G::LowercaseLetter;
  switch (c) {
    case '$': return G::CurrencySymbol;
    case '(': case '[': case '{': return G::OpenPunctuation;
    case ')': case ']': case '}': return G::ClosePunctuation;
    case '+': case '<': case '=': case '>': case '|': case '~': return G::MathSymbol;
    case '-': return G::DashPunctuation;
    case '^': case '`': return G::ModifierSymbol;
    case '_': return G::ConnectorPunctuation;
    default: return G::OtherPunctuation;
  }
}

constexpr std::array<GeneralCategory, 128> makeAsciiCategories() noexcept {
  std::array<GeneralCategory, 128> t{};
  for (Char c = 0; c < 128; ++c) t[c] = asciiCategory(c);
  return t;
}
inline constexpr std::array<GeneralCategory, 128> asciiCategories = makeAsciiCategories();

// The out-of-line answers for characters beyond ASCII (through ICU).
GeneralCategory generalCategorySlow(Char c) noexcept;
bool isSpaceSlow(Char c) noexcept;
Char toUpperSlow(Char c) noexcept;
Char toLowerSlow(Char c) noexcept;
Char toTitleSlow(Char c) noexcept;

constexpr bool inCategories(GeneralCategory g, GeneralCategory lo, GeneralCategory hi) noexcept {
  return g >= lo && g <= hi;
}

}  // namespace detail

inline GeneralCategory generalCategory(Char c) noexcept {
  return c < 0x80 ? detail::asciiCategories[c] : detail::generalCategorySlow(c);
}

constexpr bool isAscii(Char c) noexcept { return c < 0x80; }
constexpr bool isLatin1(Char c) noexcept { return c <= 0xFF; }
constexpr bool isDigit(Char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool isOctDigit(Char c) noexcept { return c >= '0' && c <= '7'; }
constexpr bool isHexDigit(Char c) noexcept {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline bool isSpace(Char c) noexcept {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return detail::isSpaceSlow(c);
}

inline bool isAlpha(Char c) noexcept {
  return detail::inCategories(generalCategory(c), GeneralCategory::UppercaseLetter, GeneralCategory::OtherLetter);
}
inline bool isLetter(Char c) noexcept { return isAlpha(c); }
inline bool isMark(Char c) noexcept {
  return detail::inCategories(generalCategory(c), GeneralCategory::NonSpacingMark, GeneralCategory::EnclosingMark);
}
inline bool isNumber(Char c) noexcept {
  return detail::inCategories(generalCategory(c), GeneralCategory::DecimalNumber, GeneralCategory::OtherNumber);
}
inline bool isAlphaNum(Char c) noexcept {
  GeneralCategory g = generalCategory(c);
  return detail::inCategories(g, GeneralCategory::UppercaseLetter, GeneralCategory::OtherLetter) ||
         detail::inCategories(g, GeneralCategory::DecimalNumber, GeneralCategory::OtherNumber);
}
inline bool isUpper(Char c) noexcept {
  GeneralCategory g = generalCategory(c);
  return g == GeneralCategory::UppercaseLetter || g == GeneralCategory::TitlecaseLetter;
}
inline bool isLower(Char c) noexcept { return generalCategory(c) == GeneralCategory::LowercaseLetter; }
inline bool isPunctuation(Char c) noexcept {
  return detail::inCategories(generalCategory(c), GeneralCategory::ConnectorPunctuation,
                              GeneralCategory::OtherPunctuation);
}
inline bool isSymbol(Char c) noexcept {
  return detail::inCategories(generalCategory(c), GeneralCategory::MathSymbol, GeneralCategory::OtherSymbol);
}
inline bool isSeparator(Char c) noexcept {
  return detail::inCategories(generalCategory(c), GeneralCategory::Space, GeneralCategory::ParagraphSeparator);
}
inline bool isControl(Char c) noexcept { return generalCategory(c) == GeneralCategory::Control; }
inline bool isPrint(Char c) noexcept {
  GeneralCategory g = generalCategory(c);
  return g <= GeneralCategory::Space;
}

inline Char toUpper(Char c) noexcept {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  return detail::toUpperSlow(c);
}
inline Char toLower(Char c) noexcept {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  return detail::toLowerSlow(c);
}
inline Char toTitle(Char c) noexcept {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  return detail::toTitleSlow(c);
}

// The code point of a character.
constexpr Int ord(Char c) noexcept { return static_cast<Int>(c); }
// The character of a code point; outside 0..0x10FFFF raises ErrorCall
// "Prelude.chr: bad argument: " and the number (parenthesised when negative).
Char chr(Int i);

// The value of a hexadecimal digit (0-9, a-f, A-F); otherwise raises ErrorCall
// "Char.digitToInt: not a digit " and the character in quotes.
Int digitToInt(Char c);
// The digit 0-9, a-f of a value 0..15; otherwise raises ErrorCall
// "Char.intToDigit: not a digit " and the number.
Char intToDigit(Int i);

}  // namespace platform
