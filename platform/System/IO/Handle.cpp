/*
 * Turns reads and writes on descriptors into locked, buffered operations. An operation typically
 * finds the state behind the handle, takes its mutex, checks that the handle is open in the right
 * direction, and then works through the helpers in the unnamed namespace, which take no lock and
 * count on the caller holding it. Read-ahead and pending writes are never both non-empty: a read
 * from the descriptor first sends the pending writes, and a write first gives up the read-ahead.
 * The mutex is not recursive, so an operation built on another, as hGet is on hGetBuf, must call
 * it without holding the lock.
 */
#include <platform/System/IO/Handle.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <platform/Foreign/CString.hpp>

namespace platform {

namespace detail {

struct HandleState {
  std::mutex m;
  int fd = -1;
  bool owns = true;
  IOMode mode = IOMode::ReadMode;
  // fd keeps its old number after closing, and the system may give that number to another file, so
  // this flag has to be tested before fd is used.
  bool closed = false;
  bool tty = false;
  BufferMode buffering{BufferMode::BlockBuffering, std::nullopt};
  std::vector<Word8> rbuf;  // read-ahead: bytes rpos..rlen not yet handed out
  std::size_t rpos = 0, rlen = 0;
  std::vector<Word8> wbuf;  // written bytes not yet passed to the descriptor

  ~HandleState();
};

}  // namespace detail

namespace {

using detail::HandleState;
using Lock = std::unique_lock<std::mutex>;

constexpr std::size_t kBufferSize = static_cast<std::size_t>(defaultChunkSize);

[[noreturn]] void failErrno(const Handle& h, const char* location, int err) {
  ioError(errnoToIOError(ascii(location), err, h.record(), std::nullopt));
}
[[noreturn]] void failIllegal(const Handle& h, const char* location, const char* description) {
  ioError(ioeSetErrorString(mkIOError(IOErrorType::IllegalOperation, ascii(location), h.record(), std::nullopt),
                            ascii(description)));
}

// The record is shared as const, but its state pointer leads to a mutable HandleState; this is how
// operations taking a const Handle& can change the buffers.
HandleState& stateOf(const Handle& h) { return *h.record()->state; }

bool readable(IOMode m) { return m == IOMode::ReadMode || m == IOMode::ReadWriteMode; }
bool writable(IOMode m) { return m != IOMode::ReadMode; }

void checkOpen(const Handle& h, HandleState& s, const char* location) {
  if (s.closed) failIllegal(h, location, "handle is closed");
}
void checkReadable(const Handle& h, HandleState& s, const char* location) {
  checkOpen(h, s, location);
  if (!readable(s.mode)) failIllegal(h, location, "handle is not open for reading");
}
void checkWritable(const Handle& h, HandleState& s, const char* location) {
  checkOpen(h, s, location);
  if (!writable(s.mode)) failIllegal(h, location, "handle is not open for writing");
}

// Waits until a descriptor opened non-blocking is ready for the direction (events); the
// wait itself is retried on EINTR. False with errno set when poll fails.
bool waitReady(int fd, short events) {
  while (true) {
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, -1);
    // With no time-out, a result of zero or more means an event came. That may also be an error or
    // hang-up, which the caller's repeated read or write then reports.
    if (r >= 0) return true;
    if (errno != EINTR) return false;
  }
}

// read(2), retried on EINTR, and after waiting when a non-blocking descriptor has nothing
// yet; -1 with errno set on failure.
ssize_t readRetry(int fd, void* p, std::size_t n) {
  while (true) {
    ssize_t r = ::read(fd, p, n);
    if (r >= 0) return r;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!waitReady(fd, POLLIN)) return -1;
      continue;
    }
    return r;
  }
}

