// The current directory, absolute and canonical paths, on real files.
#include <stdexcept>

#include "ops_fixture.hpp"

namespace {

using namespace opstest;

class CurrentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scratch directory's own real path, so that results compare byte for byte.
    char* r = ::realpath(d.str().c_str(), nullptr);
    real = r;
    std::free(r);
    ASSERT_EQ(::chdir(real.c_str()), 0);
  }
  OsPath R(std::string_view rel = {}) const { return rel.empty() ? P(real) : P(real + "/" + std::string(rel)); }
  ScratchDir d;
  CwdGuard cwd;
  std::string real;
};

TEST_F(CurrentTest, GetAndSetTheCurrentDirectory) {
  EXPECT_EQ(foldera::getCurrentDirectory(), R());
  d.dir("sub");
  foldera::setCurrentDirectory(P("sub"));
  EXPECT_EQ(foldera::getCurrentDirectory(), R("sub"));
  EXPECT_EQ(catchIOError([] { foldera::setCurrentDirectory(P("missing")); }), callError("chdir", ENOENT, "missing"));
}

// A current directory whose name is longer than the first 4096-byte buffer is still read
// whole, and relative paths are made absolute against it.
TEST_F(CurrentTest, ACurrentDirectoryLongerThanTheFirstBufferIsReadWhole) {
  const std::string name(200, 'd');
  constexpr int depth = 25;
  std::string expected = real;
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(name.c_str()), 0);
    expected += "/" + name;
  }
  ASSERT_GT(expected.size(), 4096u);
  EXPECT_EQ(foldera::getCurrentDirectory(), P(expected));
  EXPECT_EQ(foldera::makeAbsolute(P("z/")), P(expected + "/z/"));
  // The scratch directory's clean-up works on whole path names; take the chain down here.
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(::chdir(".."), 0);
    ASSERT_EQ(::rmdir(name.c_str()), 0);
  }
}

TEST_F(CurrentTest, ARemovedCurrentDirectoryIsDescribed) {
  d.dir("gone");
  ASSERT_EQ(::chdir(d.at("gone").c_str()), 0);
  ASSERT_EQ(::rmdir(d.at("gone").c_str()), 0);
  const IOError e = catchIOError([] { foldera::getCurrentDirectory(); });
  EXPECT_EQ(e.ioe_type, IOErrorType::NoSuchThing);
  EXPECT_EQ(e.ioe_description, U"Current working directory no longer exists");
  EXPECT_EQ(e.ioe_location, U"getCurrentDirectory:getcwd");
  EXPECT_EQ(e.ioe_errno, ENOENT);
  // An absolute path needs no current directory; a relative one reports where it failed.
  EXPECT_EQ(foldera::makeAbsolute(P("/x//y/")), P("/x/y/"));
  const IOError m = catchIOError([] { foldera::makeAbsolute(P("rel")); });
  EXPECT_EQ(m.ioe_location, U"makeAbsolute:prependCurrentDirectory:getcwd");
  EXPECT_EQ(m.ioe_filename, U"rel");
  EXPECT_EQ(catchIOError([] { foldera::canonicalizePath(P("rel")); }).ioe_location,
            U"canonicalizePath:prependCurrentDirectory:getcwd");
}

TEST_F(CurrentTest, WithCurrentDirectoryChangesBackOnEveryExit) {
  d.dir("in");
  EXPECT_EQ(foldera::withCurrentDirectory(P("in"), [] { return foldera::getCurrentDirectory(); }), R("in"));
  EXPECT_EQ(foldera::getCurrentDirectory(), R());
  EXPECT_THROW(foldera::withCurrentDirectory(P("in"), [] { throw std::runtime_error("inside"); }), std::runtime_error);
  EXPECT_EQ(foldera::getCurrentDirectory(), R());
  EXPECT_EQ(catchIOError([] { foldera::withCurrentDirectory(P("missing"), [] {}); }), callError("chdir", ENOENT, "missing"));
  EXPECT_EQ(foldera::getCurrentDirectory(), R());
}

struct AbsoluteCase {
  const char* arg;
  const char* rel;  // the result below the current directory, or an absolute result
};

