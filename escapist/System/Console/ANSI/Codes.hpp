#pragma once
// ANSI control sequences as character strings: cursor movement, screen and line clearing,
// scrolling, line wrap, screen buffers, titles, hyperlinks, report requests and SGR
// (text attributes). Pure functions; nothing is written anywhere.
//
// ESC is 0x1B, BEL 0x07, CSI is ESC '[', OSC is ESC ']', ST is ESC '\'. Numbers are written
// in decimal with a leading '-' when negative (negative counts are not refused).
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <escapist/System/Console/ANSI/Types.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>

namespace escapist {

using platform::Int;
using platform::String;

// A parameter with sub-parameters: the main number, then ':' and each sub-parameter
// (nothing between the colons for an absent one).
using SubParam = std::pair<Int, std::vector<std::optional<Int>>>;

// CSI, the rendered parameters joined by ';', the final string.
template <class P, class Render>
String renderCsi(Render&& render, const std::vector<P>& params, std::u32string_view final_) {
  String out = U"\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += U';';
    out += render(params[i]);
  }
  out += final_;
  return out;
}
String csi(const std::vector<Int>& params, std::u32string_view final_);
// `csi'`.
String csiPrime(const std::vector<SubParam>& params, std::u32string_view final_);
// OSC a ; b ST.
String osc(std::u32string_view a, std::u32string_view b);

// The index of a colour, 0 (black) to 7 (white).
Int colorToCode(Color c) noexcept;
// `sgrToCode'`: one parameter with sub-parameters, or plain parameters.
platform::Either<SubParam, std::vector<Int>> sgrToCodePrime(const SGR& value);
// The plain parameters; empty for the values that need sub-parameters.
std::vector<Int> sgrToCode(const SGR& value);
String setSGRCode(const std::vector<SGR>& values);

String cursorUpCode(Int n);
String cursorDownCode(Int n);
String cursorForwardCode(Int n);
String cursorBackwardCode(Int n);
String cursorDownLineCode(Int n);
String cursorUpLineCode(Int n);
String setCursorColumnCode(Int col);
String setCursorPositionCode(Int row, Int col);
const String& saveCursorCode();
const String& restoreCursorCode();
const String& reportCursorPositionCode();
const String& hideCursorCode();
const String& showCursorCode();
const String& useAlternateScreenBufferCode();
const String& useNormalScreenBufferCode();
const String& clearFromCursorToScreenEndCode();
const String& clearFromCursorToScreenBeginningCode();
const String& clearScreenCode();
const String& clearFromCursorToLineEndCode();
const String& clearFromCursorToLineBeginningCode();
const String& clearLineCode();
const String& enableLineWrapCode();
const String& disableLineWrapCode();
String scrollPageUpCode(Int n);
String scrollPageDownCode(Int n);
// OSC 0 ; title ST, keeping only the title's printable characters.
String setTitleCode(std::u32string_view title);
// OSC 8 ; key=value:... ; uri ST text OSC 8 ; ; ST (keys and values are not escaped).
String hyperlinkWithParamsCode(const std::vector<std::pair<String, String>>& params, std::u32string_view uri,
                               std::u32string_view text);
String hyperlinkCode(std::u32string_view uri, std::u32string_view text);
String hyperlinkWithIdCode(std::u32string_view linkId, std::u32string_view uri, std::u32string_view text);
// OSC 10 ; ? ST (foreground), OSC 11 ; ? ST (background); empty for the underline layer.
String reportLayerColorCode(ConsoleLayer layer);

}  // namespace escapist
