#pragma once
// Helpers of the file-system tests: a fresh temporary directory per test, paths from text,
// and the expected fields of an I/O error.
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <gtest/gtest.h>

namespace foldera::test {

inline OsPath P(std::string_view bytes) {
  return OsPath{routel::PosixString{platform::ShortByteString::pack(bytes)}};
}
inline std::string B(const OsPath& p) { return std::string(p.getOsString.getPosixString.view()); }
inline String U(std::string_view s) { return platform::fromUtf8(s); }

inline void writeFile(const std::string& path, std::string_view contents) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << contents;
}
inline std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
inline bool exists(const std::string& path) {
  struct ::stat st;
  return ::lstat(path.c_str(), &st) == 0;
}
inline mode_t modeOf(const std::string& path) {
  struct ::stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}
inline bool runningAsRoot() { return ::geteuid() == 0; }

namespace detail {
inline uid_t handedUid = 0;
inline gid_t handedGid = 0;
inline int handOne(const char* path, const struct ::stat*, int, struct FTW*) {
  return ::lchown(path, handedUid, handedGid) == 0 ? 0 : 1;
}
}  // namespace detail

// Runs body as a user without privileges, so that the permission checks a user meets are
// exercised: directly when the tests do not run as root; as root, in a forked child that
// hands `dir` and everything in it to the user "nobody" and drops to that user (groups, then
// setresgid and setresuid, so nothing can be regained). The child's failures fail the
// test; the test is skipped when no such user can use the directory.
template <class F>
void asUnprivilegedUser(const std::string& dir, F&& body) {
  if (!runningAsRoot()) {
    body();
    return;
  }
  uid_t uid = 65534;
  gid_t gid = 65534;
  if (const struct ::passwd* pw = ::getpwnam("nobody")) {
    uid = pw->pw_uid;
    gid = pw->pw_gid;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    detail::handedUid = uid;
    detail::handedGid = gid;
    if (::nftw(dir.c_str(), detail::handOne, 16, FTW_PHYS) != 0) ::_exit(77);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) ::_exit(3);
    if (::geteuid() == 0 || ::setresuid(0, 0, 0) == 0) ::_exit(3);
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) ::_exit(77);
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run ended by a signal";
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no unprivileged user can use " << dir;
  ASSERT_NE(WEXITSTATUS(status), 3) << "could not drop privileges";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its messages are above)";
}

// Removes a tree with the shell's own tool, giving every directory owner permissions first.
inline void removeTreeForCleanup(const std::string& dir) {
  std::string cmd = "chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
  (void)std::system(cmd.c_str());
}

// A fresh directory for each test, removed afterwards; `at(name)` is a path inside it.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/foldera-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override { removeTreeForCleanup(root_); }
  std::string at(std::string_view name) const { return root_ + "/" + std::string(name); }
  OsPath path(std::string_view name) const { return P(at(name)); }
  std::string root_;
};

// The six fields of an I/O error as a test expects them; an absent errno or file name in
// the expectation means "none".
struct ExpectedError {
  platform::IOErrorType type;
  std::u32string location;
  std::optional<int> errnum;
  std::optional<std::string> filename;
  std::optional<std::u32string> description = std::nullopt;  // checked when given
};

inline void expectError(const IOError& e, const ExpectedError& x) {
  EXPECT_EQ(e.ioe_handle, nullptr);
  EXPECT_EQ(e.ioe_type, x.type) << platform::toUtf8(e.displayException());
  EXPECT_EQ(platform::toUtf8(e.ioe_location), platform::toUtf8(x.location));
  EXPECT_EQ(e.ioe_errno, x.errnum) << platform::toUtf8(e.displayException());
  if (x.filename) {
    ASSERT_TRUE(e.ioe_filename.has_value());
    EXPECT_EQ(platform::toUtf8(*e.ioe_filename), *x.filename);
  } else {
    EXPECT_FALSE(e.ioe_filename.has_value());
  }
  if (x.description) {
    EXPECT_EQ(platform::toUtf8(e.ioe_description), platform::toUtf8(*x.description));
  } else if (x.errnum) {
    EXPECT_EQ(platform::toUtf8(e.ioe_description), std::string(std::strerror(*x.errnum)));
  }
}

// Runs the action and returns the I/O error it raises (failing the test when it raises none).
template <class F>
IOError catchIOError(F&& f) {
  try {
    f();
  } catch (const IOError& e) {
    return e;
  }
  ADD_FAILURE() << "no I/O error raised";
  return IOError();
}

}  // namespace foldera::test
