// Handles over descriptors opened non-blocking wait for data and for room instead of
// failing with EAGAIN.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <platform/System/IO/Handle.hpp>

using namespace platform;

namespace {

TEST(NonBlockingHandle, ReadsWaitForTheWriterAndWritesWaitForRoom) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
  Handle in = Handle::fromFd(fds[0], IOMode::ReadMode, U"in");
  Handle out = Handle::fromFd(fds[1], IOMode::WriteMode, U"out");
  hSetBuffering(out, NoBuffering);
  // More than a pipe holds, so the writer meets a full pipe and the reader an empty one.
  std::string payload(1 << 20, 'z');
  std::thread writer([&] {
    hPutBuf(out, payload.data(), static_cast<Int>(payload.size()));
    hClose(out);
  });
  std::string got(payload.size() + 1, '\0');
  Int n = hGetBuf(in, got.data(), static_cast<Int>(got.size()));
  writer.join();
  hClose(in);
  EXPECT_EQ(n, static_cast<Int>(payload.size()));
  got.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(got, payload);
}

}  // namespace
