// The home, temporary and XDG locations with the environment set by each test.
#include <pwd.h>
#include <sys/wait.h>

#include "ops_fixture.hpp"

namespace {

using namespace opstest;
using foldera::XdgDirectory;
using foldera::XdgDirectoryList;

class LocationsTest : public ::testing::Test {
 protected:
  // Every variable these tests depend on starts out unset, so a test sees only what it sets
  // itself. A new test that reads another variable needs it added here.
  void SetUp() override {
    for (const char* v : {"HOME", "TMPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                          "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
      env.unset(v);
  }
  // Remembers a variable's value at the first change only, so repeated `set` calls in a test still
  // end with the value from before `SetUp`.
  EnvGuard env;
};

// An empty `HOME` counts as set and does not fall back to the user database. The application path
// is plain joining: an empty home gives `/.app`, and `/home/u/` gives `/home/u//.x` with the
// doubled slash kept.
TEST_F(LocationsTest, HomeIsTakenAsItStands) {
  env.set("HOME", "");
  EXPECT_EQ(foldera::getHomeDirectory(), P(""));
  EXPECT_EQ(foldera::getUserDocumentsDirectory(), P(""));
  EXPECT_EQ(foldera::getAppUserDataDirectory(P("app")), P("/.app"));
  env.set("HOME", "/home/u/");
  EXPECT_EQ(foldera::getHomeDirectory(), P("/home/u/"));
  EXPECT_EQ(foldera::getAppUserDataDirectory(P("x")), P("/home/u//.x"));
  env.set("HOME", "relative//h");
  EXPECT_EQ(foldera::getHomeDirectory(), P("relative//h"));
}

TEST_F(LocationsTest, AnUnsetHomeComesFromTheUserDatabase) {
  const passwd* pw = ::getpwuid(::geteuid());
  if (pw == nullptr) GTEST_SKIP() << "no user-database entry for the effective user";
  // Copied at once, since `getpwuid` returns static storage that a later lookup may overwrite.
  const std::string home = pw->pw_dir;
  EXPECT_EQ(foldera::getHomeDirectory(), P(home));
  EXPECT_EQ(foldera::getAppUserDataDirectory(P("app")), P(home + "/.app"));
  // Unlike the application data path, the XDG path is simplified, so the expectation must be too.
  // A home of `/`, for instance, would otherwise be compared as `//.cache/app`.
  EXPECT_EQ(foldera::getXdgDirectory(XdgDirectory::XdgCache, P("app")),
            foldera::Internal::simplifyPosix(P(home + "/.cache/app")));
}

// Runs the check in a child process whose effective user has no database entry (only root
// can become such a user); the child's exit status is the number of failed expectations.
TEST_F(LocationsTest, AUserWithoutAnEntryHasNoHome) {
  if (!runningAsRoot()) GTEST_SKIP() << "needs root to run as a user without an entry";
  // Starts at a high number and counts up until the database has no entry for it.
  uid_t uid = 0x7ffffff0;
  while (::getpwuid(uid) != nullptr) ++uid;
  // Replacing all three user ids cannot be undone by the process, so it happens in a child and the
  // remaining tests keep root.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failed = 0;
    if (::setresuid(uid, uid, uid) != 0) ::_exit(100);
    // Counts a failure both when the action raises nothing and when its error differs from the
    // expected one, which has neither errno nor file name. A counter is used because expectations
    // recorded in the child would not reach the parent's test result.
    auto check = [&](auto&& action, const char32_t* location) {
      try {
        action();
        ++failed;
      } catch (const IOError& e) {
        const IOError expected(nullptr, IOErrorType::NoSuchThing, location, U"no such user", std::nullopt,
                               std::nullopt);
        if (!(e == expected)) ++failed;
      }
    };
    check([] { foldera::getHomeDirectory(); }, U"getHomeDirectory:getpwuid_r");
    check([] { foldera::getAppUserDataDirectory(P("app")); }, U"getAppUserDataDirectory:getpwuid_r");
    // The location shows the nesting: the XDG lookup found no variable and asked for the home
    // directory, which failed in `getpwuid_r`.
    check([] { foldera::getXdgDirectory(XdgDirectory::XdgData, P("app")); },
          U"getXdgDirectory:getHomeDirectory:getpwuid_r");
    ::setenv("XDG_DATA_HOME", "/data", 1);
    // With an absolute `XDG_DATA_HOME` the same user gets a result, so the home lookup must not
    // happen before the variable is examined. `catch (...)` keeps an exception from leaving the
    // child's block, which must end in `_exit`.
    try {
      if (!(foldera::getXdgDirectory(XdgDirectory::XdgData, P("app")) == P("/data/app"))) ++failed;
    } catch (...) {
      ++failed;
    }
    ::_exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed expectations in the child (100: setresuid failed)";
}

// Only an unset `TMPDIR` gives `/tmp`. An empty value is returned as empty, and a trailing slash
// is kept.
TEST_F(LocationsTest, TemporaryDirectory) {
  EXPECT_EQ(foldera::getTemporaryDirectory(), P("/tmp"));
  env.set("TMPDIR", "");
  EXPECT_EQ(foldera::getTemporaryDirectory(), P(""));
  env.set("TMPDIR", "/var/tmp/");
  EXPECT_EQ(foldera::getTemporaryDirectory(), P("/var/tmp/"));
}

// One lookup: `value` is what `variable` is set to, with `nullopt` meaning unset, and `path` is
// the argument joined to the base directory.
struct XdgCase {
  XdgDirectory kind;
  const char* variable;
  std::optional<const char*> value;
  const char* path;
  const char* expected;
};

// Relative and empty values are ignored as if unset: `cfg` still gives `/home/u/.config/app`. An
// absolute `path` replaces the base, and an empty one returns the base alone. The joined result is
// simplified but keeps a trailing slash, so `//c//` with `a/./b/` becomes `/c/a/b/`.
TEST_F(LocationsTest, XdgDirectoriesUseOnlyAbsoluteValues) {
  env.set("HOME", "/home/u");
  const XdgCase table[] = {
      {XdgDirectory::XdgData, "XDG_DATA_HOME", std::nullopt, "app", "/home/u/.local/share/app"},
      {XdgDirectory::XdgConfig, "XDG_CONFIG_HOME", std::nullopt, "app", "/home/u/.config/app"},
      {XdgDirectory::XdgCache, "XDG_CACHE_HOME", std::nullopt, "app", "/home/u/.cache/app"},
      {XdgDirectory::XdgState, "XDG_STATE_HOME", std::nullopt, "app", "/home/u/.local/state/app"},
      {XdgDirectory::XdgConfig, "XDG_CONFIG_HOME", "cfg", "app", "/home/u/.config/app"},
      {XdgDirectory::XdgConfig, "XDG_CONFIG_HOME", "", "app", "/home/u/.config/app"},
      {XdgDirectory::XdgData, "XDG_DATA_HOME", "/data", "/abs", "/abs"},
      {XdgDirectory::XdgData, "XDG_DATA_HOME", "/data", "", "/data"},
      {XdgDirectory::XdgCache, "XDG_CACHE_HOME", "//c//", "a/./b/", "/c/a/b/"},
  };
  for (const XdgCase& c : table) {
    // Unsetting explicitly matters because the rows share one environment, and an earlier row may
    // have set the same variable.
    if (c.value) env.set(c.variable, *c.value);
    else env.unset(c.variable);
    EXPECT_EQ(B(foldera::getXdgDirectory(c.kind, P(c.path))), c.expected)
        << c.variable << "=" << (c.value ? *c.value : "(unset)") << ", path \"" << c.path << "\"";
  }
}

TEST_F(LocationsTest, AnAbsoluteXdgValueNeedsNoHome) {
  env.set("XDG_STATE_HOME", "/state");
  EXPECT_EQ(foldera::getXdgDirectory(XdgDirectory::XdgState, P("app")), P("/state/app"));
}

struct XdgListCase {
  std::optional<const char*> value;
  std::vector<const char*> data, config;  // the results for the two variables
};

// A set value is split at every colon and each empty piece becomes `.`, so n colons give n + 1
// entries: `:::` gives four, and the empty string gives one. Relative entries and quote characters
// stay as they are, unlike the single-directory lookup, which ignores relative values.
TEST_F(LocationsTest, XdgListsKeepEveryEntryOfASetVariableAndFallBackOnlyWhenUnset) {
  const std::vector<const char*> dataDefault{"/usr/local/share/", "/usr/share/"};
  const std::vector<const char*> configDefault{"/etc/xdg"};
  const XdgListCase table[] = {
      {std::nullopt, dataDefault, configDefault},
      {"", {"."}, {"."}},
      {":::", {".", ".", ".", "."}, {".", ".", ".", "."}},
      {"rel:./x", {"rel", "./x"}, {"rel", "./x"}},
      {"/a::/b", {"/a", ".", "/b"}, {"/a", ".", "/b"}},
      {"rel:/a:", {"rel", "/a", "."}, {"rel", "/a", "."}},
      {"\"/q\":/b/", {"\"/q\"", "/b/"}, {"\"/q\"", "/b/"}},
  };
  auto bytes = [](const std::vector<OsPath>& ps) {
    std::vector<std::string> out;
    for (const OsPath& p : ps) out.push_back(B(p));
    return out;
  };
  // Converted to `std::string` because comparing vectors of `const char*` would compare addresses,
  // not text.
  auto strings = [](const std::vector<const char*>& xs) { return std::vector<std::string>(xs.begin(), xs.end()); };
  for (const XdgListCase& c : table) {
    // Both variables get the same value, so the two results differ only in the unset row, where
    // each list has its own default.
    for (const char* v : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
      if (c.value) env.set(v, *c.value);
      else env.unset(v);
    }
    const char* shown = c.value ? *c.value : "(unset)";
    EXPECT_EQ(bytes(foldera::getXdgDirectoryList(XdgDirectoryList::XdgDataDirs)), strings(c.data)) << shown;
    EXPECT_EQ(bytes(foldera::getXdgDirectoryList(XdgDirectoryList::XdgConfigDirs)), strings(c.config)) << shown;
  }
}

}  // namespace