// Writes all n bytes, retrying on EINTR, after partial writes and after waiting when a
// non-blocking descriptor is full; the errno of a failure.
int writeAll(int fd, const Word8* p, std::size_t n) {
  while (n > 0) {
    ssize_t r = ::write(fd, p, n);
    if (r < 0) {
      if (errno == EINTR) continue;
      // When the wait itself fails, errno is the one poll set, and that is what gets returned.
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitReady(fd, POLLOUT)) continue;
      return errno;
    }
    // A partial write moves the window on: if 4 of 10 bytes are taken, the next round offers the
    // remaining 6.
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return 0;
}

void flushWrites(const Handle& h, HandleState& s, const char* location) {
  if (s.wbuf.empty()) return;
  int err = writeAll(s.fd, s.wbuf.data(), s.wbuf.size());
  // Cleared before the error is raised, so bytes that failed are not sent again by a later flush,
  // by hClose or by the destructor.
  s.wbuf.clear();
  if (err) failErrno(h, location, err);
}

// Reads into the read-ahead buffer when it is empty; false at the end of input.
bool fill(const Handle& h, HandleState& s, const char* location) {
  if (s.rpos < s.rlen) return true;
  // Pending writes go out before the read, so on a read-write handle the read starts at the
  // position after them.
  flushWrites(h, s, location);
  if (s.rbuf.size() < kBufferSize) s.rbuf.resize(kBufferSize);
  ssize_t r = readRetry(s.fd, s.rbuf.data(), s.rbuf.size());
  if (r < 0) failErrno(h, location, errno);
  // At the end of input both indexes become 0. The end is not remembered, so the next call reads
  // again and can pick up bytes that a terminal or growing file delivers later.
  s.rpos = 0;
  s.rlen = static_cast<std::size_t>(r);
  return r > 0;
}

std::size_t takeBuffered(HandleState& s, Word8* out, std::size_t n) {
  // With rpos 3, rlen 10 and n 20 this hands out 7 bytes; the caller must cope with getting fewer
  // than it asked for.
  std::size_t k = std::min(n, s.rlen - s.rpos);
  // memcpy must not be given a null pointer even for zero bytes, and rbuf has no storage before
  // the first fill.
  if (k) std::memcpy(out, s.rbuf.data() + s.rpos, k);
  s.rpos += k;
  return k;
}

std::size_t checkedCount(const Handle& h, Int n, const char* location) {
  if (n < 0) {
    ioError(ioeSetErrorString(mkIOError(IOErrorType::InvalidArgument, ascii(location), h.record(), std::nullopt),
                              ascii("illegal buffer size ") + ascii(std::to_string(n))));
  }
  return static_cast<std::size_t>(n);
}

Handle makeStandard(int fd, IOMode mode, const char* name) {
  Handle h = Handle::fromFd(fd, mode, ascii(name));
  // Dropping the last copy still flushes the buffered bytes but leaves descriptors 0, 1 and 2 open
  // for the rest of the process.
  stateOf(h).owns = false;
  return h;
}

// Reads the current settings and changes only what is needed, so the terminal's other flags
// survive.
void setCanonical(const Handle& h, HandleState& s, bool on) {
  termios t;
  if (::tcgetattr(s.fd, &t) != 0) failErrno(h, "hSetBuffering", errno);
  if (on) {
    t.c_lflag |= ICANON;
  } else {
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    // Without line editing, a read returns as soon as one byte is there, with no timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
  }
  if (::tcsetattr(s.fd, TCSANOW, &t) != 0) failErrno(h, "hSetBuffering", errno);
}

}  // namespace

detail::HandleState::~HandleState() {
  // hClose has already flushed and released the descriptor; closing the number again could hit an
  // unrelated file.
  if (closed) return;
  if (!wbuf.empty()) writeAll(fd, wbuf.data(), wbuf.size());
  if (owns) ::close(fd);
}

Handle Handle::fromFd(int fd, IOMode mode, String name) {
  auto state = std::make_shared<HandleState>();
  state->fd = fd;
  state->mode = mode;
  state->tty = ::isatty(fd) == 1;
  // Terminals start line-buffered; everything else keeps the block buffering set in HandleState.
  if (state->tty) state->buffering = LineBuffering;
  return Handle(std::make_shared<const HandleRecord>(HandleRecord{std::move(name), std::move(state)}));
}

