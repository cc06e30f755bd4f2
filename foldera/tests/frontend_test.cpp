// The character-string front end: conversions first, then exactly the platform-path
// operation.
#include <algorithm>

#include <foldera/System/Directory.hpp>

#include "ops_fixture.hpp"

namespace {

using namespace opstest;
namespace dir = foldera::directory;

// A character no file-system encoding can represent (a lone high surrogate).
const String unencodable = String(U"bad") + char32_t(0xD800);

// Each test gets its own fixture object and so its own scratch directory. `at` returns a path
// inside it as a decoded character string, which is the argument type of the `dir::` functions,
// while `d.path` gives the same entry as an `OsPath` for the platform-path functions.
class FrontEndTest : public ::testing::Test {
 protected:
  String at(std::string_view rel) const { return S(d.at(rel)); }
  ScratchDir d;
};

TEST_F(FrontEndTest, AnUnencodableArgumentFailsBeforeAnyFileSystemCall) {
  d.file("src", "x");
  // The second argument fails after the first was encoded; nothing is renamed or created.
  const IOError e = catchIOError([&] { dir::renameFile(at("src"), at("dst") + unencodable); });
  // `rfind` with position 0 can match only at the start, so this rejects a location beginning with
  // the operation's name.
  EXPECT_NE(e.ioe_location.rfind(U"renameFile", 0), 0u) << "no operation location on an encoding error";
  EXPECT_TRUE(d.exists("src"));
  // The bad string is now the first argument and has a different path in front, yet the error must
  // compare equal to the earlier one.
  EXPECT_EQ(catchIOError([&] { dir::renameFile(at("src") + unencodable, at("dst")); }), e);
  // The returned error is dropped here and below, but the check remains: `catchIOError` fails the
  // test when nothing is raised.
  catchIOError([&] { dir::createFileLink(unencodable, at("link")); });
  EXPECT_FALSE(d.exists("link"));
  // The first directory already holds `src`, so a search that encoded its directories one at a
  // time would succeed. The expected error shows that the whole list is encoded first.
  catchIOError([&] { dir::findFile({at(""), unencodable}, U"src"); });
  // The existence tests raise too: the encoding happens before their own error handling.
  catchIOError([&] { dir::doesFileExist(at("src") + unencodable); });
  catchIOError([&] { dir::doesPathExist(unencodable); });
}

TEST_F(FrontEndTest, ErrorsAreThoseOfThePlatformPathOperation) {
  // One failure is compared three ways: through the string function, through the platform-path
  // function, and with fields built from the errno. The string layer therefore adds nothing of its
  // own to the location `getFileSize:stat`.
  const IOError viaString = catchIOError([&] { dir::getFileSize(at("missing")); });
  EXPECT_EQ(viaString, catchIOError([&] { foldera::getFileSize(d.path("missing")); }));
  EXPECT_EQ(viaString, callError("getFileSize:stat", ENOENT, d.at("missing")));
  EXPECT_EQ(catchIOError([&] { dir::listDirectory(at("missing")); }),
            catchIOError([&] { foldera::listDirectory(d.path("missing")); }));
}

// `listDirectory` leaves out `.` and `..`, whereas `getDirectoryContents` keeps them. Results are
// sorted before comparison because directory order is unspecified.
TEST_F(FrontEndTest, ListingsAreDecoded) {
  d.dir("empty");
  EXPECT_TRUE(dir::listDirectory(at("empty")).empty());
  std::vector<String> all = dir::getDirectoryContents(at("empty"));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<String>{U".", U".."}));
  d.file("empty/one");
  dir::createDirectory(at("empty/two"));
  std::vector<String> names = dir::listDirectory(at("empty"));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<String>{U"one", U"two"}));
}

// The byte 0xff never occurs in valid UTF-8, so the name can reach the file system again only if
// decoding keeps enough to restore that byte. Size 3, the length of `abc`, and the empty listing
// after removal show that the same entry was found.
TEST_F(FrontEndTest, AnUndecodableNameComesBackAsItWasWritten) {
  d.file(std::string("\xff-name"), "abc");
  const std::vector<String> names = dir::listDirectory(at(""));
  ASSERT_EQ(names.size(), 1u);
  // `at("")` already ends in a slash, so the path contains `//`, which POSIX resolves like a
  // single one.
  const String full = at("") + U"/" + names[0];
  EXPECT_EQ(dir::getFileSize(full), platform::Integer(3));
  dir::removeFile(full);
  EXPECT_TRUE(dir::listDirectory(at("")).empty());
}

