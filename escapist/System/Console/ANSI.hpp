#pragma once
// ANSI control sequences written to handles (the h... operations) or to standard output,
// and the report requests that ask the terminal for the cursor position, its size and the
// colour of a layer. Writing never flushes; the report requests flush what they send.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <escapist/System/Console/ANSI/Codes.hpp>
#include <escapist/System/Console/ANSI/Internal.hpp>
#include <escapist/System/Console/ANSI/Types.hpp>
#include <platform/System/IO/Handle.hpp>

namespace escapist {

using platform::Handle;

void hCursorUp(const Handle& h, Int n);
void hCursorDown(const Handle& h, Int n);
void hCursorForward(const Handle& h, Int n);
void hCursorBackward(const Handle& h, Int n);
void hCursorDownLine(const Handle& h, Int n);
void hCursorUpLine(const Handle& h, Int n);
void hSetCursorColumn(const Handle& h, Int col);
void hSetCursorPosition(const Handle& h, Int row, Int col);
void hSaveCursor(const Handle& h);
void hRestoreCursor(const Handle& h);
void hReportCursorPosition(const Handle& h);
void hHideCursor(const Handle& h);
void hShowCursor(const Handle& h);
void hUseAlternateScreenBuffer(const Handle& h);
void hUseNormalScreenBuffer(const Handle& h);
void hClearFromCursorToScreenEnd(const Handle& h);
void hClearFromCursorToScreenBeginning(const Handle& h);
void hClearScreen(const Handle& h);
void hClearFromCursorToLineEnd(const Handle& h);
void hClearFromCursorToLineBeginning(const Handle& h);
void hClearLine(const Handle& h);
void hEnableLineWrap(const Handle& h);
void hDisableLineWrap(const Handle& h);
void hScrollPageUp(const Handle& h, Int n);
void hScrollPageDown(const Handle& h, Int n);
void hSetSGR(const Handle& h, const std::vector<SGR>& values);
void hSetTitle(const Handle& h, std::u32string_view title);
void hHyperlinkWithParams(const Handle& h, const std::vector<std::pair<String, String>>& params,
                          std::u32string_view uri, std::u32string_view text);
void hHyperlink(const Handle& h, std::u32string_view uri, std::u32string_view text);
void hHyperlinkWithId(const Handle& h, std::u32string_view linkId, std::u32string_view uri, std::u32string_view text);
void hReportLayerColor(const Handle& h, ConsoleLayer layer);

void cursorUp(Int n);
void cursorDown(Int n);
void cursorForward(Int n);
void cursorBackward(Int n);
void cursorDownLine(Int n);
void cursorUpLine(Int n);
void setCursorColumn(Int col);
void setCursorPosition(Int row, Int col);
void saveCursor();
void restoreCursor();
void reportCursorPosition();
void hideCursor();
void showCursor();
void useAlternateScreenBuffer();
void useNormalScreenBuffer();
void clearFromCursorToScreenEnd();
void clearFromCursorToScreenBeginning();
void clearScreen();
void clearFromCursorToLineEnd();
void clearFromCursorToLineBeginning();
void clearLine();
void enableLineWrap();
void disableLineWrap();
void scrollPageUp(Int n);
void scrollPageDown(Int n);
void setSGR(const std::vector<SGR>& values);
void setTitle(std::u32string_view title);
void hyperlinkWithParams(const std::vector<std::pair<String, String>>& params, std::u32string_view uri,
                         std::u32string_view text);
void hyperlink(std::u32string_view uri, std::u32string_view text);
void hyperlinkWithId(std::u32string_view linkId, std::u32string_view uri, std::u32string_view text);
void reportLayerColor(ConsoleLayer layer);

// `hSupportsANSI`, always present.
std::optional<bool> hSupportsANSIWithoutEmulation(const Handle& h);

// The reply parsers, as functions from the reply text to its readings (value, rest).
// A cursor position report ESC [ row ; column R, the numbers 1-based as sent.
std::vector<std::pair<std::pair<Int, Int>, String>> cursorPosition(std::u32string_view reply);
// A layer colour report OSC 10 (or 11) ;rgb: r/g/b ended by BEL or ST, with one to four hex
// digits per channel (the same count for all three), left-aligned in 16 bits.
std::vector<std::pair<RGB<std::uint16_t>, String>> layerColor(ConsoleLayer layer, std::u32string_view reply);

// The report requests. Standard input is set unbuffered with echo off for the request
// (both restored afterwards, also when an exception passes), typed-ahead input is
// discarded, the request is written to h and flushed, and the reply is read from standard
// input within half a second. No usable reply gives nothing.
std::optional<std::pair<Int, Int>> hGetCursorPosition(const Handle& h);
std::optional<std::pair<Int, Int>> getCursorPosition();
// (rows, columns): the cursor position after a move far beyond the last cell.
std::optional<std::pair<Int, Int>> hGetTerminalSize(const Handle& h);
std::optional<std::pair<Int, Int>> getTerminalSize();
// The underline layer raises ErrorCall "getReportedLayerColor does not support
// underlining." (after the settings are restored).
std::optional<RGB<std::uint16_t>> hGetLayerColor(const Handle& h, ConsoleLayer layer);
std::optional<RGB<std::uint16_t>> getLayerColor(ConsoleLayer layer);

namespace detail {
// The report requests with the reply read from `in` in place of standard input.
std::optional<std::pair<Int, Int>> hGetCursorPosition(const Handle& in, const Handle& h);
std::optional<std::pair<Int, Int>> hGetTerminalSize(const Handle& in, const Handle& h);
std::optional<RGB<std::uint16_t>> hGetLayerColor(const Handle& in, const Handle& h, ConsoleLayer layer);
}  // namespace detail

}  // namespace escapist
