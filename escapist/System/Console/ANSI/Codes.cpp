/*
 * Builds control sequences as strings: csi and osc add the framing, and the ...Code functions
 * supply the numbers and final letters. SGR takes a longer path: sgrToCodePrime maps one attribute
 * to a Left (one parameter with sub-parameters) or a Right (plain numbers), and setSGRCode
 * flattens a list of them into a single sequence. Sequences without arguments are constants, built
 * on first use and returned by reference.
 */
#include <escapist/System/Console/ANSI/Codes.hpp>

#include <platform/Data/Char.hpp>
#include <platform/Text/Show.hpp>

namespace escapist {

namespace {

String decimal(Int n) {
  String out;
  platform::showSignedInt(0, n, out);
  return out;
}

String renderSub(const SubParam& p) {
  String out = decimal(p.first);
  for (const std::optional<Int>& s : p.second) {
    // The colon is written even for an absent value, which keeps the later ones in place: 58 with
    // 2, nothing, 255, 0, 0 becomes 58:2::255:0:0.
    out += U':';
    if (s) out += decimal(*s);
  }
  return out;
}

// A count-taking sequence, or nothing for a count of 0.
String counted(Int n, std::u32string_view final_) { return n == 0 ? String() : csi({n}, final_); }

using Plain = std::vector<Int>;
using Code = platform::Either<SubParam, Plain>;

Code plain(Plain xs) { return platform::Right(std::move(xs)); }
Code sub(Int main, std::vector<std::optional<Int>> subs) { return platform::Left(SubParam{main, std::move(subs)}); }

}  // namespace

String csi(const std::vector<Int>& params, std::u32string_view final_) { return renderCsi(decimal, params, final_); }
String csiPrime(const std::vector<SubParam>& params, std::u32string_view final_) {
  return renderCsi(renderSub, params, final_);
}
String osc(std::u32string_view a, std::u32string_view b) {
  String out = U"\x1b]";
  out += a;
  out += U';';
  out += b;
  out += U"\x1b\\";
  return out;
}

Int colorToCode(Color c) noexcept { return static_cast<Int>(c); }

Code sgrToCodePrime(const SGR& value) {
  using namespace sgr;
  return std::visit(
      [](const auto& v) -> Code {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Reset>) {
          return plain({0});
        } else if constexpr (std::is_same_v<V, SetConsoleIntensity>) {
          switch (v.intensity) {
            case ConsoleIntensity::BoldIntensity: return plain({1});
            case ConsoleIntensity::FaintIntensity: return plain({2});
            case ConsoleIntensity::NormalIntensity: return plain({22});
          }
        } else if constexpr (std::is_same_v<V, SetItalicized>) {
          return plain({v.on ? 3 : 23});
        } else if constexpr (std::is_same_v<V, SetUnderlining>) {
          switch (v.underlining) {
            case Underlining::SingleUnderline: return plain({4});
            case Underlining::DoubleUnderline: return plain({21});
            // The style must be a sub-parameter: 4;3 would mean underline and then italics, while
            // 4:3 is one curly underline.
            case Underlining::CurlyUnderline: return sub(4, {3});
            case Underlining::DottedUnderline: return sub(4, {4});
            case Underlining::DashedUnderline: return sub(4, {5});
            case Underlining::NoUnderline: return plain({24});
          }
        } else if constexpr (std::is_same_v<V, SetBlinkSpeed>) {
          switch (v.speed) {
            case BlinkSpeed::SlowBlink: return plain({5});
            case BlinkSpeed::RapidBlink: return plain({6});
            case BlinkSpeed::NoBlink: return plain({25});
          }
        } else if constexpr (std::is_same_v<V, SetVisible>) {
          // Reversed against its neighbours: on gives the higher number, as 8 conceals and 28
          // reveals.
          return plain({v.on ? 28 : 8});
        } else if constexpr (std::is_same_v<V, SetSwapForegroundBackground>) {
          return plain({v.on ? 7 : 27});
        } else if constexpr (std::is_same_v<V, SetColor>) {
          Int c = colorToCode(v.color);
          bool vivid = v.intensity == ColorIntensity::Vivid;
          switch (v.layer) {
            case ConsoleLayer::Foreground: return plain({(vivid ? 90 : 30) + c});
            case ConsoleLayer::Background: return plain({(vivid ? 100 : 40) + c});
            // The underline has no range of eight codes, so the palette form is used: 0 to 7 dull,
            // 8 to 15 vivid. Index 1 when vivid gives 58:5:9.
            case ConsoleLayer::Underlining: return sub(58, {5, vivid ? 8 + c : c});
          }
        } else if constexpr (std::is_same_v<V, SetRGBColor>) {
          RGB<std::uint8_t> rgb = toSRGB24(v.colour);
          Int r = rgb.channelRed, g = rgb.channelGreen, b = rgb.channelBlue;
          switch (v.layer) {
            case ConsoleLayer::Foreground: return plain({38, 2, r, g, b});
            case ConsoleLayer::Background: return plain({48, 2, r, g, b});
            // The absent sub-parameter is the colour space slot of the colon form; it stays empty
            // but must be there, or red would be read in its place.
            case ConsoleLayer::Underlining: return sub(58, {2, std::nullopt, r, g, b});
          }
        } else if constexpr (std::is_same_v<V, SetPaletteColor>) {
          Int p = v.index;
          switch (v.layer) {
            case ConsoleLayer::Foreground: return plain({38, 5, p});
            case ConsoleLayer::Background: return plain({48, 5, p});
            case ConsoleLayer::Underlining: return sub(58, {5, p});
          }
        } else if constexpr (std::is_same_v<V, SetDefaultColor>) {
          switch (v.layer) {
            case ConsoleLayer::Foreground: return plain({39});
            case ConsoleLayer::Background: return plain({49});
            case ConsoleLayer::Underlining: return plain({59});
          }
        }
        // Control gets here only if an enumerator or a variant alternative has no return above,
        // and that is undefined behaviour. A new one needs its own branch.
        __builtin_unreachable();
      },
      value);
}

