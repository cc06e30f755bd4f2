/*
 * Pins the exact bytes of the code builders in tables that pair a built sequence with the text
 * expected. One table covers cursor, screen, title and link sequences, a second the characters a
 * title keeps, and a third the attribute numbers in their plain and colon-separated forms. The
 * last test takes 8-bit sRGB channels to linear values and back. Nothing here writes to a
 * terminal: strings are only built and compared as UTF-8.
 */
#include <gtest/gtest.h>

#include <escapist/System/Console/ANSI/Codes.hpp>

using namespace escapist;
using namespace escapist::sgr;

namespace {

std::string bytes(const String& s) { return platform::toUtf8(s); }

TEST(Codes, SequencesAreByteExact) {
  // Cursor positions count from 0 and the sequences from 1, so position 4, 9 is written 5;10.
  // Moving 0 lines down or up still goes to column 1. An absent sub-parameter leaves its place
  // empty, as in 58:2::3. The literal for save cursor is split in two because a hex escape would
  // take the 7 as another digit.
  struct Case {
    String got;
    std::string want;
  } cases[] = {
      {cursorUpCode(3), "\x1b[3A"},
      {cursorUpCode(-2), "\x1b[-2A"},
      {cursorDownCode(1), "\x1b[1B"},
      {cursorForwardCode(12), "\x1b[12C"},
      {cursorBackwardCode(4), "\x1b[4D"},
      {cursorDownLineCode(2), "\x1b[2E"},
      {cursorUpLineCode(2), "\x1b[2F"},
      {cursorDownLineCode(0), "\x1b[1G"},
      {cursorUpLineCode(0), "\x1b[1G"},
      {setCursorColumnCode(0), "\x1b[1G"},
      {setCursorPositionCode(0, 0), "\x1b[1;1H"},
      {setCursorPositionCode(4, 9), "\x1b[5;10H"},
      {saveCursorCode(), "\x1b" "7"},
      {restoreCursorCode(), "\x1b" "8"},
      {reportCursorPositionCode(), "\x1b[6n"},
      {hideCursorCode(), "\x1b[?25l"},
      {showCursorCode(), "\x1b[?25h"},
      {useAlternateScreenBufferCode(), "\x1b[?1049h"},
      {useNormalScreenBufferCode(), "\x1b[?1049l"},
      {clearFromCursorToScreenEndCode(), "\x1b[0J"},
      {clearFromCursorToScreenBeginningCode(), "\x1b[1J"},
      {clearScreenCode(), "\x1b[2J"},
      {clearFromCursorToLineEndCode(), "\x1b[0K"},
      {clearFromCursorToLineBeginningCode(), "\x1b[1K"},
      {clearLineCode(), "\x1b[2K"},
      {enableLineWrapCode(), "\x1b[?7h"},
      {disableLineWrapCode(), "\x1b[?7l"},
      {scrollPageUpCode(2), "\x1b[2S"},
      {scrollPageDownCode(3), "\x1b[3T"},
      {osc(U"a", U"b"), "\x1b]a;b\x1b\\"},
      {setTitleCode(U"ti\x1btle\x07 \x200B!"), "\x1b]0;title !\x1b\\"},
      {hyperlinkCode(U"u", U"t"), "\x1b]8;;u\x1b\\t\x1b]8;;\x1b\\"},
      {hyperlinkWithIdCode(U"i", U"u", U"t"), "\x1b]8;id=i;u\x1b\\t\x1b]8;;\x1b\\"},
      {hyperlinkWithParamsCode({{U"a", U"1"}, {U"b", U"2"}}, U"u", U"t"), "\x1b]8;a=1:b=2;u\x1b\\t\x1b]8;;\x1b\\"},
      {reportLayerColorCode(ConsoleLayer::Foreground), "\x1b]10;?\x1b\\"},
      {reportLayerColorCode(ConsoleLayer::Background), "\x1b]11;?\x1b\\"},
      {reportLayerColorCode(ConsoleLayer::Underlining), ""},
      {csi({}, U"x"), "\x1b[x"},
      {csiPrime({{1, {}}, {58, {2, std::nullopt, 3}}}, U"m"), "\x1b[1;58:2::3m"},
  };
  for (const Case& c : cases) EXPECT_EQ(bytes(c.got), c.want);
  // A count of 0 must give no sequence: terminals commonly read a parameter of 0 as 1 and would
  // move by one.
  for (auto f : {cursorUpCode, cursorDownCode, cursorForwardCode, cursorBackwardCode, scrollPageUpCode,
                 scrollPageDownCode})
    EXPECT_EQ(f(0), U"");
}

// The title keeps every printable character, the space separators (no-break, em and
// ideographic spaces) among them, and drops controls, format characters and the line and
// paragraph separators.
TEST(Codes, TitleKeepsSpaceSeparatorsAndDropsLineAndParagraphSeparators) {
  // In the fifth title ESC and BEL vanish while ]0;x, being printable, stays. The expected bytes
  // of the second are cut before b, a hex digit that the escape would absorb.
  struct Case {
    std::u32string title;
    std::string want;
  };
  const Case cases[] = {
      {U"a b", "a b"},
      {U"a\u00A0b", "a\xC2\xA0" "b"},
      {U"a\u2003b", "a\xE2\x80\x83" "b"},
      {U"a\u3000b", "a\xE3\x80\x80" "b"},
      {U"a\x1b]0;x\ab", "a]0;xb"},
      {U"a\u2028b\u2029c", "abc"},
      {U"a\u200Bb\u00ADc", "abc"},
      {U"\u00E9t\u00E9 \u65E5", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5"},
  };
  for (const Case& c : cases) EXPECT_EQ(bytes(setTitleCode(c.title)), "\x1b]0;" + c.want + "\x1b\\");
}

TEST(Codes, SgrNumbers) {
  using FG = ConsoleLayer;
  // Dull colours count from 30 or 40 and vivid ones from 90 or 100, so vivid cyan as background is
  // 100 + 6 = 106. Underline colours use palette numbers instead, with vivid ones 8 higher: blue
  // is 4 or 12.
  struct Case {
    SGR value;
    std::string sequence;
    // True when the attribute can be written as integers joined by semicolons; false when it needs
    // colon sub-parameters.
    bool plain;
  } cases[] = {
      {Reset{}, "\x1b[0m", true},
      {SetConsoleIntensity{ConsoleIntensity::BoldIntensity}, "\x1b[1m", true},
      {SetConsoleIntensity{ConsoleIntensity::FaintIntensity}, "\x1b[2m", true},
      {SetConsoleIntensity{ConsoleIntensity::NormalIntensity}, "\x1b[22m", true},
      {SetItalicized{true}, "\x1b[3m", true},
      {SetItalicized{false}, "\x1b[23m", true},
      {SetUnderlining{Underlining::SingleUnderline}, "\x1b[4m", true},
      {SetUnderlining{Underlining::DoubleUnderline}, "\x1b[21m", true},
      {SetUnderlining{Underlining::CurlyUnderline}, "\x1b[4:3m", false},
      {SetUnderlining{Underlining::DottedUnderline}, "\x1b[4:4m", false},
      {SetUnderlining{Underlining::DashedUnderline}, "\x1b[4:5m", false},
      {SetUnderlining{Underlining::NoUnderline}, "\x1b[24m", true},
      {SetBlinkSpeed{BlinkSpeed::SlowBlink}, "\x1b[5m", true},
      {SetBlinkSpeed{BlinkSpeed::RapidBlink}, "\x1b[6m", true},
      {SetBlinkSpeed{BlinkSpeed::NoBlink}, "\x1b[25m", true},
      {SetVisible{false}, "\x1b[8m", true},
      {SetVisible{true}, "\x1b[28m", true},
      {SetSwapForegroundBackground{true}, "\x1b[7m", true},
      {SetSwapForegroundBackground{false}, "\x1b[27m", true},
      {SetColor{FG::Foreground, ColorIntensity::Dull, Color::Red}, "\x1b[31m", true},
      {SetColor{FG::Background, ColorIntensity::Dull, Color::White}, "\x1b[47m", true},
      {SetColor{FG::Foreground, ColorIntensity::Vivid, Color::Black}, "\x1b[90m", true},
      {SetColor{FG::Background, ColorIntensity::Vivid, Color::Cyan}, "\x1b[106m", true},
      {SetColor{FG::Underlining, ColorIntensity::Dull, Color::Blue}, "\x1b[58:5:4m", false},
      {SetColor{FG::Underlining, ColorIntensity::Vivid, Color::Blue}, "\x1b[58:5:12m", false},
      {SetRGBColor{FG::Foreground, sRGB24(255, 128, 0)}, "\x1b[38;2;255;128;0m", true},
      {SetRGBColor{FG::Background, sRGB24(1, 2, 3)}, "\x1b[48;2;1;2;3m", true},
      {SetRGBColor{FG::Underlining, sRGB24(10, 200, 30)}, "\x1b[58:2::10:200:30m", false},
      {SetPaletteColor{FG::Foreground, 200}, "\x1b[38;5;200m", true},
      {SetPaletteColor{FG::Background, 0}, "\x1b[48;5;0m", true},
      {SetPaletteColor{FG::Underlining, 255}, "\x1b[58:5:255m", false},
      {SetDefaultColor{FG::Foreground}, "\x1b[39m", true},
      {SetDefaultColor{FG::Background}, "\x1b[49m", true},
      {SetDefaultColor{FG::Underlining}, "\x1b[59m", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytes(setSGRCode({c.value})), c.sequence);
    // The two number forms must agree with plain: sgrToCode has no integers to give for a colon
    // form, and sgrToCodePrime answers with its left side.
    EXPECT_EQ(sgrToCode(c.value).empty(), !c.plain) << c.sequence;
    EXPECT_EQ(sgrToCodePrime(c.value).isRight(), c.plain) << c.sequence;
  }
  // No attributes leave the parameter list empty, and a mixed list joins plain and colon forms
  // with semicolons.
  EXPECT_EQ(bytes(setSGRCode({})), "\x1b[m");
  EXPECT_EQ(bytes(setSGRCode({SetColor{FG::Foreground, ColorIntensity::Vivid, Color::Red},
                              SetUnderlining{Underlining::CurlyUnderline}})),
            "\x1b[91;4:3m");
  EXPECT_EQ(sgrToCode(SetRGBColor{FG::Foreground, sRGB24(9, 8, 7)}), (std::vector<Int>{38, 2, 9, 8, 7}));
}

TEST(Codes, LinearColoursEncodeToSrgb) {
  // Every 8-bit channel survives the round trip through linear intensities.
  for (int v = 0; v < 256; ++v) {
    auto c = static_cast<std::uint8_t>(v);
    // One channel is enough, as all three start from the same value.
    EXPECT_EQ(toSRGB24(sRGB24(c, c, c)).channelRed, c);
  }
  // Values outside 0..1 are clamped to 0 and 255; 0.5 is linear, so it becomes 188 and not 128.
  EXPECT_EQ(toSRGB24(Colour{-1.0f, 2.0f, 0.5f}), (RGB<std::uint8_t>{0, 255, 188}));
}

}  // namespace
