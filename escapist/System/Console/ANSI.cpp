/*
 * Sends the code strings from Codes.hpp to a handle, and turns the terminal's answers to its
 * queries into values. Each writer with a handle passes one string to put, and its namesake
 * without a handle forwards to it with standard output. A query goes through detail::request,
 * which prepares the input handle, sends the code and returns the raw reply; cursorPosition or
 * layerColor then parses that text, and a reply that does not match becomes nullopt. The terminal
 * size is derived from a cursor position report.
 */
#include <escapist/System/Console/ANSI.hpp>

#include <platform/Control/Exception.hpp>

namespace escapist {

namespace {
void put(const Handle& h, const String& s) { platform::hPutStr(h, s); }
const Handle& out() { return platform::stdout_(); }
}  // namespace

void hCursorUp(const Handle& h, Int n) { put(h, cursorUpCode(n)); }
void hCursorDown(const Handle& h, Int n) { put(h, cursorDownCode(n)); }
void hCursorForward(const Handle& h, Int n) { put(h, cursorForwardCode(n)); }
void hCursorBackward(const Handle& h, Int n) { put(h, cursorBackwardCode(n)); }
void hCursorDownLine(const Handle& h, Int n) { put(h, cursorDownLineCode(n)); }
void hCursorUpLine(const Handle& h, Int n) { put(h, cursorUpLineCode(n)); }
void hSetCursorColumn(const Handle& h, Int col) { put(h, setCursorColumnCode(col)); }
void hSetCursorPosition(const Handle& h, Int row, Int col) { put(h, setCursorPositionCode(row, col)); }
void hSaveCursor(const Handle& h) { put(h, saveCursorCode()); }
void hRestoreCursor(const Handle& h) { put(h, restoreCursorCode()); }
// Sends the question only: the reply arrives on the terminal's input, and the caller has to flush
// h and read it.
void hReportCursorPosition(const Handle& h) { put(h, reportCursorPositionCode()); }
void hHideCursor(const Handle& h) { put(h, hideCursorCode()); }
void hShowCursor(const Handle& h) { put(h, showCursorCode()); }
void hUseAlternateScreenBuffer(const Handle& h) { put(h, useAlternateScreenBufferCode()); }
void hUseNormalScreenBuffer(const Handle& h) { put(h, useNormalScreenBufferCode()); }
void hClearFromCursorToScreenEnd(const Handle& h) { put(h, clearFromCursorToScreenEndCode()); }
void hClearFromCursorToScreenBeginning(const Handle& h) { put(h, clearFromCursorToScreenBeginningCode()); }
void hClearScreen(const Handle& h) { put(h, clearScreenCode()); }
void hClearFromCursorToLineEnd(const Handle& h) { put(h, clearFromCursorToLineEndCode()); }
void hClearFromCursorToLineBeginning(const Handle& h) { put(h, clearFromCursorToLineBeginningCode()); }
void hClearLine(const Handle& h) { put(h, clearLineCode()); }
void hEnableLineWrap(const Handle& h) { put(h, enableLineWrapCode()); }
void hDisableLineWrap(const Handle& h) { put(h, disableLineWrapCode()); }
void hScrollPageUp(const Handle& h, Int n) { put(h, scrollPageUpCode(n)); }
void hScrollPageDown(const Handle& h, Int n) { put(h, scrollPageDownCode(n)); }
void hSetSGR(const Handle& h, const std::vector<SGR>& values) { put(h, setSGRCode(values)); }
void hSetTitle(const Handle& h, std::u32string_view title) { put(h, setTitleCode(title)); }
void hHyperlinkWithParams(const Handle& h, const std::vector<std::pair<String, String>>& params,
                          std::u32string_view uri, std::u32string_view text) {
  put(h, hyperlinkWithParamsCode(params, uri, text));
}
void hHyperlink(const Handle& h, std::u32string_view uri, std::u32string_view text) {
  put(h, hyperlinkCode(uri, text));
}
void hHyperlinkWithId(const Handle& h, std::u32string_view linkId, std::u32string_view uri, std::u32string_view text) {
  put(h, hyperlinkWithIdCode(linkId, uri, text));
}
void hReportLayerColor(const Handle& h, ConsoleLayer layer) { put(h, reportLayerColorCode(layer)); }

void cursorUp(Int n) { hCursorUp(out(), n); }
void cursorDown(Int n) { hCursorDown(out(), n); }
void cursorForward(Int n) { hCursorForward(out(), n); }
void cursorBackward(Int n) { hCursorBackward(out(), n); }
void cursorDownLine(Int n) { hCursorDownLine(out(), n); }
void cursorUpLine(Int n) { hCursorUpLine(out(), n); }
void setCursorColumn(Int col) { hSetCursorColumn(out(), col); }
void setCursorPosition(Int row, Int col) { hSetCursorPosition(out(), row, col); }
void saveCursor() { hSaveCursor(out()); }
void restoreCursor() { hRestoreCursor(out()); }
void reportCursorPosition() { hReportCursorPosition(out()); }
void hideCursor() { hHideCursor(out()); }
void showCursor() { hShowCursor(out()); }
void useAlternateScreenBuffer() { hUseAlternateScreenBuffer(out()); }
void useNormalScreenBuffer() { hUseNormalScreenBuffer(out()); }
void clearFromCursorToScreenEnd() { hClearFromCursorToScreenEnd(out()); }
void clearFromCursorToScreenBeginning() { hClearFromCursorToScreenBeginning(out()); }
void clearScreen() { hClearScreen(out()); }
void clearFromCursorToLineEnd() { hClearFromCursorToLineEnd(out()); }
void clearFromCursorToLineBeginning() { hClearFromCursorToLineBeginning(out()); }
void clearLine() { hClearLine(out()); }
void enableLineWrap() { hEnableLineWrap(out()); }
void disableLineWrap() { hDisableLineWrap(out()); }
void scrollPageUp(Int n) { hScrollPageUp(out(), n); }
void scrollPageDown(Int n) { hScrollPageDown(out(), n); }
void setSGR(const std::vector<SGR>& values) { hSetSGR(out(), values); }
void setTitle(std::u32string_view title) { hSetTitle(out(), title); }
void hyperlinkWithParams(const std::vector<std::pair<String, String>>& params, std::u32string_view uri,
                         std::u32string_view text) {
  hHyperlinkWithParams(out(), params, uri, text);
}
void hyperlink(std::u32string_view uri, std::u32string_view text) { hHyperlink(out(), uri, text); }
void hyperlinkWithId(std::u32string_view linkId, std::u32string_view uri, std::u32string_view text) {
  hHyperlinkWithId(out(), linkId, uri, text);
}
void reportLayerColor(ConsoleLayer layer) { hReportLayerColor(out(), layer); }

std::optional<bool> hSupportsANSIWithoutEmulation(const Handle& h) { return hSupportsANSI(h); }

// ---- reply parsers ----

namespace {

// A cursor over the reply text.
struct Scan {
  std::u32string_view s;
  // Index of the first unread character. It moves only past characters that were matched, so it
  // stays at or below s.size(), which substr needs in order not to throw.
  std::size_t i = 0;
  // Consumes t whole or not at all, so after a failure another literal can be tried at the same
  // place. Near the end substr gives a shorter piece, which compares unequal.
  bool lit(std::u32string_view t) {
    if (s.substr(i, t.size()) != t) return false;
    i += t.size();
    return true;
  }
  // One or more digits of the base; their count, or 0 when there is none.
  std::size_t digits(unsigned base, std::uint64_t& value, bool& overflow) {
    std::size_t start = i;
    value = 0;
    overflow = false;
    while (i < s.size()) {
      char32_t c = s[i];
      unsigned d;
      if (c >= U'0' && c <= U'9') d = c - U'0';
      else if (base == 16 && c >= U'a' && c <= U'f') d = c - U'a' + 10;
      else if (base == 16 && c >= U'A' && c <= U'F') d = c - U'A' + 10;
      else break;
      // The flag stays set once raised, and the value is then only a wrapped remainder. The loop
      // still runs to the last digit so that the returned count covers the entire run.
      if (__builtin_mul_overflow(value, base, &value) || __builtin_add_overflow(value, d, &value)) overflow = true;
      ++i;
    }
    return i - start;
  }
  String rest() const { return String(s.substr(i)); }
};

// A decimal number that fits Int.
bool decimalInt(Scan& sc, Int& out) {
  // A sign is refused because digits stops at it. The limit is inclusive: 9223372036854775807
  // passes, one more fails. On failure out is not assigned, though the scan may have moved past
  // digits.
  std::uint64_t v;
  bool overflow;
  if (sc.digits(10, v, overflow) == 0 || overflow || v > static_cast<std::uint64_t>(INT64_MAX)) return false;
  out = static_cast<Int>(v);
  return true;
}

}  // namespace

std::vector<std::pair<std::pair<Int, Int>, String>> cursorPosition(std::u32string_view reply) {
  Scan sc{reply};
  Int row, col;
  // The tests run left to right and each consumes its part, so row and col are both set once the
  // chain has passed. ESC [ 12;40Rabc gives ((12, 40), "abc"): text after the R is handed back,
  // not refused.
  if (!sc.lit(U"\x1b[") || !decimalInt(sc, row) || !sc.lit(U";") || !decimalInt(sc, col) || !sc.lit(U"R")) return {};
  return {{{row, col}, sc.rest()}};
}

std::vector<std::pair<RGB<std::uint16_t>, String>> layerColor(ConsoleLayer layer, std::u32string_view reply) {
  Scan sc{reply};
  std::u32string_view number = layer == ConsoleLayer::Foreground   ? U"10"
                               : layer == ConsoleLayer::Background ? U"11"
                                                                   : U"";
  if (!sc.lit(U"\x1b]") || !sc.lit(number) || !sc.lit(U";rgb:")) return {};
  std::uint64_t v[3];
  std::size_t n[3];
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && !sc.lit(U"/")) return {};
    bool overflow;
    // The flag needs no test here: more than 16 hex digits are required to raise it, and runs over
    // 4 are refused below.
    n[k] = sc.digits(16, v[k], overflow);
    if (n[k] == 0) return {};
  }
  if (!sc.lit(U"\x07") && !sc.lit(U"\x1b\\")) return {};
  // Must come before channel is used: with more than 4 digits the unsigned shift count there would
  // wrap to a huge number.
  if (n[0] != n[1] || n[2] != n[0] || n[0] == 0 || n[0] > 4) return {};
  // Moves the top digit to bits 12 to 15: f is shifted by 12 to 0xf000, 80 by 8 to 0x8000, and
  // four digits stay as they are.
  auto channel = [&](int k) { return static_cast<std::uint16_t>(v[k] << (4 * (4 - n[0]))); };
  return {{RGB<std::uint16_t>{channel(0), channel(1), channel(2)}, sc.rest()}};
}