std::vector<Int> sgrToCode(const SGR& value) {
  Code c = sgrToCodePrime(value);
  // A Right holds at least one number (Reset gives 0), so an empty result can only mean a Left.
  return c.isRight() ? c.rightValue() : std::vector<Int>();
}

// Order is kept, since terminals apply parameters from left to right: a Reset placed last would
// undo the rest. Reset, bold and curly underline give ESC [ 0;1;4:3m. An empty list gives ESC [ m,
// which terminals take as a reset.
String setSGRCode(const std::vector<SGR>& values) {
  std::vector<SubParam> params;
  for (const SGR& v : values) {
    Code c = sgrToCodePrime(v);
    if (c.isLeft()) {
      params.push_back(c.leftValue());
    } else {
      // Each plain number becomes a parameter of its own, so 38, 2, r, g, b are joined by ';' and
      // not by ':'.
      for (Int x : c.rightValue()) params.push_back(SubParam{x, {}});
    }
  }
  return csiPrime(params, U"m");
}

// Terminals take a count of 0 as 1, so sending it would move the cursor; counted gives an empty
// string instead.
String cursorUpCode(Int n) { return counted(n, U"A"); }
String cursorDownCode(Int n) { return counted(n, U"B"); }
String cursorForwardCode(Int n) { return counted(n, U"C"); }
String cursorBackwardCode(Int n) { return counted(n, U"D"); }
// This move also goes to the first column, so 0 lines still means column 1 of the current line; an
// empty string would lose that.
String cursorDownLineCode(Int n) { return n == 0 ? csi({1}, U"G") : csi({n}, U"E"); }
String cursorUpLineCode(Int n) { return n == 0 ? csi({1}, U"G") : csi({n}, U"F"); }
// 0-based positions become 1-based (wrapping at the bound: positions are not checked).
String setCursorColumnCode(Int col) { return csi({platform::wrappingAdd(col, 1)}, U"G"); }
String setCursorPositionCode(Int row, Int col) {
  return csi({platform::wrappingAdd(row, 1), platform::wrappingAdd(col, 1)}, U"H");
}

