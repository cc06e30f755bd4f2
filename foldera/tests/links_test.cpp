// Symbolic links on real files.
#include "ops_fixture.hpp"

namespace {

using namespace opstest;

class LinksTest : public ::testing::Test {
 protected:
  ScratchDir d;
};

// `sub/l` stores just `a`, which resolves beside the link to `sub/a`; the scratch root has no `a`,
// so `doesFileExist` succeeds only by that rule. The second target keeps its `..` and doubled
// slash, so nothing is normalized on the way in or out.
TEST_F(LinksTest, TheTargetIsStoredAndReadBackExactly) {
  d.dir("sub");
  d.file("sub/a");
  foldera::createFileLink(P("a"), d.path("sub/l"));
  EXPECT_EQ(foldera::getSymbolicLinkTarget(d.path("sub/l")), P("a"));
  EXPECT_TRUE(foldera::doesFileExist(d.path("sub/l")));
  foldera::createDirectoryLink(P("../nowhere//x"), d.path("odd"));
  EXPECT_EQ(foldera::getSymbolicLinkTarget(d.path("odd")), P("../nowhere//x"));
}

TEST_F(LinksTest, LinksToMissingTargetsAndToFilesAreMadeWithoutChecks) {
  foldera::createFileLink(d.path("missing"), d.path("dangling"));
  EXPECT_TRUE(foldera::pathIsSymbolicLink(d.path("dangling")));
  d.file("plain");
  // The directory variant accepts a regular file as its target, and the resulting link still leads
  // to that file.
  foldera::createDirectoryLink(d.path("plain"), d.path("dirLinkToFile"));
  EXPECT_TRUE(foldera::pathIsSymbolicLink(d.path("dirLinkToFile")));
  EXPECT_TRUE(foldera::doesFileExist(d.path("dirLinkToFile")));
}

TEST_F(LinksTest, PathIsSymbolicLinkLooksAtTheEntryItself) {
  d.dir("dir");
  d.link("dir", "linkToDir");
  EXPECT_TRUE(foldera::pathIsSymbolicLink(d.path("linkToDir")));
  EXPECT_FALSE(foldera::pathIsSymbolicLink(d.path("dir")));
  EXPECT_EQ(catchIOError([&] { foldera::pathIsSymbolicLink(d.path("missing")); }),
            callError("pathIsSymbolicLink:lstat", ENOENT, d.at("missing")));
  // An empty path fails with ENOENT, and the error carries an empty file name rather than none.
  EXPECT_EQ(catchIOError([&] { foldera::pathIsSymbolicLink(OsPath{}); }), callError("pathIsSymbolicLink:lstat", ENOENT, ""));
}

TEST_F(LinksTest, CreatingOverAnExistingEntryFailsAndKeepsIt) {
  d.file("taken", "keep");
  // The error names the entry that was to be created, not the target `x`.
  EXPECT_EQ(catchIOError([&] { foldera::createFileLink(P("x"), d.path("taken")); }),
            callError("createFileLink:symlink", EEXIST, d.at("taken")));
  EXPECT_FALSE(foldera::pathIsSymbolicLink(d.path("taken")));
  // Both functions fail in the same `symlink` call, so only the leading part of the location tells
  // them apart.
  EXPECT_EQ(catchIOError([&] { foldera::createDirectoryLink(P("x"), d.path("taken")); }).ioe_location,
            U"createDirectoryLink:symlink");
}

// Given a link to a directory, the call removes the link and leaves the directory's contents
// alone. A real directory is refused, because the operation is `unlink` and not `rmdir`.
TEST_F(LinksTest, RemoveDirectoryLinkRemovesOnlyTheLink) {
  d.dir("dir");
  d.file("dir/inside");
  d.link("dir", "linkToDir");
  foldera::removeDirectoryLink(d.path("linkToDir"));
  EXPECT_FALSE(d.exists("linkToDir"));
  EXPECT_TRUE(d.exists("dir/inside"));
  const IOError e = catchIOError([&] { foldera::removeDirectoryLink(d.path("dir")); });
  // The errno is not compared: for `unlink` on a directory, Linux reports EISDIR where POSIX names
  // EPERM.
  EXPECT_EQ(e.ioe_location, U"removeDirectoryLink:unlink");
  EXPECT_EQ(e.ioe_filename, S(d.at("dir")));
  EXPECT_TRUE(d.exists("dir/inside"));
}

// `readlink` gives EINVAL for an entry that exists but is no link, and ENOENT for the empty path.
TEST_F(LinksTest, ReadingANonLinkFails) {
  d.file("plain");
  EXPECT_EQ(catchIOError([&] { foldera::getSymbolicLinkTarget(d.path("plain")); }),
            callError("getSymbolicLinkTarget:readlink", EINVAL, d.at("plain")));
  EXPECT_EQ(catchIOError([&] { foldera::getSymbolicLinkTarget(OsPath{}); }),
            callError("getSymbolicLinkTarget:readlink", ENOENT, ""));
}

}  // namespace
