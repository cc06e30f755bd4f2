/*
 * Decides whether a handle can take ANSI sequences, and collects a terminal's answer to a query
 * character by character. Each public reader passes standard input to its namesake in detail,
 * which picks a start string and terminators for getReport. getReport fixes one deadline and hands
 * it down through readChar and readByte to waitUntil, so slow bytes share a single time budget. A
 * time-out travels back as an empty optional and ends as an empty string, while end of input is
 * thrown.
 */
#include <escapist/System/Console/ANSI/Internal.hpp>

#include <chrono>
#include <string>

#include <platform/Control/Exception.hpp>
#include <platform/Foreign/CString.hpp>
#include <platform/System/Environment.hpp>

namespace escapist {

using platform::Char;
using platform::Handle;

namespace detail {

bool notDumb(const std::optional<std::string>& term) noexcept { return !term || *term != "dumb"; }

bool notDumb() {
  // A function-local static is initialised on the first call, even with several threads, so
  // changing TERM after that has no effect.
  static const bool value = notDumb(platform::lookupEnvBytes("TERM"));
  return value;
}

bool insideEmacs() {
  static const bool value = platform::lookupEnvBytes("INSIDE_EMACS").has_value();
  return value;
}

namespace {

using Clock = std::chrono::steady_clock;

// Waits for input until the deadline; false when it passes first.
bool waitUntil(const Handle& in, Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Round the remaining time up, so that a wait never ends before the deadline.
  if (Clock::now() < deadline) ++left;
  return platform::hWaitForInput(in, left < 0 ? 0 : left);
}

// One byte, or nothing at the deadline.
std::optional<unsigned char> readByte(const Handle& in, Clock::time_point deadline) {
  if (!waitUntil(in, deadline)) return std::nullopt;
  unsigned char b = 0;
  // Input was announced, so a count other than 1 means it has ended; throwing keeps a closed input
  // apart from a slow terminal, which gives an empty string.
  if (platform::hGetBuf(in, &b, 1) != 1)
    platform::ioError(platform::mkIOError(platform::IOErrorType::EOF_, U"getReport", in.record(), std::nullopt));
  return b;
}

// One character in the locale encoding (a UTF-8 lead byte brings its continuation bytes),
// or nothing at the deadline.
std::optional<Char> readChar(const Handle& in, Clock::time_point deadline) {
  std::optional<unsigned char> lead = readByte(in, deadline);
  if (!lead) return std::nullopt;
  if (*lead < 0x80) return Char(*lead);
  std::string bytes(1, static_cast<char>(*lead));
  if (platform::localeEncodingName() == "UTF-8") {
    // The lead byte tells how many continuation bytes follow: 0xC3 brings 1, 0xE2 brings 2 and
    // 0xF0 brings 3. Bytes 0x80 to 0xC1 cannot start a character, so they take none and are
    // decoded alone.
    unsigned more = *lead >= 0xF0 ? 3 : *lead >= 0xE0 ? 2 : *lead >= 0xC2 ? 1 : 0;
    for (unsigned i = 0; i < more; ++i) {
      std::optional<unsigned char> b = readByte(in, deadline);
      if (!b) return std::nullopt;
      bytes.push_back(static_cast<char>(*b));
    }
  }
  String decoded = platform::decodeLocale(bytes);
  return decoded.empty() ? Char(0xFFFD) : decoded[0];
}

}  // namespace

String getReport(const Handle& in, std::u32string_view start, const std::vector<String>& terminators) {
  if (terminators.empty()) platform::error("getReport requires a list of terminating sequences.");
  // Empty terminators are dropped because the scan looks at each one's first character; if none
  // remain, it can end only by time-out or end of input.
  std::vector<const String*> lookup;
  for (const String& t : terminators)
    if (!t.empty()) lookup.push_back(&t);
  const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(reportTimeoutMicroseconds);
  String got;
  for (Char expected : start) {
    std::optional<Char> c = readChar(in, deadline);
    if (!c) return String();
    got.push_back(*c);
    if (*c != expected) return got;
  }
  while (true) {
    std::optional<Char> c = readChar(in, deadline);
    if (!c) return String();
    got.push_back(*c);
    const String* match = nullptr;
    for (const String* t : lookup)
      if ((*t)[0] == *c) {
        match = t;
        break;
      }
    if (!match) continue;
    bool complete = true;
    for (std::size_t i = 1; i < match->size(); ++i) {
      std::optional<Char> d = readChar(in, deadline);
      if (!d) return String();
      got.push_back(*d);
      // With ESC q inside the text, ESC selects the terminator ESC \, q breaks it, both stay in
      // got and the scan goes on with the character after q.
      if (*d != (*match)[i]) {
        complete = false;
        break;
      }
    }
    if (complete) return got;
  }
}

String getReportedCursorPosition(const Handle& in) { return getReport(in, U"\x1b[", {U"R"}); }

String getReportedLayerColor(const Handle& in, ConsoleLayer layer) {
  switch (layer) {
    case ConsoleLayer::Underlining: platform::error("getReportedLayerColor does not support underlining.");
    case ConsoleLayer::Foreground: return getReport(in, U"\x1b]10;rgb:", {U"\x07", U"\x1b\\"});
    case ConsoleLayer::Background: return getReport(in, U"\x1b]11;rgb:", {U"\x07", U"\x1b\\"});
  }
  return String();
}

}  // namespace detail

bool hSupportsANSI(const Handle& h) {
  bool writable = platform::hIsWritable(h);
  bool terminal = platform::hIsTerminalDevice(h);
  return writable && terminal && detail::notDumb();
}

bool hNowSupportsANSI(const Handle& h) { return hSupportsANSI(h); }

bool hSupportsANSIColor(const Handle& h) {
  bool writable = platform::hIsWritable(h);
  bool terminal = platform::hIsTerminalDevice(h);
  if (writable && terminal && detail::notDumb()) return true;
  // A pipe inside Emacs gets colours only through this line: TERM=dumb gives true, while
  // TERM=xterm gives false because notDumb() holds.
  return detail::insideEmacs() && !detail::notDumb();
}

String getReportedCursorPosition() { return detail::getReportedCursorPosition(platform::stdin_()); }
String getReportedLayerColor(ConsoleLayer layer) { return detail::getReportedLayerColor(platform::stdin_(), layer); }

}  // namespace escapist