#define ESCAPIST_CONSTANT(name, value)   \
  const String& name() {                 \
    static const String code = (value);  \
    return code;                         \
  }
// The literal is split because \x takes every hex digit that follows: "\x1b7" would be read as the
// single character 0x1B7.
ESCAPIST_CONSTANT(saveCursorCode, U"\x1b" U"7")
ESCAPIST_CONSTANT(restoreCursorCode, U"\x1b" U"8")
ESCAPIST_CONSTANT(reportCursorPositionCode, csi({}, U"6n"))
ESCAPIST_CONSTANT(hideCursorCode, csi({}, U"?25l"))
ESCAPIST_CONSTANT(showCursorCode, csi({}, U"?25h"))
ESCAPIST_CONSTANT(useAlternateScreenBufferCode, csi({}, U"?1049h"))
ESCAPIST_CONSTANT(useNormalScreenBufferCode, csi({}, U"?1049l"))
ESCAPIST_CONSTANT(clearFromCursorToScreenEndCode, csi({0}, U"J"))
ESCAPIST_CONSTANT(clearFromCursorToScreenBeginningCode, csi({1}, U"J"))
ESCAPIST_CONSTANT(clearScreenCode, csi({2}, U"J"))
ESCAPIST_CONSTANT(clearFromCursorToLineEndCode, csi({0}, U"K"))
ESCAPIST_CONSTANT(clearFromCursorToLineBeginningCode, csi({1}, U"K"))
ESCAPIST_CONSTANT(clearLineCode, csi({2}, U"K"))
ESCAPIST_CONSTANT(enableLineWrapCode, csi({}, U"?7h"))
ESCAPIST_CONSTANT(disableLineWrapCode, csi({}, U"?7l"))
#undef ESCAPIST_CONSTANT

String scrollPageUpCode(Int n) { return counted(n, U"S"); }
String scrollPageDownCode(Int n) { return counted(n, U"T"); }

// The filter also drops ESC and BEL, which would end the sequence in the middle of the title.
String setTitleCode(std::u32string_view title) {
  String kept;
  // The printable characters: controls, format characters, line and paragraph separators
  // and unassigned code points go; every space separator (U+0020, U+00A0, U+3000, …) stays.
  for (platform::Char c : title)
    if (platform::isPrint(c)) kept.push_back(c);
  return osc(U"0", kept);
}

String hyperlinkWithParamsCode(const std::vector<std::pair<String, String>>& params, std::u32string_view uri,
                               std::u32string_view text) {
  String ps;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) ps += U':';
    ps += params[i].first;
    ps += U'=';
    ps += params[i].second;
  }
  // osc joins only two parts, so the parameters and the uri are joined here first. With no
  // parameters the result still starts with ';', giving 8;;uri.
  String second = ps;
  second += U';';
  second += uri;
  String out = osc(U"8", second);
  out += text;
  // An empty uri closes the link; without it, text written later would belong to the link too.
  out += osc(U"8", U";");
  return out;
}

String hyperlinkCode(std::u32string_view uri, std::u32string_view text) { return hyperlinkWithParamsCode({}, uri, text); }

String hyperlinkWithIdCode(std::u32string_view linkId, std::u32string_view uri, std::u32string_view text) {
  // Terminals treat pieces of text with the same id and uri as one link, even when they are apart.
  return hyperlinkWithParamsCode({{U"id", String(linkId)}}, uri, text);
}

String reportLayerColorCode(ConsoleLayer layer) {
  switch (layer) {
    case ConsoleLayer::Foreground: return osc(U"10", U"?");
    case ConsoleLayer::Background: return osc(U"11", U"?");
    case ConsoleLayer::Underlining: return String();
  }
  return String();
}

}  // namespace escapist
