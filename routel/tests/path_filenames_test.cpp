// File names, directories, joining and splitting, under all four rule sets.
#include "path_support.hpp"

namespace pathtest {
namespace {

// The same scheme as the other typed suites: one body per rule set, with expectations chosen by
// R::windows.
template <class R>
class PathFileNames : public ::testing::Test {};
TYPED_TEST_SUITE(PathFileNames, RuleSets, RuleSetNames);

TYPED_TEST(PathFileNames, SplitFileNameCutsAfterTheLastSeparatorButNeverThroughADrive) {
  using R = TypeParam;
  using P = typename R::P;
  // On Windows the drive is set aside before the last separator is sought, so \\server stays whole
  // in the directory half. The extended UNC form goes further than splitDrive:
  // \\?\UNC\server\share is all directory, share included, while \\server\share gives share as the
  // file name. POSIX finds no separator in any backslash path and returns ./ with the whole text.
  const std::vector<std::tuple<const char*, Pair, Pair>> cases = {
      // path, POSIX, Windows
      {"/directory/file.ext", {"/directory/", "file.ext"}, {"/directory/", "file.ext"}},
      {"file/bob.txt", {"file/", "bob.txt"}, {"file/", "bob.txt"}},
      {"file/", {"file/", ""}, {"file/", ""}},
      {"bob", {"./", "bob"}, {"./", "bob"}},
      {"", {"./", ""}, {"./", ""}},
      {"/", {"/", ""}, {"/", ""}},
      {"a\\b", {"./", "a\\b"}, {"a\\", "b"}},
      {"c:", {"./", "c:"}, {"c:", ""}},
      {"c:foo", {"./", "c:foo"}, {"c:", "foo"}},
      {"C:\\foo", {"./", "C:\\foo"}, {"C:\\", "foo"}},
      {"\\\\server", {"./", "\\\\server"}, {"\\\\server", ""}},
      {"//server", {"//", "server"}, {"//server", ""}},
      {"\\\\server\\share", {"./", "\\\\server\\share"}, {"\\\\server\\", "share"}},
      {"\\\\?\\A:\\fred", {"./", "\\\\?\\A:\\fred"}, {"\\\\?\\A:\\", "fred"}},
      {"\\\\?\\A:", {"./", "\\\\?\\A:"}, {"\\\\?\\A:", ""}},
      {"\\\\?\\C:\\", {"./", "\\\\?\\C:\\"}, {"\\\\?\\C:\\", ""}},
      {"\\\\?\\UNC\\server", {"./", "\\\\?\\UNC\\server"}, {"\\\\?\\UNC\\server", ""}},
      {"\\\\?\\UNC\\server\\share", {"./", "\\\\?\\UNC\\server\\share"}, {"\\\\?\\UNC\\server\\share", ""}},
      {"\\\\?\\UNC\\server\\share\\x", {"./", "\\\\?\\UNC\\server\\share\\x"}, {"\\\\?\\UNC\\server\\share\\", "x"}},
      {"\\\\?\\foo", {"./", "\\\\?\\foo"}, {"\\\\?\\", "foo"}},
  };
  for (const auto& [in, pos, win] : cases) {
    const Pair& want = R::windows ? win : pos;
    P p = mk<P>(in);
    EXPECT_EQ(PATH_CALL(R, splitFileName, p), want) << in;
    // splitFileName_ differs in one point: it leaves the directory empty where splitFileName
    // reports ./ for a path without one. Deriving the raw pair this way works only while no input
    // itself begins with ./ and a bare file name, since such a path would keep its ./ in both
    // functions.
    Pair raw = want.first == "./" ? Pair{"", want.second} : want;
    EXPECT_EQ(PATH_CALL(R, splitFileName_, p), raw) << in;
    EXPECT_EQ(PATH_CALL(R, takeFileName, p), want.second) << in;
    EXPECT_EQ(PATH_CALL(R, dropFileName, p), want.first) << in;
  }
}

TYPED_TEST(PathFileNames, TakeDirectoryAndTrailingSeparators) {
  using R = TypeParam;
  using P = typename R::P;
  const std::vector<std::pair<const char*, Both<std::string>>> dirs = {
      {"/directory/other.ext", all<std::string>("/directory")},
      {"foo", all<std::string>(".")},
      {"", all<std::string>(".")},
      {"foo/bar/baz/", all<std::string>("foo/bar/baz")},
      {"foo//bar", all<std::string>("foo")},
      {"/", all<std::string>("/")},
      {"//", {"//", std::nullopt}},
      {"C:\\foo", {std::nullopt, "C:\\"}},
      {"C:foo", {std::nullopt, "C:"}},
      {"\\foo", {std::nullopt, "\\"}},
      {"\\\\server", {std::nullopt, "\\\\server"}},
  };
  for (const auto& [in, want] : dirs) {
    if (pick(R::windows, want)) {
      EXPECT_EQ(PATH_CALL(R, takeDirectory, mk<P>(in)), *pick(R::windows, want)) << in;
    }
  }
  const std::vector<std::pair<const char*, Both<std::string>>> drop = {
      {"a/", all<std::string>("a")},
      {"a//", all<std::string>("a")},
      {"/a/", all<std::string>("/a")},
      {"/", all<std::string>("/")},
      {"//", all<std::string>("//")},
      {"", all<std::string>("")},
      {"C:\\", {std::nullopt, "C:\\"}},
      {"C:\\\\", {std::nullopt, "C:\\\\"}},
      {"C:\\a\\", {std::nullopt, "C:\\a"}},
      {"\\\\server\\", {std::nullopt, "\\\\server\\"}},
      {"\\\\server\\share\\", {std::nullopt, "\\\\server\\share"}},
      {"\\", {std::nullopt, "\\"}},
      {"/", {std::nullopt, "/"}},
  };
  for (const auto& [in, want] : drop) {
    if (pick(R::windows, want)) {
      EXPECT_EQ(PATH_CALL(R, dropTrailingPathSeparator, mk<P>(in)), *pick(R::windows, want)) << in;
    }
  }
  const std::vector<std::pair<const char*, Both<std::string>>> add = {
      {"a", {"a/", "a\\"}}, {"a/", all<std::string>("a/")}, {"C:", {std::nullopt, "C:\\"}}, {"", {"/", "\\"}},
  };
  for (const auto& [in, want] : add) {
    if (pick(R::windows, want)) {
      EXPECT_EQ(PATH_CALL(R, addTrailingPathSeparator, mk<P>(in)), *pick(R::windows, want)) << in;
    }
  }
  EXPECT_FALSE(PATH_CALL(R, hasTrailingPathSeparator, mk<P>("")));
  EXPECT_TRUE(PATH_CALL(R, hasTrailingPathSeparator, mk<P>("a/")));
  // A backslash is a separator on Windows only, so the flag itself is the expected value.
  EXPECT_EQ(PATH_CALL(R, hasTrailingPathSeparator, mk<P>("a\\")), R::windows);
}

TYPED_TEST(PathFileNames, CombineReplacesTheFirstPathWhenTheSecondIsAnchored) {
  using R = TypeParam;
  using P = typename R::P;
  // The second path wins outright if it starts with a separator or has a drive: C:\foo and \bar
  // give \bar, and the drive letter is lost. Otherwise the two are joined by the rule set's
  // preferred separator where one is needed. Separators already present are not rewritten, hence
  // the mixed /directory\file.ext on Windows.
  const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
      // a, b, POSIX, Windows
      {"/directory", "file.ext", "/directory/file.ext", "/directory\\file.ext"},
      {"directory", "/file.ext", "/file.ext", "/file.ext"},
      {"C:\\foo", "bar", "C:\\foo/bar", "C:\\foo\\bar"},
      {"C:\\foo", "\\bar", "C:\\foo/\\bar", "\\bar"},
      {"C:\\foo", "D:bar", "C:\\foo/D:bar", "D:bar"},
      {"C:", "bar", "C:/bar", "C:bar"},
      {"a/", "b", "a/b", "a/b"},
      {"a", "", "a", "a"},
      {"", "b", "b", "b"},
      {"\\\\server", "share", "\\\\server/share", "\\\\server\\share"},
  };
  for (const auto& [a, b, pos, win] : cases)
    EXPECT_EQ(PATH_CALL(R, combine, mk<P>(a), mk<P>(b)), R::windows ? win : pos) << a << " " << b;
}

TYPED_TEST(PathFileNames, JoinPathFoldsCombineFromTheRight) {
  using R = TypeParam;
  using P = typename R::P;
  // Takes plain literals because the path type changes with the rule set; each is converted to P
  // before the call.
  auto join = [](std::vector<const char*> xs) {
    std::vector<P> ps;
    for (const char* x : xs) ps.push_back(mk<P>(x));
    return PATH_CALL(R, joinPath, ps);
  };
  EXPECT_EQ(join({}), "");
  EXPECT_EQ(join({"a"}), "a");
  // An empty element vanishes without leaving a doubled separator: combining it with b gives b,
  // and a then joins b.
  EXPECT_EQ(join({"a", "", "b"}), R::windows ? "a\\b" : "a/b");
  // From the right, /b and c combine first. The result is anchored, so a is dropped in the last
  // step.
  EXPECT_EQ(join({"a", "/b", "c"}), R::windows ? "/b\\c" : "/b/c");
  if constexpr (R::windows) {
    EXPECT_EQ(join({"C:", "foo"}), "C:foo");
    EXPECT_EQ(join({"C:\\x", "D:y"}), "D:y");
  } else {
    EXPECT_EQ(join({"/", "a", "b"}), "/a/b");
  }
}

TYPED_TEST(PathFileNames, SplitPathAndSplitDirectories) {
  using R = TypeParam;
  using P = typename R::P;
  struct Case {
    const char* in;
    int sets;  // 0 all, 1 POSIX only, 2 Windows only
    Strings path;
    Strings dirs;
  };
  // The two //a rows show why the sets field exists. POSIX reads a root of two slashes and a file
  // name; Windows reads a share drive, so the path is a single piece.
  const std::vector<Case> cases = {
      {"/directory/file.ext", 0, {"/", "directory/", "file.ext"}, {"/", "directory", "file.ext"}},
      {"test//item/", 0, {"test//", "item/"}, {"test", "item"}},
      {"test/item/file", 0, {"test/", "item/", "file"}, {"test", "item", "file"}},
      {"", 0, {}, {}},
      {"/", 0, {"/"}, {"/"}},
      {"//a", 1, {"//", "a"}, {"//", "a"}},
      {"//a", 2, {"//a"}, {"//a"}},
      {"c:\\test\\path", 2, {"c:\\", "test\\", "path"}, {"c:\\", "test", "path"}},
      {"C:\\test\\\\\\file", 2, {"C:\\", "test\\\\\\", "file"}, {"C:\\", "test", "file"}},
      {"C:foo", 2, {"C:", "foo"}, {"C:", "foo"}},
      {"\\foo", 2, {"\\", "foo"}, {"\\", "foo"}},
      {"\\\\?\\UNC\\server\\share\\x", 2, {"\\\\?\\UNC\\server\\", "share\\", "x"}, {"\\\\?\\UNC\\server\\", "share", "x"}},
  };
  for (const auto& c : cases) {
    // Drops the rows meant for the other side: under Windows those marked 1, under POSIX those
    // marked 2. Rows marked 0 run everywhere.
    if (c.sets == (R::windows ? 1 : 2)) continue;
    EXPECT_EQ(PATH_CALL(R, splitPath, mk<P>(c.in)), c.path) << c.in;
    EXPECT_EQ(PATH_CALL(R, splitDirectories, mk<P>(c.in)), c.dirs) << c.in;
  }
}

TYPED_TEST(PathFileNames, ReplaceFileNameAndReplaceDirectory) {
  using R = TypeParam;
  using P = typename R::P;
  EXPECT_EQ(PATH_CALL(R, replaceFileName, mk<P>("/directory/other.txt"), mk<P>("file.ext")), "/directory/file.ext");
  // The result is bar and not ./bar, so the ./ that splitFileName reports must not get in here.
  EXPECT_EQ(PATH_CALL(R, replaceFileName, mk<P>("foo"), mk<P>("bar")), "bar");
  // The new name is combined with the directory, so an anchored one replaces the whole path.
  EXPECT_EQ(PATH_CALL(R, replaceFileName, mk<P>("a/b"), mk<P>("/c")), "/c");
  EXPECT_EQ(PATH_CALL(R, replaceDirectory, mk<P>("root/file.ext"), mk<P>("/directory/")), "/directory/file.ext");
  EXPECT_EQ(PATH_CALL(R, replaceDirectory, mk<P>("root/file.ext"), mk<P>("")), "file.ext");
  // A path ending in a separator has an empty file name, so nothing is joined and b gains no
  // separator.
  EXPECT_EQ(PATH_CALL(R, replaceDirectory, mk<P>("a/"), mk<P>("b")), "b");
  if constexpr (R::windows) {
    // The file name here is C:x, which has a drive. The combine rule would let it replace d and
    // give just C:x; the expected d\C:x requires a join that does not look for an anchored second
    // path.
    EXPECT_EQ(PATH_CALL(R, replaceDirectory, mk<P>("a\\C:x"), mk<P>("d")), "d\\C:x");
  }
}

}  // namespace
}  // namespace pathtest
