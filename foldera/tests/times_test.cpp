// File times: nanosecond round trips, one time changed without the other, links followed,
// the empty path, the leap second and the error fields.
#include <sys/stat.h>

#include <foldera/System/Directory/OsPath/Times.hpp>

#include "fs_fixture.hpp"

namespace foldera::test {
namespace {

using platform::IOErrorType;

struct timespec statTime(const std::string& p, bool access) {
  struct ::stat st;
  // ASSERT macros return without a value, so a function with a result has to use EXPECT.
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return access ? st.st_atim : st.st_mtim;
}

void setRaw(const std::string& p, struct timespec a, struct timespec m) {
  // utimensat fixes the order: access time first, modification time second.
  struct timespec ts[2] = {a, m};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), ts, 0), 0);
}

// The UTC time of whole seconds and nanoseconds since the epoch.
horolo::UTCTime utc(std::int64_t seconds, std::int64_t nanoseconds = 0) {
  // The product is formed in Integer because it outgrows 64 bits: 1,000,000,000 s is 10^21 ps,
  // while the largest signed 64-bit value is about 9.2 * 10^18.
  platform::Integer pico = platform::Integer(seconds) * platform::Integer(1'000'000'000'000) +
                           platform::Integer(nanoseconds) * platform::Integer(1000);
  return horolo::posixSecondsToUTCTime(horolo::POSIXTime::fromPicoseconds(pico));
}

class Times : public TempDir {};

TEST_F(Times, ReadAndWriteBackKeepTheNanoseconds) {
  writeFile(at("f"), "x");
  writeFile(at("g"), "y");
  // The digits go down to single nanoseconds, so a step through microseconds would lose the 789
  // and the lone 1.
  setRaw(at("f"), {100, 1}, {1'000'000'000, 123'456'789});
  horolo::UTCTime m = getModificationTime(path("f"));
  EXPECT_EQ(m, utc(1'000'000'000, 123'456'789));
  setModificationTime(path("g"), m);
  struct timespec got = statTime(at("g"), false);
  EXPECT_EQ(got.tv_sec, 1'000'000'000);
  EXPECT_EQ(got.tv_nsec, 123'456'789);
  EXPECT_EQ(getAccessTime(path("f")), utc(100, 1));
}

TEST_F(Times, SettingOneTimeLeavesTheOther) {
  writeFile(at("f"), "x");
  // The nonzero nanoseconds show that the untouched time is kept exactly and not read back and
  // rounded.
  setRaw(at("f"), {500, 5}, {600, 6});
  setModificationTime(path("f"), utc(700));
  EXPECT_EQ(statTime(at("f"), true).tv_sec, 500);
  EXPECT_EQ(statTime(at("f"), true).tv_nsec, 5);
  EXPECT_EQ(statTime(at("f"), false).tv_sec, 700);
  setAccessTime(path("f"), utc(800));
  EXPECT_EQ(statTime(at("f"), true).tv_sec, 800);
  EXPECT_EQ(statTime(at("f"), false).tv_sec, 700);
}

TEST_F(Times, LinksAreFollowedAndTheEmptyPathIsTheCurrentDirectory) {
  writeFile(at("f"), "x");
  ASSERT_EQ(::symlink("f", at("l").c_str()), 0);
  setAccessTime(path("l"), utc(42));
  EXPECT_EQ(statTime(at("f"), true).tv_sec, 42);
  struct ::stat ls;
  ASSERT_EQ(::lstat(at("l").c_str(), &ls), 0);
  // lstat reads the link itself, whose own access time must not have taken the new value.
  EXPECT_NE(ls.st_atim.tv_sec, 42);

  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  // The empty path means the current directory both when setting and when reading; the last check
  // confirms it through the full path of root_.
  setModificationTime(P(""), utc(77));
  EXPECT_EQ(getModificationTime(P("")), utc(77));
  ASSERT_EQ(::chdir(cwd), 0);
  std::free(cwd);
  EXPECT_EQ(statTime(root_, false).tv_sec, 77);
}

TEST_F(Times, ALeapSecondIsSetAsTheNextMidnight) {
  writeFile(at("f"), "x");
  horolo::UTCTime t = utc(86400LL * 1000);  // midnight of day 1000 after the epoch
  // 86,400.5 seconds into day 1000 lies inside a leap second, which a file time cannot express. It
  // is stored as the start of day 1001, second 86400 * 1001, with the half second dropped.
  horolo::UTCTime leap{t.utctDay, horolo::DiffTime::fromPicoseconds(platform::Integer(86'400'500'000'000'000))};
  setModificationTime(path("f"), leap);
  EXPECT_EQ(statTime(at("f"), false).tv_sec, 86400LL * 1001);
  EXPECT_EQ(statTime(at("f"), false).tv_nsec, 0);
}

TEST_F(Times, ErrorFields) {
  std::string missing = at("missing");
  // The location ends in setFileTimes and not in the name of a system call, unlike the stat errors
  // of the getters.
  expectError(catchIOError([&] { setModificationTime(P(missing), utc(0)); }),
              {IOErrorType::NoSuchThing, U"setModificationTime:setFileTimes", ENOENT, missing});
  expectError(catchIOError([&] { setAccessTime(P(missing), utc(0)); }),
              {IOErrorType::NoSuchThing, U"setAccessTime:setFileTimes", ENOENT, missing});
  expectError(catchIOError([&] { getAccessTime(P(missing)); }),
              {IOErrorType::NoSuchThing, U"getAccessTime:stat", ENOENT, missing});
  writeFile(at("f"), "");
  expectError(catchIOError([&] { getModificationTime(path("f/x")); }),
              {IOErrorType::InappropriateType, U"getModificationTime:stat", ENOTDIR, at("f/x")});
  asUnprivilegedUser(root_, [&] {
    // Another user's file: only its owner may set arbitrary times.
    expectError(catchIOError([&] { setModificationTime(P("/"), utc(0)); }),
                {IOErrorType::PermissionDenied, U"setModificationTime:setFileTimes", EPERM, "/"});
  });
  // With neither time given there is nothing to change, so even a missing path raises no error.
  EXPECT_NO_THROW(Internal::setFileTimes(P(missing), {std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace foldera::test