int Handle::fd() const {
  HandleState& s = stateOf(*this);
  Lock lock(s.m);
  return s.closed ? -1 : s.fd;
}

void Handle::showsPrec(int, String& out) const { out += showHandleRecord(*rec_); }

const Handle& stdin_() {
  static const Handle h = makeStandard(0, IOMode::ReadMode, "<stdin>");
  return h;
}
const Handle& stdout_() {
  static const Handle h = makeStandard(1, IOMode::WriteMode, "<stdout>");
  return h;
}
const Handle& stderr_() {
  static const Handle h = [] {
    Handle e = makeStandard(2, IOMode::WriteMode, "<stderr>");
    // Replaces the line buffering fromFd picks for a terminal, so error output appears at once
    // even without a newline.
    stateOf(e).buffering = NoBuffering;
    return e;
  }();
  return h;
}

Handle openBinaryFile(std::string_view path, IOMode mode) {
  // O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY keeps an opened
  // terminal from becoming the controlling one.
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case IOMode::ReadMode:
      flags |= O_RDONLY;
      break;
    case IOMode::WriteMode:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case IOMode::AppendMode:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case IOMode::ReadWriteMode:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  std::string p(path);
  String name = decodeLocale(path);
  // open would stop at the first NUL and so act on a shorter path than the one given.
  if (p.find('\0') != std::string::npos) {
    ioError(ioeSetErrorString(mkIOError(IOErrorType::InvalidArgument, U"openBinaryFile", nullptr, name),
                              U"embedded NUL in the path"));
  }
  int fd;
  do {
    fd = ::open(p.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    ioError(errnoToIOError(U"openBinaryFile", err, nullptr, name));
  }
  return Handle::fromFd(fd, mode, name);
}

Handle openBinaryFile(const String& path, IOMode mode) {
  std::optional<std::string> bytes = encodeLocale(path);
  if (!bytes) {
    ioError(ioeSetErrorString(mkIOError(IOErrorType::InvalidArgument, U"openBinaryFile", nullptr, path),
                              U"the path cannot be encoded in the locale encoding"));
  }
  return openBinaryFile(std::string_view(*bytes), mode);
}

void hClose(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  if (s.closed) return;
  int flushErr = s.wbuf.empty() ? 0 : writeAll(s.fd, s.wbuf.data(), s.wbuf.size());
  s.wbuf.clear();
  // Set before any error is raised: even a failed close leaves the handle closed, and a second
  // hClose returns quietly.
  s.closed = true;
  int closeErr = 0;
  if (s.owns && ::close(s.fd) != 0 && errno != EINTR) closeErr = errno;  // EINTR: the descriptor is gone
  s.rpos = s.rlen = 0;
  // When both steps fail, the flush error is the one reported, but the descriptor has been closed
  // by then.
  if (flushErr) failErrno(h, "hClose", flushErr);
  if (closeErr) failErrno(h, "hClose", closeErr);
}

Int hGetBuf(const Handle& h, void* buf, Int n) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkReadable(h, s, "hGetBuf");
  std::size_t want = checkedCount(h, n, "hGetBuf");
  auto* out = static_cast<Word8*>(buf);
  std::size_t got = takeBuffered(s, out, want);
  while (got < want) {
    // A large remainder is read straight into the caller's memory, a small one through the
    // read-ahead. If kBufferSize + 10 bytes are wanted and the direct read brings kBufferSize, the
    // last 10 come through fill, which may keep further bytes for later calls. The order holds
    // because the loop is only reached once the read-ahead is used up.
    if (want - got >= kBufferSize) {
      // The direct read bypasses fill, so it has to send the pending writes itself.
      flushWrites(h, s, "hGetBuf");
      ssize_t r = readRetry(s.fd, out + got, want - got);
      if (r < 0) failErrno(h, "hGetBuf", errno);
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    } else {
      if (!fill(h, s, "hGetBuf")) break;
      got += takeBuffered(s, out + got, want - got);
    }
  }
  return static_cast<Int>(got);
}