// ---- report requests ----

namespace detail {

namespace {

// Runs the reader with `in` unbuffered and without echo, after discarding typed-ahead
// input and sending the request; both settings are restored afterwards, also when an
// exception passes.
template <class Reader>
String request(const Handle& in, const Handle& h, const String& code, Reader&& reader) {
  platform::BufferMode buffering = platform::hGetBuffering(in);
  platform::hSetBuffering(in, platform::NoBuffering);
  String reply;
  try {
    // Echo has its own inner try: if reading or switching it fails, only the outer handler runs
    // and restores the buffering alone.
    bool echo = platform::hGetEcho(in);
    platform::hSetEcho(in, false);
    try {
      // Old input has to go before the request is sent; afterwards this loop could swallow the
      // reply itself. A wait of 0 only polls, and one byte is read per poll.
      unsigned char discard;
      while (platform::hWaitForInput(in, 0)) platform::hGetBuf(in, &discard, 1);
      platform::hPutStr(h, code);
      // Without the flush the request could stay in the buffer of h while the reader waits for an
      // answer. It also pushes out what was written to h earlier, which hGetTerminalSize relies
      // on.
      platform::hFlush(h);
      reply = reader();
    } catch (...) {
      platform::hSetEcho(in, echo);
      throw;
    }
    // Still inside the outer try, so a failure here restores the buffering as well.
    platform::hSetEcho(in, echo);
  } catch (...) {
    platform::hSetBuffering(in, buffering);
    throw;
  }
  platform::hSetBuffering(in, buffering);
  return reply;
}

}  // namespace

std::optional<std::pair<Int, Int>> hGetCursorPosition(const Handle& in, const Handle& h) {
  String reply = request(in, h, reportCursorPositionCode(), [&in] { return getReportedCursorPosition(in); });
  auto parses = cursorPosition(reply);
  if (parses.size() != 1) return std::nullopt;
  auto [r, c] = parses[0].first;
  // Reports count from 1: ESC [ 1;1R gives (0, 0), and a reported 0 would give -1.
  return std::pair<Int, Int>(platform::wrappingSub(r, 1), platform::wrappingSub(c, 1));
}

std::optional<std::pair<Int, Int>> hGetTerminalSize(const Handle& in, const Handle& h) {
  // Terminals stop the move at their last row and column, so the position reported after it holds
  // the size.
  static const String farCorner = csi({10000, 10000}, U"H");
  platform::hPutStr(h, saveCursorCode());
  platform::hPutStr(h, farCorner);
  std::optional<std::pair<Int, Int>> pos = hGetCursorPosition(in, h);
  // Sent before pos is examined, so the cursor goes back also when no usable reply came.
  platform::hPutStr(h, restoreCursorCode());
  platform::hFlush(h);
  if (!pos) return std::nullopt;
  // Undoes the subtraction in hGetCursorPosition: a screen of 24 by 80 reports 24;80, which
  // arrives here as (23, 79).
  return std::pair<Int, Int>(platform::wrappingAdd(pos->first, 1), platform::wrappingAdd(pos->second, 1));
}

std::optional<RGB<std::uint16_t>> hGetLayerColor(const Handle& in, const Handle& h, ConsoleLayer layer) {
  // The reader raises the underline layer's error while request is running, which is how the
  // settings get restored before it reaches the caller.
  String reply =
      request(in, h, reportLayerColorCode(layer), [&in, layer] { return getReportedLayerColor(in, layer); });
  auto parses = layerColor(layer, reply);
  if (parses.size() != 1) return std::nullopt;
  return parses[0].first;
}

}  // namespace detail

// h is only written to; the reply is read from standard input whatever h is, so the two should
// belong to the same terminal.
std::optional<std::pair<Int, Int>> hGetCursorPosition(const Handle& h) {
  return detail::hGetCursorPosition(platform::stdin_(), h);
}
std::optional<std::pair<Int, Int>> getCursorPosition() { return hGetCursorPosition(out()); }
std::optional<std::pair<Int, Int>> hGetTerminalSize(const Handle& h) {
  return detail::hGetTerminalSize(platform::stdin_(), h);
}
std::optional<std::pair<Int, Int>> getTerminalSize() { return hGetTerminalSize(out()); }
std::optional<RGB<std::uint16_t>> hGetLayerColor(const Handle& h, ConsoleLayer layer) {
  return detail::hGetLayerColor(platform::stdin_(), h, layer);
}
std::optional<RGB<std::uint16_t>> getLayerColor(ConsoleLayer layer) { return hGetLayerColor(out(), layer); }

}  // namespace escapist
