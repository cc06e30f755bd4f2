/*
 * Supplies the answers that the inline character tests hand over for characters beyond ASCII,
 * asking ICU, and converts between characters, code points and hexadecimal digits. The category
 * and case functions accept any value and return a fallback above U+10FFFF; chr, digitToInt and
 * intToDigit raise an error outside their domain.
 */
#include <platform/Data/Char.hpp>

#include <platform/Text/Show.hpp>

#include <string>

#include <unicode/uchar.h>

namespace platform {

namespace detail {

// Cases are matched by name because the two enums are ordered differently: ICU puts its unassigned
// value first and the enclosing mark before the spacing one. The header's range tests depend on
// the order of GeneralCategory.
GeneralCategory generalCategorySlow(Char c) noexcept {
  using G = GeneralCategory;
  if (c > 0x10FFFF) return G::NotAssigned;
  switch (static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)))) {
    case U_UPPERCASE_LETTER: return G::UppercaseLetter;
    case U_LOWERCASE_LETTER: return G::LowercaseLetter;
    case U_TITLECASE_LETTER: return G::TitlecaseLetter;
    case U_MODIFIER_LETTER: return G::ModifierLetter;
    case U_OTHER_LETTER: return G::OtherLetter;
    case U_NON_SPACING_MARK: return G::NonSpacingMark;
    case U_COMBINING_SPACING_MARK: return G::SpacingCombiningMark;
    case U_ENCLOSING_MARK: return G::EnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER: return G::DecimalNumber;
    case U_LETTER_NUMBER: return G::LetterNumber;
    case U_OTHER_NUMBER: return G::OtherNumber;
    case U_CONNECTOR_PUNCTUATION: return G::ConnectorPunctuation;
    case U_DASH_PUNCTUATION: return G::DashPunctuation;
    case U_START_PUNCTUATION: return G::OpenPunctuation;
    case U_END_PUNCTUATION: return G::ClosePunctuation;
    case U_INITIAL_PUNCTUATION: return G::InitialQuote;
    case U_FINAL_PUNCTUATION: return G::FinalQuote;
    case U_OTHER_PUNCTUATION: return G::OtherPunctuation;
    case U_MATH_SYMBOL: return G::MathSymbol;
    case U_CURRENCY_SYMBOL: return G::CurrencySymbol;
    case U_MODIFIER_SYMBOL: return G::ModifierSymbol;
    case U_OTHER_SYMBOL: return G::OtherSymbol;
    case U_SPACE_SEPARATOR: return G::Space;
    case U_LINE_SEPARATOR: return G::LineSeparator;
    case U_PARAGRAPH_SEPARATOR: return G::ParagraphSeparator;
    case U_CONTROL_CHAR: return G::Control;
    case U_FORMAT_CHAR: return G::Format;
    case U_SURROGATE: return G::Surrogate;
    case U_PRIVATE_USE_CHAR: return G::PrivateUse;
    default: return G::NotAssigned;
  }
}

// Line separators (U+2028) and the control U+0085 are not of category Zs, so both give false.
bool isSpaceSlow(Char c) noexcept {
  // U+00A0 is itself a space separator; the test names it for clarity.
  return c == 0xA0 || generalCategorySlow(c) == GeneralCategory::Space;
}

// One character in, one out: U+00DF, whose full upper case is two letters, comes back unchanged.
Char toUpperSlow(Char c) noexcept {
  return c > 0x10FFFF ? c : static_cast<Char>(u_toupper(static_cast<UChar32>(c)));
}
Char toLowerSlow(Char c) noexcept {
  return c > 0x10FFFF ? c : static_cast<Char>(u_tolower(static_cast<UChar32>(c)));
}
// Title case can differ from upper case: U+01C6 maps to U+01C5 here but to U+01C4 in toUpperSlow.
Char toTitleSlow(Char c) noexcept {
  return c > 0x10FFFF ? c : static_cast<Char>(u_totitle(static_cast<UChar32>(c)));
}

}  // namespace detail

namespace {

// A decimal number, parenthesised when negative if asked (as an argument is printed).
std::string decimal(Int i, bool parenthesiseNegative) {
  std::string s = std::to_string(i);
  if (i < 0 && parenthesiseNegative) s = "(" + s + ")";
  return s;
}

}  // namespace

Char chr(Int i) {
  // Surrogates such as 0xD800 pass this test.
  if (i < 0 || i > 0x10FFFF) error("Prelude.chr: bad argument: " + decimal(i, true));
  return static_cast<Char>(i);
}

Int digitToInt(Char c) {
  if (isDigit(c)) return c - '0';
  // For 'c' this gives 99 - 97 + 10 = 12.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  String message = U"Char.digitToInt: not a digit ";
  showCharLiteral(c, message);
  error(message);
}

Char intToDigit(Int i) {
  if (i >= 0 && i <= 9) return static_cast<Char>('0' + i);
  // For 11 this gives 'a' + 1, which is 'b'.
  if (i >= 10 && i <= 15) return static_cast<Char>('a' + i - 10);
  // Here a negative number stays bare, as in -1, where chr prints (-1).
  error("Char.intToDigit: not a digit " + decimal(i, false));
}

}  // namespace platform