Int hGetBufSome(const Handle& h, void* buf, Int n) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkReadable(h, s, "hGetBufSome");
  std::size_t want = checkedCount(h, n, "hGetBufSome");
  if (want == 0) return 0;
  auto* out = static_cast<Word8*>(buf);
  // Bytes already at hand are returned without a system call, even when fewer than wanted, since
  // another read could block.
  if (s.rpos < s.rlen) return static_cast<Int>(takeBuffered(s, out, want));
  if (want >= kBufferSize) {
    flushWrites(h, s, "hGetBufSome");
    ssize_t r = readRetry(s.fd, out, want);
    if (r < 0) failErrno(h, "hGetBufSome", errno);
    return static_cast<Int>(r);
  }
  if (!fill(h, s, "hGetBufSome")) return 0;
  return static_cast<Int>(takeBuffered(s, out, want));
}

ByteString hGet(const Handle& h, Int n) {
  if (n <= 0) {
    // Called for its check alone: a negative n raises, while zero gives the empty string without
    // the handle's state being examined.
    checkedCount(h, n, "hGet");
    return ByteString();
  }
  Int got = 0;
  ByteString whole = ByteString::create(n, [&](Word8* p) { got = hGetBuf(h, p, n); });
  // The string is created for n bytes, so a short read at the end of input is cut to the count
  // received.
  return whole.take(got);
}

ByteString hGetSome(const Handle& h, Int n) {
  if (n <= 0) {
    checkedCount(h, n, "hGetSome");
    return ByteString();
  }
  Int got = 0;
  return ByteString::createAndTrim(n, [&](Word8* p) {
    got = hGetBufSome(h, p, n);
    return got;
  });
}

bool hIsEOF(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkReadable(h, s, "hIsEOF");
  // The byte that proves there is more stays in the read-ahead for the next read.
  return !fill(h, s, "hIsEOF");
}

bool hWaitForInput(const Handle& h, Int timeoutMs) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkReadable(h, s, "hWaitForInput");
  if (s.rpos < s.rlen) return true;
  using Clock = std::chrono::steady_clock;
  // Fixed once, so waits restarted after a signal do not lengthen the time-out.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  while (true) {
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // poll takes an int, so long waits are split: for 3000000000 ms the first poll waits
      // 2147483647 ms and a later round the remaining 852516353.
      wait = left < 0 ? 0 : (left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left));
    }
    pollfd p{s.fd, POLLIN, 0};
    int r = ::poll(&p, 1, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      failErrno(h, "hWaitForInput", errno);
    }
    if (r == 0) {
      // poll can return before the deadline, because the wait was capped or rounded down to whole
      // milliseconds; the loop then goes round again.
      if (timeoutMs >= 0 && Clock::now() >= deadline) return false;
      continue;
    }
    // poll also reports a descriptor at its end as ready, so only an actual read tells data from
    // the end of input.
    if (!fill(h, s, "hWaitForInput")) {
      ioError(mkIOError(IOErrorType::EOF_, U"hWaitForInput", h.record(), std::nullopt));
    }
    return true;
  }
}

