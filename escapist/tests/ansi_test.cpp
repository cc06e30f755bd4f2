/*
 * Checks the console operations against pipes and pseudo-terminals instead of a real screen. Pipes
 * feed the report readers fixed bytes and catch what the writers emit; a Pty supplies a handle
 * that counts as a terminal, with a Responder thread playing the terminal at its master end. The
 * request tests need the order Pty, Responder, query, join, since the answer is sent only after
 * the request has been seen. Tests that need a pseudo-terminal skip themselves when none can be
 * opened.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <escapist/System/Console/ANSI.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/System/IO/Error.hpp>

using namespace escapist;
using platform::IOMode;

namespace {

std::string bytes(const String& s) { return platform::toUtf8(s); }

// A pipe: a readable handle and a raw descriptor to write to (or the other way round).
struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    readFd = fds[0];
    writeFd = fds[1];
  }
  ~Pipe() {
    if (readFd >= 0) ::close(readFd);
    if (writeFd >= 0) ::close(writeFd);
  }
  // Passes the descriptor to the Handle and forgets it, so that ~Pipe does not close it a second
  // time. Call it once: afterwards readFd is -1, and drain would have nothing to read.
  Handle reader() {
    Handle h = Handle::fromFd(readFd, IOMode::ReadMode, U"<pipe read>");
    readFd = -1;
    return h;
  }
  Handle writer() {
    Handle h = Handle::fromFd(writeFd, IOMode::WriteMode, U"<pipe write>");
    writeFd = -1;
    return h;
  }
  void send(const std::string& s) const { ASSERT_EQ(::write(writeFd, s.data(), s.size()), (ssize_t)s.size()); }
  // Non-blocking mode lets the loop end once the pipe is empty; with the write end still open, a
  // blocking read would wait there forever.
  std::string drain() const {
    ::fcntl(readFd, F_SETFL, O_NONBLOCK);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(readFd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }
  int readFd, writeFd;
};

// ---- writing ----

TEST(Write, OperationsWriteTheirCodeWithoutFlushing) {
  Pipe p;
  Handle w = p.writer();
  hCursorUp(w, 0);
  hCursorDownLine(w, 0);
  hSetCursorPosition(w, 2, 3);
  hSetSGR(w, {sgr::Reset{}});
  hSetTitle(w, U"x\x07y");
  hHyperlinkWithId(w, U"i", U"u", U"t");
  hClearLine(w);
  EXPECT_EQ(p.drain(), "");  // still in the handle's buffer
  platform::hFlush(w);
  // Moving up by 0 adds nothing, moving down 0 lines becomes column 1, row 2 and column 3 become
  // 3;4, and the title loses its BEL.
  EXPECT_EQ(p.drain(), "\x1b[1G\x1b[3;4H\x1b[0m\x1b]0;xy\x1b\\\x1b]8;id=i;u\x1b\\t\x1b]8;;\x1b\\\x1b[2K");
}

// ---- support tests ----

TEST(Support, DumbIsExactlyDumb) {
  EXPECT_TRUE(detail::notDumb(std::nullopt));
  EXPECT_TRUE(detail::notDumb(std::string()));
  EXPECT_FALSE(detail::notDumb(std::string("dumb")));
  EXPECT_TRUE(detail::notDumb(std::string("Dumb")));
  EXPECT_TRUE(detail::notDumb(std::string("dumb ")));
}

// A pseudo-terminal pair: the master stays a raw descriptor that this struct closes, the slave
// becomes a Handle. slave is empty unless ok is true, so check ok before dereferencing it.
struct Pty {
  Pty() {
    int m = -1, s = -1;
    ok = ::openpty(&m, &s, nullptr, nullptr, nullptr) == 0;
    master = m;
    if (ok) slave = Handle::fromFd(s, IOMode::ReadWriteMode, U"<pty>");
  }
  ~Pty() {
    if (master >= 0) ::close(master);
  }
  bool ok;
  int master = -1;
  std::optional<Handle> slave;
};

TEST(Support, TerminalsRegularFilesAndTheEnvironment) {
  // The library keeps its first reading of TERM and INSIDE_EMACS, so the expected results are
  // worked out from the real environment instead of setting it.
  const char* term = std::getenv("TERM");
  bool dumb = term && std::string(term) == "dumb";
  bool emacs = std::getenv("INSIDE_EMACS") != nullptr;
  Pipe p;
  Handle w = p.writer();
  EXPECT_FALSE(hSupportsANSI(w));
  EXPECT_EQ(hSupportsANSIColor(w), emacs && dumb);
  Pty t;
  if (!t.ok) GTEST_SKIP() << "no pseudo-terminal";
  EXPECT_EQ(hSupportsANSI(*t.slave), !dumb);
  EXPECT_EQ(hNowSupportsANSI(*t.slave), !dumb);
  EXPECT_EQ(hSupportsANSIWithoutEmulation(*t.slave), std::optional<bool>(!dumb));
  EXPECT_EQ(hSupportsANSIColor(*t.slave), !dumb || emacs);
  Handle r = p.reader();
  EXPECT_FALSE(hSupportsANSI(r));  // not writable
}

// ---- report readers ----

TEST(Reports, ReadersCollectTheWholeReport) {
  // In the second case reading stops at R and "rest" stays in the pipe; in the last two the first
  // character that breaks the start string ESC [ ends the read.
  struct Case {
    std::string input;
    std::string cursor;  // what the cursor reader returns
  } cases[] = {
      {"\x1b[12;40R", "\x1b[12;40R"},
      {"\x1b[12;40Rrest", "\x1b[12;40R"},
      {"x\x1b[1;1R", "x"},
      {"\x1bx", "\x1bx"},
  };
  for (const Case& c : cases) {
    Pipe p;
    p.send(c.input);
    EXPECT_EQ(bytes(detail::getReportedCursorPosition(p.reader())), c.cursor);
  }
  for (std::string end : {std::string("\x07"), std::string("\x1b\\")}) {
    Pipe p;
    p.send("\x1b]10;rgb:ff/80/00\x1bq" + end);
    EXPECT_EQ(bytes(detail::getReportedLayerColor(p.reader(), ConsoleLayer::Foreground)),
              "\x1b]10;rgb:ff/80/00\x1bq" + end);
  }
}

TEST(Reports, ReadersGiveUpAfterHalfASecond) {
  Pipe p;
  p.send("\x1b[12;4");  // an unfinished reply, the writer kept open
  Handle r = p.reader();
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(detail::getReportedCursorPosition(r), U"");
  // The first call has used up the unfinished bytes, and a lone empty terminator can never match,
  // so this read runs to its own deadline. Both together take about one second, well under the
  // limit of five.
  EXPECT_EQ(detail::getReport(r, U"", {U""}), U"");  // no usable terminator
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST(Reports, MisuseIsAProgramError) {
  Pipe p;
  Handle r = p.reader();
  try {
    detail::getReport(r, U"", {});
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"getReport requires a list of terminating sequences.");
  }
  try {
    detail::getReportedLayerColor(r, ConsoleLayer::Underlining);
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message(), U"getReportedLayerColor does not support underlining.");
  }
}

TEST(Reports, EndOfInputIsAnError) {
  Pipe p;
  p.send("\x1b[1");
  ::close(p.writeFd);
  // Closing the write end turns the missing rest into end of input instead of a wait; -1 stops
  // ~Pipe closing it again.
  p.writeFd = -1;
  EXPECT_THROW(detail::getReportedCursorPosition(p.reader()), platform::IOError);
}

// ---- parsers ----

TEST(Parsers, CursorPosition) {
  auto one = cursorPosition(U"\x1b[5;10Rtail");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].first, (std::pair<Int, Int>(5, 10)));
  EXPECT_EQ(one[0].second, U"tail");
  // Refused in turn: a missing column, a missing row, a space, a minus sign, no ESC, no final R,
  // and a row of twenty digits, too large for 64 bits.
  for (std::u32string bad : {U"\x1b[5;R", U"\x1b[;5R", U"\x1b[ 5;5R", U"\x1b[-5;5R", U"[5;5R", U"\x1b[5;5",
                             U"\x1b[99999999999999999999;1R"})
    EXPECT_TRUE(cursorPosition(bad).empty()) << bytes(bad);
}

TEST(Parsers, LayerColor) {
  // Digits are the high end of a 16-bit channel: f gives 0xF000, ff 0xFF00 and fff 0xFFF0.
  // Channels of unequal width, five digits, another layer's number or a wrong ending give no
  // reading.
  struct Case {
    ConsoleLayer layer;
    std::u32string reply;
    std::optional<RGB<std::uint16_t>> want;
  } cases[] = {
      {ConsoleLayer::Foreground, U"\x1b]10;rgb:ffff/8000/0000\x1b\\", RGB<std::uint16_t>{0xFFFF, 0x8000, 0}},
      {ConsoleLayer::Foreground, U"\x1b]10;rgb:ffff/8000/0000\x07", RGB<std::uint16_t>{0xFFFF, 0x8000, 0}},
      {ConsoleLayer::Background, U"\x1b]11;rgb:ff/80/00\x07", RGB<std::uint16_t>{0xFF00, 0x8000, 0}},
      {ConsoleLayer::Background, U"\x1b]11;rgb:f/8/A\x07", RGB<std::uint16_t>{0xF000, 0x8000, 0xA000}},
      {ConsoleLayer::Background, U"\x1b]11;rgb:fff/abc/123\x07", RGB<std::uint16_t>{0xFFF0, 0xABC0, 0x1230}},
      {ConsoleLayer::Foreground, U"\x1b]10;rgb:fff/ff/f\x1b\\", std::nullopt},
      {ConsoleLayer::Foreground, U"\x1b]10;rgb:ff/ff/f\x1b\\", std::nullopt},
      {ConsoleLayer::Foreground, U"\x1b]10;rgb:fffff/fffff/fffff\x07", std::nullopt},
      {ConsoleLayer::Foreground, U"\x1b]11;rgb:ff/ff/ff\x07", std::nullopt},
      {ConsoleLayer::Foreground, U"\x1b]10;rgb:ff/ff/ff\x1bq", std::nullopt},
      {ConsoleLayer::Underlining, U"\x1b];rgb:1/2/3\x07", RGB<std::uint16_t>{0x1000, 0x2000, 0x3000}},
  };
  for (const Case& c : cases) {
    auto got = layerColor(c.layer, c.reply);
    if (!c.want) {
      EXPECT_TRUE(got.empty()) << bytes(c.reply);
    } else {
      ASSERT_EQ(got.size(), 1u) << bytes(c.reply);
      EXPECT_EQ(got[0].first, *c.want) << bytes(c.reply);
    }
  }
}

// ---- report requests over a pseudo-terminal ----

// Answers on the terminal's far side: waits for the request to arrive, then sends the
// reply (nothing when the reply is empty). Gives up after a few seconds.
class Responder {
 public:
  // received is declared before thread_, so it exists when the thread starts in this initialiser.
  // The thread writes it without a lock; read it only after join().
  Responder(int master, std::string request, std::string reply)
      : thread_([master, request = std::move(request), reply = std::move(reply), this] {
          std::string seen;
          auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          while (std::chrono::steady_clock::now() < until && seen.find(request) == std::string::npos) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
              char buf[256];
              ssize_t n = ::read(master, buf, sizeof buf);
              if (n > 0) seen.append(buf, static_cast<std::size_t>(n));
            }
          }
          received = seen;
          if (!reply.empty() && seen.find(request) != std::string::npos)
            (void)!::write(master, reply.data(), reply.size());
        }) {}
  ~Responder() { join(); }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  std::string received;

 private:
  std::thread thread_;
};

// Snapshot of the handle's modes, taken before and after a request to check that the request puts
// them back.
struct Settings {
  platform::BufferMode buffering;
  bool echo;
  explicit Settings(const Handle& h) : buffering(platform::hGetBuffering(h)), echo(platform::hGetEcho(h)) {}
  bool operator==(const Settings&) const = default;
};

TEST(Requests, CursorPositionIsZeroBasedAndTypedAheadInputIsDropped) {
  Pty t;
  if (!t.ok) GTEST_SKIP() << "no pseudo-terminal";
  const Handle& tty = *t.slave;
  Settings before(tty);
  // Typed ahead: a complete but stale report, which must not be taken as the answer.
  ASSERT_EQ(::write(t.master, "\x1b[9;9R", 6), 6);
  Responder r(t.master, "\x1b[6n", "\x1b[5;10R");
  // The stale 9;9 would give {8, 8}; the answer 5;10 gives {4, 9}, so the value shows which report
  // was read.
  auto pos = detail::hGetCursorPosition(tty, tty);
  r.join();
  EXPECT_EQ(pos, (std::optional<std::pair<Int, Int>>({4, 9})));
  EXPECT_TRUE(Settings(tty) == before);
}

TEST(Requests, TerminalSizeMovesFarAndRestoresTheCursor) {
  Pty t;
  if (!t.ok) GTEST_SKIP() << "no pseudo-terminal";
  const Handle& tty = *t.slave;
  Responder r(t.master, "\x1b[6n", "\x1b[24;80R");
  auto size = detail::hGetTerminalSize(tty, tty);
  r.join();
  EXPECT_EQ(size, (std::optional<std::pair<Int, Int>>({24, 80})));
  // The restore sequence follows once the reply is read.
  pollfd p{t.master, POLLIN, 0};
  std::string after;
  while (::poll(&p, 1, 200) > 0) {
    char buf[64];
    ssize_t n = ::read(t.master, buf, sizeof buf);
    if (n <= 0) break;
    after.append(buf, static_cast<std::size_t>(n));
  }
  // Save cursor takes 2 bytes and the move to 10000;10000 takes 14. A terminal stops the cursor at
  // its last cell, so the reported 24;80 is the size itself.
  EXPECT_EQ(r.received.substr(0, 2 + 14), "\x1b" "7\x1b[10000;10000H");
  EXPECT_NE((r.received + after).find("\x1b" "8"), std::string::npos);
}

TEST(Requests, SilentTerminalGivesNothing) {
  Pty t;
  if (!t.ok) GTEST_SKIP() << "no pseudo-terminal";
  const Handle& tty = *t.slave;
  Settings before(tty);
  Responder r(t.master, "\x1b[6n", "");
  EXPECT_EQ(detail::hGetTerminalSize(tty, tty), std::nullopt);
  r.join();
  EXPECT_TRUE(Settings(tty) == before);
}

TEST(Requests, LayerColours) {
  Pty t;
  if (!t.ok) GTEST_SKIP() << "no pseudo-terminal";
  const Handle& tty = *t.slave;
  {
    // The end of the block destroys the Responder, which joins its thread, before the next one
    // reads from the same master.
    Responder r(t.master, "\x1b]11;?\x1b\\", "\x1b]11;rgb:ff/80/00\x07");
    EXPECT_EQ(detail::hGetLayerColor(tty, tty, ConsoleLayer::Background),
              (std::optional<RGB<std::uint16_t>>(RGB<std::uint16_t>{0xFF00, 0x8000, 0})));
  }
  {
    Responder r(t.master, "\x1b]10;?\x1b\\", "\x1b]10;rgb:fff/ff/f\x1b\\");
    EXPECT_EQ(detail::hGetLayerColor(tty, tty, ConsoleLayer::Foreground), std::nullopt);
  }
  Settings before(tty);
  EXPECT_THROW(detail::hGetLayerColor(tty, tty, ConsoleLayer::Underlining), platform::ErrorCall);
  EXPECT_TRUE(Settings(tty) == before);
}

}  // namespace
