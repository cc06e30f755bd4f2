// The POSIX back end: classification, listing, the current directory, realpath, the
// environment, single calls and the time and mode helpers.
#include <sys/socket.h>
#include <sys/un.h>

#include <foldera/System/Directory/Internal/C_utimensat.hpp>
#include <foldera/System/Directory/Internal/Posix.hpp>

#include "fs_fixture.hpp"

namespace foldera::test {
namespace {

using namespace foldera::Internal;
using platform::IOErrorType;

class Backend : public TempDir {};

TEST_F(Backend, ClassifiesByTheFileTypeBits) {
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sock = at("sock");
  // sun_path is a short fixed array, so under a long temporary root the socket check is skipped.
  // The strict comparison leaves room for the terminating NUL that the copy includes.
  if (sock.size() < sizeof addr.sun_path) {
    std::memcpy(addr.sun_path, sock.c_str(), sock.size() + 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // bind creates the socket's directory entry, and that entry is what gets classified.
    EXPECT_EQ(fileTypeFromMetadata(getSymbolicLinkMetadata(P(sock))), File);
  }
  ::close(s);
  ASSERT_EQ(::mkdir(at("d").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("d", at("l").c_str()), 0);
  // Whatever is neither a directory nor a link counts as File: here a FIFO and a device, above a
  // socket.
  EXPECT_EQ(fileTypeFromMetadata(getSymbolicLinkMetadata(path("fifo"))), File);
  EXPECT_EQ(fileTypeFromMetadata(getFileMetadata(P("/dev/null"))), File);
  // The same path gives two answers: the first call examines the link itself, the second follows
  // it to d.
  EXPECT_EQ(fileTypeFromMetadata(getSymbolicLinkMetadata(path("l"))), SymbolicLink);
  EXPECT_EQ(fileTypeFromMetadata(getFileMetadata(path("l"))), Directory);
  writeFile(at("f"), "12345");
  EXPECT_EQ(fileSizeFromMetadata(getFileMetadata(path("f"))), platform::Integer(5));
}

TEST_F(Backend, ListingAnEmptyDirectoryGivesDotAndDotDot) {
  std::vector<OsPath> names = getDirectoryContentsInternal(P(root_));
  // The system lists entries in no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<OsPath>{P("."), P("..")}));
  IOError e = catchIOError([&] { getDirectoryContentsInternal(path("missing")); });
  expectError(e, {IOErrorType::NoSuchThing, U"opendir", ENOENT, at("missing")});
}

TEST_F(Backend, SingleCallErrorsCarryTheCallAndPath) {
  ASSERT_EQ(::mkdir(at("d").c_str(), 0700), 0);
  writeFile(at("f"), "");
  // The flag chooses the call: false means unlink, true means rmdir. Each refuses the other's kind
  // of entry, and EISDIR from unlink on a directory is the Linux answer.
  expectError(catchIOError([&] { removePathInternal(false, path("d")); }),
              {IOErrorType::InappropriateType, U"unlink", EISDIR, at("d")});
  expectError(catchIOError([&] { removePathInternal(true, path("f")); }),
              {IOErrorType::InappropriateType, U"rmdir", ENOTDIR, at("f")});
  expectError(catchIOError([&] { getFileMetadata(path("f/x")); }),
              {IOErrorType::InappropriateType, U"stat", ENOTDIR, at("f/x")});
  expectError(catchIOError([&] { createDirectoryInternal(path("d")); }),
              {IOErrorType::AlreadyExists, U"mkdir", EEXIST, at("d")});
}

TEST_F(Backend, LinksAreCreatedAndReadByteForByte) {
  std::string longTarget(1000, 'x');
  // The target is 1005 bytes long and holds 0xff, which is never valid UTF-8, so a short fixed
  // buffer or a text conversion on the way would show up. It need not exist, since a link stores
  // its target unchecked.
  longTarget += "\xff/end";
  createSymbolicLink(true, P(longTarget), path("l"));
  EXPECT_EQ(B(readSymbolicLink(path("l"))), longTarget);
  writeFile(at("f"), "data");
  createHardLink(path("f"), path("h"));
  EXPECT_EQ(readFile(at("h")), "data");
  // The error names the new link, which already exists, and not the file being linked.
  expectError(catchIOError([&] { createHardLink(path("f"), path("h")); }),
              {IOErrorType::AlreadyExists, U"link", EEXIST, at("h")});
  expectError(catchIOError([&] { readSymbolicLink(path("f")); }),
              {IOErrorType::InvalidArgument, U"readlink", EINVAL, at("f")});
}

TEST_F(Backend, CreateDirectoryUsesMode777LessTheUmask) {
  // The umask belongs to the whole process, so the old one is put back straight after the call.
  // With 022 the mode is 0777 less 0022, that is 0755.
  mode_t old = ::umask(022);
  createDirectoryInternal(path("d"));
  ::umask(old);
  EXPECT_EQ(modeOf(at("d")), 0755u);
}

TEST_F(Backend, PrependCurrentDirectory) {
  EXPECT_EQ(B(prependCurrentDirectory(P("/x"))), "/x");
  std::string cwd = B(getCurrentDirectoryInternal());
  // An empty path gives the bare current directory, with no slash added at the end.
  EXPECT_EQ(B(prependCurrentDirectory(P(""))), cwd);
  // In the root the directory already ends in a slash, so joining must give /a and not //a.
  ASSERT_EQ(::chdir("/"), 0);
  EXPECT_EQ(B(prependCurrentDirectory(P("a"))), "/a");
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

TEST_F(Backend, RealPathOfAMissingPathHasNoLocationOrFileName) {
  // Unlike the other calls tested here, realPath leaves the location empty and the file name
  // absent; only the type and errno tell what happened.
  expectError(catchIOError([&] { realPath(path("missing")); }), {IOErrorType::NoSuchThing, U"", ENOENT, std::nullopt});
  ASSERT_EQ(::symlink(root_.c_str(), at("l").c_str()), 0);
  // The temporary root may itself lie behind a link, so the expected value is its resolved form
  // and not root_.
  char* real = ::realpath(root_.c_str(), nullptr);
  EXPECT_EQ(B(realPath(path("l"))), real);
  std::free(real);
}

TEST(BackendEnv, GetAndLookup) {
  ::unsetenv("FOLDERA_TEST_UNSET");
  IOError e = catchIOError([] { getEnvOs(P("FOLDERA_TEST_UNSET")); });
  // No system call failed, so there is no errno and no file name; the whole message sits in the
  // location.
  expectError(e, {IOErrorType::NoSuchThing, U"env var \"FOLDERA_TEST_UNSET\" not found", std::nullopt,
                  std::nullopt, U""});
  EXPECT_FALSE(lookupEnvOs(P("FOLDERA_TEST_UNSET")).has_value());
  ::setenv("FOLDERA_TEST_EMPTY", "", 1);
  // A variable set to the empty string is present, which keeps it apart from an unset one.
  EXPECT_EQ(lookupEnvOs(P("FOLDERA_TEST_EMPTY")), std::optional<OsString>(P("")));
  EXPECT_EQ(getEnvOs(P("FOLDERA_TEST_EMPTY")), P(""));
  ::unsetenv("FOLDERA_TEST_EMPTY");
}

TEST(TimeSpec, ConversionDropsSubNanosecondsTowardsThePast) {
  struct Row {
    std::int64_t picoseconds;
    CTimeSpec expected;
  };
  // Rounding goes down and not towards zero, so the nanoseconds stay within 0 to 999,999,999. For
  // example -0.25 s becomes -1 s plus 750,000,000 ns, and a single picosecond before the epoch
  // becomes -1 s plus 999,999,999 ns.
  for (Row r : std::initializer_list<Row>{{1'500'000'000'000, {1, 500'000'000}},
                                          {-250'000'000'000, {-1, 750'000'000}},
                                          {-1, {-1, 999'999'999}},
                                          {1'000'000'000'999, {1, 0}},
                                          {0, {0, 0}}}) {
    CTimeSpec got = toCTimeSpec(horolo::POSIXTime::fromPicoseconds(platform::Integer(r.picoseconds)));
    EXPECT_EQ(got, r.expected) << r.picoseconds;
  }
  // These values must equal UTIME_OMIT and AT_FDCWD as Linux defines them.
  EXPECT_EQ(utimeOmit.nanoseconds, 1073741822);
  EXPECT_EQ(c_AT_FDCWD, -100);
  EXPECT_EQ(platform::sizeOf<CTimeSpec>(), 16);
  EXPECT_EQ(platform::alignment<CTimeSpec>(), 8);
  CTimeSpec arr[2];
  // The offset counts bytes and not elements: 16 is one whole CTimeSpec, so the write lands in
  // arr[1].
  platform::Storable<CTimeSpec>::pokeByteOff(arr, 16, CTimeSpec{3, 4});
  EXPECT_EQ(arr[1], (CTimeSpec{3, 4}));
}

TEST(Modes, WriteModeHelpers) {
  EXPECT_FALSE(hasWriteMode(0444));
  // The group's write bit alone is enough; the owner's is not required.
  EXPECT_TRUE(hasWriteMode(0020));
  // The setter changes the write bits of owner, group and others together: 0777 becomes 0555, and
  // 0444 becomes 0666.
  EXPECT_EQ(setWriteMode(false, 0777), 0555u);
  EXPECT_EQ(setWriteMode(true, 0444), 0666u);
}

}  // namespace
}  // namespace foldera::test