void hPutBuf(const Handle& h, const void* buf, Int n) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkWritable(h, s, "hPutBuf");
  std::size_t len = checkedCount(h, n, "hPutBuf");
  const auto* p = static_cast<const Word8*>(buf);
  if (len == 0) return;
  // Reading ahead and writing do not mix on one file position: drop the read-ahead.
  if (s.rpos < s.rlen) {
    // The descriptor stands after all bytes read ahead, so it is moved back over the unread ones:
    // with rlen 100 and rpos 40, by 60. The write then lands where the caller has read up to.
    if (::lseek(s.fd, -static_cast<off_t>(s.rlen - s.rpos), SEEK_CUR) < 0 && errno != ESPIPE)
      failErrno(h, "hPutBuf", errno);
    s.rpos = s.rlen = 0;
  }
  std::size_t cap = kBufferSize;
  if (s.buffering.kind == BufferMode::BlockBuffering && s.buffering.size && *s.buffering.size > 0)
    cap = static_cast<std::size_t>(*s.buffering.size);
  // Data that would fill the buffer alone is written directly, after the older bytes so that the
  // order is kept.
  if (s.buffering.kind == BufferMode::NoBuffering || len >= cap) {
    flushWrites(h, s, "hPutBuf");
    if (int err = writeAll(s.fd, p, len)) failErrno(h, "hPutBuf", err);
    return;
  }
  // With a capacity of 10 and 6 bytes pending, 5 more would make 11, so the 6 are sent first and
  // the 5 wait. wbuf thus never exceeds the capacity.
  if (s.wbuf.size() + len > cap) flushWrites(h, s, "hPutBuf");
  s.wbuf.insert(s.wbuf.end(), p, p + len);
  // Searching the new bytes is enough, as a newline added earlier under this mode has already
  // caused a flush. The whole buffer goes out, including what follows the newline.
  if (s.buffering.kind == BufferMode::LineBuffering && std::memchr(p, '\n', len)) flushWrites(h, s, "hPutBuf");
}

void hPut(const Handle& h, const ByteString& bs) { hPutBuf(h, bs.data(), bs.length()); }

void hFlush(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkWritable(h, s, "hFlush");
  flushWrites(h, s, "hFlush");
}

bool hIsOpen(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  return !s.closed;
}
bool hIsClosed(const Handle& h) { return !hIsOpen(h); }
bool hIsReadable(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkOpen(h, s, "hIsReadable");
  return readable(s.mode);
}
bool hIsWritable(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkOpen(h, s, "hIsWritable");
  return writable(s.mode);
}
bool hIsTerminalDevice(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkOpen(h, s, "hIsTerminalDevice");
  return ::isatty(s.fd) == 1;
}

bool hGetEcho(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkOpen(h, s, "hGetEcho");
  if (::isatty(s.fd) != 1) return false;
  termios t;
  if (::tcgetattr(s.fd, &t) != 0) failErrno(h, "hGetEcho", errno);
  return (t.c_lflag & ECHO) != 0;
}

void hSetEcho(const Handle& h, bool on) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkOpen(h, s, "hSetEcho");
  if (::isatty(s.fd) != 1) return;
  termios t;
  if (::tcgetattr(s.fd, &t) != 0) failErrno(h, "hSetEcho", errno);
  if (on) {
    t.c_lflag |= ECHO;
  } else {
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  if (::tcsetattr(s.fd, TCSANOW, &t) != 0) failErrno(h, "hSetEcho", errno);
}

BufferMode hGetBuffering(const Handle& h) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkOpen(h, s, "hGetBuffering");
  return s.buffering;
}

void hSetBuffering(const Handle& h, BufferMode mode) {
  HandleState& s = stateOf(h);
  Lock lock(s.m);
  checkOpen(h, s, "hSetBuffering");
  // Checked first, so a refused size leaves the buffers, the terminal and the current mode
  // untouched.
  if (mode.kind == BufferMode::BlockBuffering && mode.size && *mode.size <= 0) {
    ioError(ioeSetErrorString(mkIOError(IOErrorType::InvalidArgument, U"hSetBuffering", h.record(), std::nullopt),
                              ascii("illegal buffer size ") + ascii(std::to_string(*mode.size))));
  }
  if (writable(s.mode)) flushWrites(h, s, "hSetBuffering");
  if (readable(s.mode) && ::isatty(s.fd) == 1) setCanonical(h, s, mode.kind != BufferMode::NoBuffering);
  // Recorded last: if the flush or the terminal change raises, the old mode stays in force.
  s.buffering = mode;
}

}  // namespace platform
