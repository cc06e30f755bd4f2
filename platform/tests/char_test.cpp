/*
 * Checks character classification, case mapping and the conversions between characters and
 * integers against written-out expectations. A table drives the predicates: each row carries the
 * full answer for one character, and the loop compares it with every predicate and mapping, so a
 * wrong yes fails as surely as a wrong no. A second test runs through the ASCII range and compares
 * the public functions with their detail counterparts. The conversion tests cover accepted values
 * first and then the exact message for arguments outside the domain, caught through a small
 * helper.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Char.hpp>

using namespace platform;

namespace {

using G = GeneralCategory;

// Each letter of `flags` names a predicate that holds:
//   s isSpace, a isAlpha, n isAlphaNum, N isNumber, d isDigit, o isOctDigit, x isHexDigit,
//   u isUpper, l isLower, p isPunctuation, y isSymbol, c isControl, r isPrint,
//   e isSeparator, m isMark
struct CharCase {
  // Rows also hold surrogates and values above 0x10FFFF. The functions must therefore accept any
  // Char: an out-of-range value counts as NotAssigned, satisfies no property flag and maps to
  // itself.
  Char c;
  G category;
  // The letters' order has no meaning, since the loop only searches for them. An empty string
  // claims that all the flagged predicates are false, as for the soft hyphen.
  const char* flags;
  // A character without a mapping repeats its own code here. The three can all differ: 0x1C5 goes
  // to 0x1C4 in upper case and 0x1C6 in lower case, and stays itself in title case. Mappings need
  // not be reversible either: 0x3C2 goes up to 0x3A3, whose lower case is the ordinary sigma,
  // 0x3C3.
  Char upper, lower, title;
};

TEST(CharProperties, AgreeWithTheCharacterDatabaseOnATableOfCharacters) {
  const CharCase cases[] = {
      {U'A', G::UppercaseLetter, "anxur", U'A', U'a', U'A'},
      {U'f', G::LowercaseLetter, "anxlr", U'F', U'f', U'F'},
      {U'g', G::LowercaseLetter, "anlr", U'G', U'g', U'G'},
      {U'0', G::DecimalNumber, "nNdoxr", U'0', U'0', U'0'},
      {U'8', G::DecimalNumber, "nNdxr", U'8', U'8', U'8'},
      {U' ', G::Space, "sre", U' ', U' ', U' '},
      {U'\t', G::Control, "sc", U'\t', U'\t', U'\t'},
      {U'\n', G::Control, "sc", U'\n', U'\n', U'\n'},
      {U'\v', G::Control, "sc", U'\v', U'\v', U'\v'},
      {U'\f', G::Control, "sc", U'\f', U'\f', U'\f'},
      {U'\r', G::Control, "sc", U'\r', U'\r', U'\r'},
      {0x00, G::Control, "c", 0x00, 0x00, 0x00},
      {0x7F, G::Control, "c", 0x7F, 0x7F, 0x7F},
      {U'_', G::ConnectorPunctuation, "pr", U'_', U'_', U'_'},
      {U'-', G::DashPunctuation, "pr", U'-', U'-', U'-'},
      {U'(', G::OpenPunctuation, "pr", U'(', U'(', U'('},
      {U'}', G::ClosePunctuation, "pr", U'}', U'}', U'}'},
      {U'!', G::OtherPunctuation, "pr", U'!', U'!', U'!'},
      {U'+', G::MathSymbol, "yr", U'+', U'+', U'+'},
      {U'$', G::CurrencySymbol, "yr", U'$', U'$', U'$'},
      {U'^', G::ModifierSymbol, "yr", U'^', U'^', U'^'},
      {0x85, G::Control, "c", 0x85, 0x85, 0x85},                 // next line: not a space
      {0xA0, G::Space, "sre", 0xA0, 0xA0, 0xA0},                 // no-break space
      {0xAB, G::InitialQuote, "pr", 0xAB, 0xAB, 0xAB},
      {0xBB, G::FinalQuote, "pr", 0xBB, 0xBB, 0xBB},
      {0xAD, G::Format, "", 0xAD, 0xAD, 0xAD},                   // soft hyphen
      {0xB5, G::LowercaseLetter, "anlr", 0x39C, 0xB5, 0x39C},    // micro sign
      {0xBD, G::OtherNumber, "nNr", 0xBD, 0xBD, 0xBD},           // one half
      {0xDF, G::LowercaseLetter, "anlr", 0xDF, 0xDF, 0xDF},      // sharp s: no simple upper case
      {0xC9, G::UppercaseLetter, "anur", 0xC9, 0xE9, 0xC9},
      {0xFF, G::LowercaseLetter, "anlr", 0x178, 0xFF, 0x178},
      {0x391, G::UppercaseLetter, "anur", 0x391, 0x3B1, 0x391},  // Greek alpha
      {0x3C2, G::LowercaseLetter, "anlr", 0x3A3, 0x3C2, 0x3A3},  // final sigma
      {0x1C5, G::TitlecaseLetter, "anur", 0x1C4, 0x1C6, 0x1C5},  // Dz with caron, title case
      {0x1C6, G::LowercaseLetter, "anlr", 0x1C4, 0x1C6, 0x1C5},
      {0x2B0, G::ModifierLetter, "anr", 0x2B0, 0x2B0, 0x2B0},
      {0x4E2D, G::OtherLetter, "anr", 0x4E2D, 0x4E2D, 0x4E2D},   // CJK
      {0x301, G::NonSpacingMark, "rm", 0x301, 0x301, 0x301},     // combining acute
      {0x903, G::SpacingCombiningMark, "rm", 0x903, 0x903, 0x903},
      {0x20DD, G::EnclosingMark, "rm", 0x20DD, 0x20DD, 0x20DD},
      {0x660, G::DecimalNumber, "nNr", 0x660, 0x660, 0x660},     // Arabic-Indic zero: not isDigit
      {0x2167, G::LetterNumber, "nNr", 0x2167, 0x2177, 0x2167},  // Roman numeral eight: no letter
      {0x1680, G::Space, "sre", 0x1680, 0x1680, 0x1680},         // Ogham space mark
      {0x2003, G::Space, "sre", 0x2003, 0x2003, 0x2003},         // em space
      {0x3000, G::Space, "sre", 0x3000, 0x3000, 0x3000},         // ideographic space
      {0x200B, G::Format, "", 0x200B, 0x200B, 0x200B},           // zero width space: not a space
      {0x2028, G::LineSeparator, "e", 0x2028, 0x2028, 0x2028},
      {0x2029, G::ParagraphSeparator, "e", 0x2029, 0x2029, 0x2029},
      {0x2212, G::MathSymbol, "yr", 0x2212, 0x2212, 0x2212},
      {0x20AC, G::CurrencySymbol, "yr", 0x20AC, 0x20AC, 0x20AC},
      {0x1F600, G::OtherSymbol, "yr", 0x1F600, 0x1F600, 0x1F600},
      {0x10400, G::UppercaseLetter, "anur", 0x10400, 0x10428, 0x10400},  // Deseret, beyond the BMP
      {0xD800, G::Surrogate, "", 0xD800, 0xD800, 0xD800},
      {0xDCFF, G::Surrogate, "", 0xDCFF, 0xDCFF, 0xDCFF},
      {0xE000, G::PrivateUse, "", 0xE000, 0xE000, 0xE000},
      {0x378, G::NotAssigned, "", 0x378, 0x378, 0x378},
      {0x10FFFF, G::NotAssigned, "", 0x10FFFF, 0x10FFFF, 0x10FFFF},
      {0x110000, G::NotAssigned, "", 0x110000, 0x110000, 0x110000},
      {0xFFFFFFFF, G::NotAssigned, "", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const auto& k : cases) {
    // The trace adds the code in hex to any failure below; without it a failed line would not tell
    // which row was at fault.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(k.c));
    const std::string flags = k.flags;
    // Turns a letter's presence into the expected bool, so both outcomes of each predicate are
    // checked.
    auto has = [&](char f) { return flags.find(f) != std::string::npos; };
    EXPECT_EQ(generalCategory(k.c), k.category);
    EXPECT_EQ(isSpace(k.c), has('s'));
    EXPECT_EQ(isAlpha(k.c), has('a'));
    // isLetter has no letter of its own in the flags: it must give the same answer as isAlpha on
    // every row.
    EXPECT_EQ(isLetter(k.c), has('a'));
    EXPECT_EQ(isAlphaNum(k.c), has('n'));
    EXPECT_EQ(isNumber(k.c), has('N'));
    EXPECT_EQ(isDigit(k.c), has('d'));
    EXPECT_EQ(isOctDigit(k.c), has('o'));
    EXPECT_EQ(isHexDigit(k.c), has('x'));
    EXPECT_EQ(isUpper(k.c), has('u'));
    EXPECT_EQ(isLower(k.c), has('l'));
    EXPECT_EQ(isPunctuation(k.c), has('p'));
    EXPECT_EQ(isSymbol(k.c), has('y'));
    EXPECT_EQ(isControl(k.c), has('c'));
    EXPECT_EQ(isPrint(k.c), has('r'));
    EXPECT_EQ(isSeparator(k.c), has('e'));
    EXPECT_EQ(isMark(k.c), has('m'));
    EXPECT_EQ(toUpper(k.c), k.upper);
    EXPECT_EQ(toLower(k.c), k.lower);
    EXPECT_EQ(toTitle(k.c), k.title);
    // The two range checks are computed from the code instead of a flag. The limits are exclusive:
    // 0x7F is ASCII and 0x85 is not, while 0xFF is still Latin-1.
    EXPECT_EQ(isAscii(k.c), k.c < 0x80);
    EXPECT_EQ(isLatin1(k.c), k.c < 0x100);
  }
}

TEST(CharProperties, AsciiFastPathAgreesWithTheDatabase) {
  // Covers all 128 ASCII codes, so a wrong entry in a shortcut for this range shows up even for
  // characters the table above leaves out.
  for (Char c = 0; c < 0x80; ++c) {
    SCOPED_TRACE(testing::Message() << "code " << static_cast<std::uint32_t>(c));
    EXPECT_EQ(generalCategory(c), detail::generalCategorySlow(c));
    // Codes 9 to 13, tab to carriage return, have category Control and yet count as spaces. The
    // added range demands true for them whatever isSpaceSlow answers; for the other codes the two
    // functions must agree.
    EXPECT_EQ(isSpace(c), detail::isSpaceSlow(c) || (c >= '\t' && c <= '\r'));
    EXPECT_EQ(toUpper(c), detail::toUpperSlow(c));
    EXPECT_EQ(toLower(c), detail::toLowerSlow(c));
    EXPECT_EQ(toTitle(c), detail::toTitleSlow(c));
  }
}

TEST(CharProperties, CategoriesKeepTheStandardOrder) {
  // The numeric positions are pinned, so adding or removing an enumerator ahead of a checked one
  // shifts it and fails here.
  EXPECT_EQ(static_cast<int>(G::UppercaseLetter), 0);
  EXPECT_EQ(static_cast<int>(G::DecimalNumber), 8);
  EXPECT_EQ(static_cast<int>(G::OtherPunctuation), 17);
  EXPECT_EQ(static_cast<int>(G::Space), 22);
  EXPECT_EQ(static_cast<int>(G::NotAssigned), 29);
}

// Runs f, drops its result and returns the message of an ErrorCall as UTF-8. A normal return gives
// "no error", which matches none of the expected messages; another exception type is not caught
// here and fails the test.
std::string errorMessage(auto f) {
  try {
    f();
  } catch (const ErrorCall& e) {
    return toUtf8(e.message());
  }
  return "no error";
}

TEST(CharConversions, DigitsAndCodePoints) {
  const std::pair<Char, Int> digits[] = {{U'0', 0}, {U'7', 7}, {U'9', 9}, {U'a', 10},
                                         {U'f', 15}, {U'A', 10}, {U'F', 15}};
  for (auto [c, v] : digits) {
    EXPECT_EQ(digitToInt(c), v);
    // Only '0' to '9' lie below 'A' and convert back to themselves. Both 'a' and 'A' read as 10,
    // but intToDigit(10) gives only 'a', so the way back is checked apart for letters.
    if (c < U'A') {
      EXPECT_EQ(intToDigit(v), c);
    }
  }
  EXPECT_EQ(intToDigit(10), U'a');
  EXPECT_EQ(intToDigit(15), U'f');

  EXPECT_EQ(ord(U'A'), 65);
  EXPECT_EQ(ord(0x10FFFF), 0x10FFFF);
  EXPECT_EQ(chr(0), U'\0');
  // A surrogate is accepted: chr limits the range to 0 through 0x10FFFF and does not ask for a
  // valid scalar value.
  EXPECT_EQ(chr(0xD800), Char{0xD800});
  EXPECT_EQ(chr(0x10FFFF), Char{0x10FFFF});
}

TEST(CharConversions, OutOfDomainArgumentsStopWithTheirMessages) {
  EXPECT_EQ(errorMessage([] { digitToInt(U'g'); }), "Char.digitToInt: not a digit 'g'");
  EXPECT_EQ(errorMessage([] { digitToInt(U' '); }), "Char.digitToInt: not a digit ' '");
  // The offending character is printed as a quoted literal, so a single quote appears with a
  // backslash before it.
  EXPECT_EQ(errorMessage([] { digitToInt(U'\''); }), "Char.digitToInt: not a digit '\\''");
  // Non-ASCII characters are escaped in decimal: 0x660 is 6 * 256 + 6 * 16 = 1632. It is a decimal
  // number by category, but digitToInt takes only ASCII digits and the hex letters.
  EXPECT_EQ(errorMessage([] { digitToInt(0x660); }), "Char.digitToInt: not a digit '\\1632'");
  EXPECT_EQ(errorMessage([] { digitToInt(U'\n'); }), "Char.digitToInt: not a digit '\\n'");
  EXPECT_EQ(errorMessage([] { intToDigit(16); }), "Char.intToDigit: not a digit 16");
  EXPECT_EQ(errorMessage([] { intToDigit(-1); }), "Char.intToDigit: not a digit -1");
  EXPECT_EQ(errorMessage([] { chr(0x110000); }), "Prelude.chr: bad argument: 1114112");
  // chr puts a negative argument in parentheses, unlike intToDigit, which prints a bare -1 above.
  EXPECT_EQ(errorMessage([] { chr(-1); }), "Prelude.chr: bad argument: (-1)");
  // The smallest Int has no positive counterpart in Int, so the printing must not depend on
  // negating it in that type.
  EXPECT_EQ(errorMessage([] { chr(std::numeric_limits<Int>::min()); }),
            "Prelude.chr: bad argument: (-9223372036854775808)");
}

}  // namespace
