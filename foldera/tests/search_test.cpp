// Searching directories and the search path, on real files.
#include <stdexcept>

#include <foldera/System/Directory/Internal/PosixSearch.hpp>

#include "ops_fixture.hpp"

namespace {

using namespace opstest;

class SearchTest : public ::testing::Test {
 protected:
  // The three directories differ in what they hold under the same two names, so a result shows
  // which directory it came from.
  void SetUp() override {
    d.dir("a");
    d.dir("b");
    d.dir("c");
    d.dir("a/name");          // a directory: no match
    d.file("b/name");         // the first match
    d.file("c/name", "", 0755);
    d.file("a/tool", "", 0644);  // not executable
    d.file("b/tool", "", 0755);
    d.file("c/tool", "", 0755);
  }
  std::vector<OsPath> dirs(std::initializer_list<const char*> names) const {
    std::vector<OsPath> out;
    for (const char* n : names) out.push_back(d.path(n));
    return out;
  }
  ScratchDir d;
};

TEST_F(SearchTest, TheFirstMatchSkipsDirectoriesAndMissingCandidates) {
  // The missing directory gives no candidate and a/name is a directory, so b/name wins although
  // c/name exists too.
  EXPECT_EQ(foldera::findFile(dirs({"missing", "a", "b", "c"}), P("name")), d.path("b/name"));
  EXPECT_EQ(foldera::findFile(dirs({"a", "missing"}), P("name")), std::nullopt);
  EXPECT_EQ(foldera::findFile({}, P("name")), std::nullopt);
  EXPECT_TRUE(foldera::findFiles({}, P("name")).empty());
}

TEST_F(SearchTest, AllMatchesInDirectoryOrderWithDuplicates) {
  // The result follows the order of the list given, and c appears twice because it was listed
  // twice.
  EXPECT_EQ(foldera::findFiles(dirs({"c", "a", "b", "c"}), P("name")),
            (std::vector<OsPath>{d.path("c/name"), d.path("b/name"), d.path("c/name")}));
}

TEST_F(SearchTest, AnAbsoluteNameIgnoresTheDirectories) {
  // An absolute name is itself the only candidate. It must still be a file, so the directory
  // a/name gives no match even then.
  EXPECT_EQ(foldera::findFile(dirs({"a"}), d.path("c/name")), d.path("c/name"));
  EXPECT_EQ(foldera::findFile(dirs({"b"}), d.path("a/name")), std::nullopt);
}

TEST_F(SearchTest, TheTestSeesOnlyExistingFilesAndTheFirstFormStopsAtAMatch) {
  std::vector<OsPath> seen;
  // The test accepts everything and records what it is asked. Only b/name is recorded: the entries
  // before it were dropped without asking, and the search ended before c.
  auto test = [&](const OsPath& p) {
    seen.push_back(p);
    return true;
  };
  EXPECT_EQ(foldera::findFileWith(test, dirs({"missing", "a", "b", "c"}), P("name")), d.path("b/name"));
  EXPECT_EQ(seen, (std::vector<OsPath>{d.path("b/name")}));
  seen.clear();
  auto onlyC = [&](const OsPath& p) {
    seen.push_back(p);
    return p == d.path("c/name");
  };
  // findFilesWith goes on after a rejection and asks about both files; a/name is still never
  // offered, being a directory.
  EXPECT_EQ(foldera::findFilesWith(onlyC, dirs({"a", "b", "c"}), P("name")), (std::vector<OsPath>{d.path("c/name")}));
  EXPECT_EQ(seen, (std::vector<OsPath>{d.path("b/name"), d.path("c/name")}));
}

TEST_F(SearchTest, ACandidateThatCannotBeExaminedIsNoMatch) {
  foldera::test::asUnprivilegedUser(d.str(), [&] {
    d.dir("locked");
    d.file("locked/name");
    ::chmod(d.at("locked").c_str(), 0);
    // The directory of mode 0 makes examining its entry fail, and the search moves on to c instead
    // of raising.
    EXPECT_EQ(foldera::findFile(dirs({"locked", "c"}), P("name")), d.path("c/name"));
    EXPECT_EQ(foldera::findFiles(dirs({"locked"}), P("name")), std::vector<OsPath>{});
  });
}

TEST_F(SearchTest, AnExceptionOfTheTestEndsTheSearch) {
  auto throwing = [](const OsPath&) -> bool { throw std::runtime_error("test failed"); };
  // Failures of the file system count as no match, but an exception from the caller's test must
  // come through both forms.
  EXPECT_THROW(foldera::findFileWith(throwing, dirs({"b", "c"}), P("name")), std::runtime_error);
  EXPECT_THROW(foldera::findFilesWith(throwing, dirs({"b", "c"}), P("name")), std::runtime_error);
}

TEST_F(SearchTest, ExecutablesAlongPathInPathOrder) {
  EnvGuard env;
  // a/tool has mode 0644 and is passed over, so c/tool comes first. Placing c before b shows that
  // the order of PATH decides, not the order of names.
  env.set("PATH", d.at("a") + ":" + d.at("c") + ":" + d.at("b"));
  EXPECT_EQ(foldera::findExecutable(P("tool")), d.path("c/tool"));
  EXPECT_EQ(foldera::findExecutables(P("tool")), (std::vector<OsPath>{d.path("c/tool"), d.path("b/tool")}));
  // This form searches only the directories it is given, so c/tool is absent although c is on
  // PATH.
  EXPECT_EQ(foldera::findExecutablesInDirectories(dirs({"b", "a"}), P("tool")), (std::vector<OsPath>{d.path("b/tool")}));
  env.set("PATH", d.at("a"));
  EXPECT_EQ(foldera::findExecutable(P("tool")), std::nullopt) << "only a non-executable file on PATH";
}

TEST_F(SearchTest, AnUnsetPathIsAnError) {
  EnvGuard env;
  env.unset("PATH");
  // An unset PATH raises the environment error rather than giving an empty result or falling back
  // on default directories.
  const IOError expected(nullptr, IOErrorType::NoSuchThing, U"env var \"PATH\" not found", U"", std::nullopt,
                         std::nullopt);
  EXPECT_EQ(catchIOError([] { foldera::findExecutable(P("sh")); }), expected);
  EXPECT_EQ(catchIOError([] { foldera::findExecutables(P("sh")); }), expected);
  EXPECT_EQ(catchIOError([] { foldera::Internal::getPath(); }), expected);
}

TEST_F(SearchTest, EmptyPiecesOfPathAreTheCurrentDirectory) {
  EnvGuard env;
  CwdGuard cwd;
  // Splitting at the colons gives two empty pieces and then c. Each empty piece becomes ".", and
  // the duplicate is kept.
  env.set("PATH", "::" + d.at("c"));
  ASSERT_EQ(::chdir(d.at("b").c_str()), 0);
  EXPECT_EQ(foldera::Internal::getPath(), (std::vector<OsPath>{P("."), P("."), d.path("c")}));
  // The match keeps the "." it was found under, so the result is relative and holds only while the
  // current directory stays b.
  EXPECT_EQ(foldera::findExecutable(P("tool")), P("./tool"));
}

}  // namespace
