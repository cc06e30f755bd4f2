/*
 * Exercises file handles against real descriptors: temporary files, pipes and a pseudo-terminal.
 * The helpers own these resources and release them at the end of a test, and ioErrorOf turns an
 * expected exception into a value whose fields can be checked. Pipes show when bytes really leave
 * a handle, because the reading end sees them only after the writing end has passed them on. The
 * terminal tests compare the handle's settings with what the system reports for the same
 * descriptor.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <latch>
#include <string>
#include <thread>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <platform/System/IO/Error.hpp>
#include <platform/System/IO/Handle.hpp>

using namespace platform;

namespace {

// A temporary directory removed with its files at the end of the test.
class TempDir {
 public:
  // mkdtemp writes the final name over the X characters, so it needs a buffer it can change rather
  // than a constant string.
  TempDir() {
    std::string tmpl = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/handleXXXXXX";
    path_ = ::mkdtemp(tmpl.data());
  }
  // Tests declare the directory before their handles. Locals are destroyed in reverse order, so
  // the handles are gone before the files are removed.
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Both ends of a pipe as handles. The writer is unbuffered, so written bytes can be read at once
// without a flush; a test of buffering has to set its own mode.
struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    reader = Handle::fromFd(fds[0], IOMode::ReadMode, U"<pipe read>");
    writer = Handle::fromFd(fds[1], IOMode::WriteMode, U"<pipe write>");
    hSetBuffering(writer, NoBuffering);
  }
  // Placeholders without a descriptor. The real numbers are known only after pipe has run in the
  // constructor body, which then replaces both handles.
  Handle reader = Handle::fromFd(-1, IOMode::ReadMode, U"-");
  Handle writer = Handle::fromFd(-1, IOMode::WriteMode, U"-");
};

// Returns a copy of the I/O error that f raises. Other exceptions pass through. If nothing is
// raised, the test is marked as failed but goes on with a default error.
template <class F>
IOError ioErrorOf(F&& f) {
  try {
    f();
  } catch (const IOError& e) {
    return e;
  }
  ADD_FAILURE() << "no I/O error";
  return IOError();
}

TEST(Handles, WriteReadAndAppendARealFile) {
  TempDir dir;
  std::string path = dir.file("data.bin");
  Handle w = openBinaryFile(std::string_view(path), IOMode::WriteMode);
  EXPECT_TRUE(hIsWritable(w));
  EXPECT_FALSE(hIsReadable(w));
  // The length is given because the text contains a zero byte, where a plain C string would end.
  std::string bytes("a\0b\xFF", 4);
  hPut(w, ByteString::pack(bytes));
  hClose(w);
  hClose(w);  // closing twice does nothing
  EXPECT_TRUE(hIsClosed(w));

  Handle a = openBinaryFile(std::string_view(path), IOMode::AppendMode);
  hPut(a, ByteString::pack(std::string_view("tail")));
  a = Handle::fromFd(-1, IOMode::ReadMode, U"-");  // dropping the last copy flushes and closes

  Handle r = openBinaryFile(fromUtf8(path), IOMode::ReadMode);
  // Asking for the end must not use up input: the next read still begins with 'a'.
  EXPECT_FALSE(hIsEOF(r));
  EXPECT_EQ(hGet(r, 3).toStdString(), std::string("a\0b", 3));
  char buf[16];
  // The file holds 4 + 4 = 8 bytes and 3 have been read, so 5 are left of the 16 asked for.
  EXPECT_EQ(hGetBuf(r, buf, 16), 5);  // fewer than asked only at the end
  EXPECT_EQ(std::string(buf, 5), "\xFFtail");
  EXPECT_TRUE(hIsEOF(r));
  // At the end of the file these reads return nothing rather than raise an error.
  EXPECT_EQ(hGetBuf(r, buf, 4), 0);
  EXPECT_TRUE(hGetSome(r, 4).null());
  hClose(r);
}

TEST(Handles, LargeReadsAndWritesPassThroughUnchanged) {
  TempDir dir;
  std::string path = dir.file("big.bin");
  std::string big(200000, '\0');
  // The pattern repeats after 256 bytes, which does not divide the 1000-byte blocks, so a block
  // lost or written twice shifts the rest visibly.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
  Handle w = openBinaryFile(std::string_view(path), IOMode::WriteMode);
  for (std::size_t off = 0; off < big.size(); off += 1000) hPutBuf(w, big.data() + off, 1000);
  hClose(w);
  Handle r = openBinaryFile(std::string_view(path), IOMode::ReadMode);
  std::string back(big.size(), '\0');
  // A short read first makes the large one start inside the file, where it must also deliver any
  // bytes the handle has already read ahead.
  EXPECT_EQ(hGetBuf(r, back.data(), 10), 10);
  EXPECT_EQ(hGetBuf(r, back.data() + 10, static_cast<Int>(big.size() - 10)), static_cast<Int>(big.size() - 10));
  EXPECT_EQ(back, big);
}

TEST(Handles, OpeningAMissingFileNamesTheFileAndTheOperation) {
  IOError e = ioErrorOf([] { openBinaryFile(std::string_view("/nonexistent/dir/file"), IOMode::ReadMode); });
  EXPECT_TRUE(isDoesNotExistError(e));
  EXPECT_EQ(e.ioe_location, U"openBinaryFile");
  EXPECT_EQ(e.ioe_errno, ENOENT);
  EXPECT_EQ(e.ioe_filename, U"/nonexistent/dir/file");
}

TEST(Handles, PipeReadsBlockUntilTheCountOrTheEnd) {
  Pipe p;
  // The latch holds the writes back until this thread is about to read. The results do not depend
  // on who gets ahead, because hGetBuf waits for its full count or the end: 3 + 4 = 7 bytes
  // arrive, read as 6 and then 1.
  std::latch started(1);
  std::thread writer([&] {
    started.wait();
    hPut(p.writer, ByteString::pack(std::string_view("abc")));
    hPut(p.writer, ByteString::pack(std::string_view("defg")));
    hClose(p.writer);
  });
  started.count_down();
  char buf[8];
  EXPECT_EQ(hGetBuf(p.reader, buf, 6), 6);  // across the two writes
  EXPECT_EQ(std::string(buf, 6), "abcdef");
  EXPECT_EQ(hGetBuf(p.reader, buf, 8), 1);  // the writer has closed: the end
  EXPECT_EQ(buf[0], 'g');
  EXPECT_TRUE(hIsEOF(p.reader));
  // The thread uses p by reference, so it must end before p is destroyed.
  writer.join();
}

// Unlike hGetBuf, hGetSome does not wait for the full count: asked for 100 bytes, it returns the 2
// that are there.
TEST(Handles, GetSomeReturnsWhatIsThere) {
  Pipe p;
  hPut(p.writer, ByteString::pack(std::string_view("xy")));
  EXPECT_EQ(hGetSome(p.reader, 100).toStdString(), "xy");
  EXPECT_FALSE(hWaitForInput(p.reader, 0));  // nothing there: the time-out answers
  hPut(p.writer, ByteString::pack(std::string_view("z")));
  EXPECT_TRUE(hWaitForInput(p.reader, -1));
  EXPECT_EQ(hGetSome(p.reader, 100).toStdString(), "z");
  hClose(p.writer);
  // With the writer closed and the pipe empty, waiting raises an end-of-file error. A false result
  // would mean that input might still come.
  IOError e = ioErrorOf([&] { hWaitForInput(p.reader, 1000); });
  EXPECT_TRUE(isEOFError(e));
}

TEST(Handles, BufferedWritesWaitForFlush) {
  Pipe p;
  hSetBuffering(p.writer, BlockBuffering());
  EXPECT_EQ(hGetBuffering(p.writer), BlockBuffering());
  hPut(p.writer, ByteString::pack(std::string_view("held")));
  // The bytes are still in the writer's buffer, so the pipe is empty until the flush.
  EXPECT_FALSE(hWaitForInput(p.reader, 0));
  hFlush(p.writer);
  EXPECT_EQ(hGetSome(p.reader, 10).toStdString(), "held");
  hSetBuffering(p.writer, LineBuffering);
  // In line mode the newline sends the text out, with no call to hFlush.
  hPut(p.writer, ByteString::pack(std::string_view("line\n")));
  EXPECT_EQ(hGetSome(p.reader, 10).toStdString(), "line\n");
}

TEST(Handles, FailuresCarryTheHandleTheOperationAndTheErrorNumber) {
  {  // the handle is gone before the pipe below may reuse its descriptor number
    int fd = ::dup(1);
    ASSERT_GE(fd, 0);
    ::close(fd);  // a descriptor that is no longer open
    Handle h = Handle::fromFd(fd, IOMode::ReadWriteMode, U"<closed>");
  // Without a buffer the write below reaches the descriptor inside hPutBuf, so the error is raised
  // there and not at a later flush.
  hSetBuffering(h, NoBuffering);
  char c;
  IOError r = ioErrorOf([&] { hGetBuf(h, &c, 1); });
  EXPECT_EQ(r.ioe_errno, EBADF);
  EXPECT_EQ(r.ioe_location, U"hGetBuf");
  // The lines below look into the record, so the test stops here if there is none.
  ASSERT_TRUE(r.ioe_handle);
  EXPECT_EQ(r.ioe_handle, h.record());
  EXPECT_EQ(r.ioe_handle->name, U"<closed>");
  IOError w = ioErrorOf([&] { hPutBuf(h, "x", 1); });
  EXPECT_EQ(w.ioe_errno, EBADF);
  EXPECT_EQ(w.ioe_location, U"hPutBuf");
  EXPECT_EQ(w.show(), U"{handle: <closed>}: hPutBuf: invalid argument (Bad file descriptor)");
  }

  Pipe p;
  // The pipe itself is fine here; the handle refuses because it was opened for reading.
  IOError dir = ioErrorOf([&] { hPutBuf(p.reader, "x", 1); });
  EXPECT_TRUE(isIllegalOperation(dir));
  EXPECT_EQ(dir.ioe_description, U"handle is not open for writing");
  hClose(p.reader);
  IOError closed = ioErrorOf([&] { hGetSome(p.reader, 1); });
  EXPECT_TRUE(isIllegalOperation(closed));
  EXPECT_EQ(closed.ioe_description, U"handle is closed");
  // The location is hGetBufSome although the caller used hGetSome, so code that compares locations
  // must expect that name.
  EXPECT_EQ(closed.ioe_location, U"hGetBufSome");
}

// A pseudo-terminal pair: the tests never touch the process's own terminal.
class PseudoTerminal : public ::testing::Test {
 protected:
  // Opens both sides of the pair, with O_NOCTTY so that neither becomes the controlling terminal
  // of the process. The tests are skipped where no pair can be had. The handle takes the slave
  // side, while the master stays a plain descriptor that plays the keyboard.
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) GTEST_SKIP() << "no pseudo-terminals";
    const char* name = ::ptsname(master_);
    ASSERT_NE(name, nullptr);
    int slave = ::open(name, O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    terminal_ = Handle::fromFd(slave, IOMode::ReadWriteMode, U"<pty>");
  }
  void TearDown() override {
    // This also runs after a skipped SetUp, when master_ may still be -1.
    if (master_ >= 0) ::close(master_);
  }
  int master_ = -1;
  Handle terminal_ = Handle::fromFd(-1, IOMode::ReadMode, U"-");
};

TEST_F(PseudoTerminal, TerminalTestsEchoAndBuffering) {
  EXPECT_TRUE(hIsTerminalDevice(terminal_));
  EXPECT_EQ(hGetBuffering(terminal_), LineBuffering);
  Pipe p;
  EXPECT_FALSE(hIsTerminalDevice(p.reader));
  EXPECT_FALSE(hGetEcho(p.reader));
  hSetEcho(p.reader, true);  // nothing to do on a pipe

  hSetEcho(terminal_, false);
  EXPECT_FALSE(hGetEcho(terminal_));
  hSetEcho(terminal_, true);
  EXPECT_TRUE(hGetEcho(terminal_));

  termios t;
  // Buffering on a terminal also changes the device: NoBuffering switches off its line editing
  // (ICANON), and LineBuffering below switches it on again. Both are checked through tcgetattr.
  hSetBuffering(terminal_, NoBuffering);
  ASSERT_EQ(::tcgetattr(terminal_.fd(), &t), 0);
  EXPECT_EQ(t.c_lflag & ICANON, 0u);
  // Without line editing a single byte is readable at once.
  ASSERT_EQ(::write(master_, "k", 1), 1);
  // The byte written to the master arrives as if typed, and no newline follows it.
  EXPECT_TRUE(hWaitForInput(terminal_, -1));
  char c = 0;
  EXPECT_EQ(hGetBuf(terminal_, &c, 1), 1);
  EXPECT_EQ(c, 'k');
  hSetBuffering(terminal_, LineBuffering);
  ASSERT_EQ(::tcgetattr(terminal_.fd(), &t), 0);
  EXPECT_NE(t.c_lflag & ICANON, 0u);
  EXPECT_FALSE(hWaitForInput(terminal_, 0));
}

// These handles belong to the whole process, so the test asks about them and changes nothing.
TEST(Handles, StandardHandlesHaveTheirNames) {
  EXPECT_EQ(stdin_().name(), U"<stdin>");
  EXPECT_EQ(stdout_().name(), U"<stdout>");
  EXPECT_EQ(stderr_().name(), U"<stderr>");
  EXPECT_TRUE(hIsWritable(stdout_()));
  EXPECT_FALSE(hIsWritable(stdin_()));
  EXPECT_EQ(hGetBuffering(stderr_()), NoBuffering);
}

}  // namespace

namespace {

TEST(HandlePutStr, WritesTheLocaleBytesAndRefusesWhatTheLocaleLacks) {
  Pipe p;
  // Escape code points give back the bytes they stand for, whatever the locale.
  hPutStr(p.writer, U"ab\xDCFF;");
  // The escape 0xDCFF stands for the byte 0xDCFF - 0xDC00 = 0xFF, so four characters become four
  // bytes. The semicolon also ends the hexadecimal escape in the literal.
  char buf[8] = {};
  ASSERT_EQ(hGetBuf(p.reader, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), std::string("ab\xFF;"));
  // A lone surrogate outside the escape range is no character of any encoding.
  try {
    hPutStr(p.writer, std::u32string(1, char32_t(0xD800)));
    FAIL() << "no error";
  } catch (const IOError& e) {
    // The character is refused with an error that names hPutStr, not replaced by a substitute.
    EXPECT_EQ(e.ioe_type, IOErrorType::InvalidArgument);
    EXPECT_EQ(e.ioe_location, U"hPutStr");
  }
}

}  // namespace