TEST_F(CurrentTest, MakeAbsoluteIsSyntacticAndKeepsATrailingSeparatorExactly) {
  const AbsoluteCase table[] = {
      {"/", "/"},           {"//a//b", "/a/b"}, {"/a/./b/", "/a/b/"}, {"a/b/", "@/a/b/"},
      {"a/./b//", "@/a/b/"}, {"", "@"},          {"a/../b", "@/a/../b"}, {".", "@"},
  };
  for (const AbsoluteCase& c : table) {
    std::string want = c.rel;
    if (!want.empty() && want[0] == '@') want = real + want.substr(1);
    EXPECT_EQ(B(foldera::makeAbsolute(P(c.arg))), want) << "argument \"" << c.arg << "\"";
  }
}

TEST_F(CurrentTest, MakeRelativeToCurrentDirectory) {
  EXPECT_EQ(foldera::makeRelativeToCurrentDirectory(R("x/y")), P("x/y"));
  EXPECT_EQ(foldera::makeRelativeToCurrentDirectory(P("/elsewhere/z")), P("/elsewhere/z"));
}

TEST_F(CurrentTest, CanonicalizeResolvesLinksAsFarAsThePathExists) {
  d.dir("dir");
  d.dir("dir/inner");
  d.link("dir", "toDir");
  d.link("toDir/inner", "chain");
  d.link("nowhere/deeper", "dangling");
  d.link("loopB", "loopA");
  d.link("loopA", "loopB");
  EXPECT_EQ(foldera::canonicalizePath(P("toDir")), R("dir"));
  EXPECT_EQ(foldera::canonicalizePath(P("chain/")), R("dir/inner"));
  EXPECT_EQ(foldera::canonicalizePath(R("toDir/missing/../x")), R("dir/missing/../x"));
  EXPECT_EQ(foldera::canonicalizePath(P("dangling")), R("nowhere/deeper"));
  EXPECT_EQ(foldera::canonicalizePath(P("toDir/./inner//")), R("dir/inner"));
  EXPECT_EQ(foldera::canonicalizePath(P("/")), P("/"));
  EXPECT_EQ(foldera::canonicalizePath(P("")), R());
  // A loop ends after the link budget with the first attempt's result.
  EXPECT_EQ(foldera::canonicalizePath(P("loopA")), R("loopA"));
}

// A chain of links ending in a missing name: each followed link costs one attempt, and the
// attempt that reads the missing name's non-link ends the resolution. A link found in the
// 64th attempt stops it with the first attempt's result, so 63 links still resolve and 64
// do not.
// A path far beyond PATH_MAX, of many short segments: resolved as far as it exists, the
// rest kept as it is.
TEST_F(CurrentTest, CanonicalizeAPathOfManySegments) {
  d.dir("dir");
  d.link("dir", "toDir");
  std::string rest;
  for (int i = 0; i < 20000; ++i) rest += "/x";
  EXPECT_EQ(foldera::canonicalizePath(P("toDir" + rest + "/")), P(real + "/dir" + rest));
}

TEST_F(CurrentTest, CanonicalizeFollowsAtMostSixtyFourAttempts) {
  struct Case {
    int links;
    std::string_view expected;
  };
  for (const Case& c : {Case{1, "missing"}, Case{62, "missing"}, Case{63, "missing"}, Case{64, "chain0"},
                        Case{65, "chain0"}}) {
    const std::string dir = "c" + std::to_string(c.links);
    d.dir(dir);
    for (int k = 0; k < c.links; ++k) {
      const std::string target = k + 1 == c.links ? "missing" : "chain" + std::to_string(k + 1);
      d.link(target, dir + "/chain" + std::to_string(k));
    }
    EXPECT_EQ(foldera::canonicalizePath(P(dir + "/chain0")), R(dir + "/" + std::string(c.expected))) << c.links;
  }
}

TEST_F(CurrentTest, CanonicalizeAbsorbsUnreadableComponents) {
  foldera::test::asUnprivilegedUser(d.str(), [&] {
    d.dir("locked");
    d.dir("locked/inner");
    ::chmod(d.at("locked").c_str(), 0);
    EXPECT_EQ(foldera::canonicalizePath(P("locked/inner/../x/")), R("locked/inner/../x"));
    ::chmod(d.at("locked").c_str(), 0700);
  });
}

}  // namespace