TEST_F(FrontEndTest, SearchesDecodeWhatTheTestSees) {
  d.dir("a");
  d.dir("b");
  d.file("b/name");
  std::vector<String> seen;
  auto test = [&](const String& p) {
    seen.push_back(p);
    return true;
  };
  // The predicate runs only for candidates that exist: `missing` and `a` contribute no call, so
  // `seen` holds one path although three directories were searched.
  EXPECT_EQ(dir::findFileWith(test, {at("missing"), at("a"), at("b")}, U"name"), at("b/name"));
  EXPECT_EQ(seen, (std::vector<String>{at("b/name")}));
  EXPECT_EQ(dir::findFile({at("a")}, U"name"), std::nullopt);
  // A directory given twice is searched twice, and its match is not deduplicated.
  EXPECT_EQ(dir::findFiles({at("b"), at("b")}, U"name"), (std::vector<String>{at("b/name"), at("b/name")}));
}

TEST_F(FrontEndTest, LinksTimesAndTheCurrentDirectory) {
  d.dir("dir");
  // The target is relative to the directory holding the link, so `dir` means the scratch
  // directory's own entry, whatever the working directory is.
  dir::createDirectoryLink(U"dir", at("link"));
  EXPECT_EQ(dir::getSymbolicLinkTarget(at("link")), U"dir");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  EXPECT_EQ(dir::isSymbolicLink(at("link")), dir::pathIsSymbolicLink(at("link")));
  EXPECT_EQ(catchIOError([&] { dir::isSymbolicLink(at("missing")); }),
            catchIOError([&] { dir::pathIsSymbolicLink(at("missing")); }));
#pragma GCC diagnostic pop
  EXPECT_EQ(dir::getModificationTime(at("dir")), foldera::getModificationTime(d.path("dir")));
  // Declared inside the test, so the old working directory is restored before the fixture member
  // `d` removes the tree.
  CwdGuard cwd;
  EXPECT_EQ(dir::withCurrentDirectory(at("link"), [] { return dir::makeRelativeToCurrentDirectory(U"x"); }), U"x");
  // The expected value is read back from the system after entering `dir`, so it stays right even
  // when the path to the scratch directory itself contains links.
  EXPECT_EQ(dir::canonicalizePath(at("link")), dir::withCurrentDirectory(at("dir"), [] { return dir::getCurrentDirectory(); }));
}

TEST_F(FrontEndTest, PureHelpersAndConstants) {
  EXPECT_EQ(dir::exeExtension(), U"");
  const dir::Permissions p = dir::setOwnerExecutable(true, dir::emptyPermissions);
  EXPECT_EQ(p, (dir::Permissions{false, false, true, false}));
}

TEST_F(FrontEndTest, LocationsAreDecoded) {
  EnvGuard env;
  env.set("HOME", "/home/u");
  // With this variable unset the configuration path must come from `HOME`, giving
  // `/home/u/.config/app`. A value inherited from the user's environment would change the result.
  env.unset("XDG_CONFIG_HOME");
  env.set("XDG_CONFIG_DIRS", "/a:rel:/b");
  env.set("TMPDIR", "/t");
  EXPECT_EQ(dir::getHomeDirectory(), U"/home/u");
  EXPECT_EQ(dir::getAppUserDataDirectory(U"app"), U"/home/u/.app");
  EXPECT_EQ(dir::getXdgDirectory(dir::XdgConfig, U"app"), U"/home/u/.config/app");
  EXPECT_EQ(dir::getXdgDirectoryList(dir::XdgConfigDirs), (std::vector<String>{U"/a", U"rel", U"/b"}));
  EXPECT_EQ(dir::getTemporaryDirectory(), U"/t");
  EXPECT_EQ(dir::getUserDocumentsDirectory(), U"/home/u");
}

}  // namespace
