// Renaming: replacement semantics, links moved rather than followed, and the error of each
// refused or failing rename.
#include <foldera/System/Directory/OsPath/Rename.hpp>

#include "fs_fixture.hpp"

namespace foldera::test {
namespace {

using platform::IOErrorType;

class Rename : public TempDir {
 protected:
  void SetUp() override {
    // The override replaces the base class's SetUp, so that one must be called explicitly, before
    // the entries are made.
    TempDir::SetUp();
    ASSERT_EQ(::mkdir(at("d").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at("full").c_str(), 0700), 0);
    writeFile(at("full/x"), "x");
    writeFile(at("f"), "f");
    writeFile(at("g"), "g");
    ASSERT_EQ(::symlink("d", at("ld").c_str()), 0);
  }
};

TEST_F(Rename, SuccessfulMoves) {
  // An existing target file is replaced without an error.
  renameFile(path("f"), path("g"));
  EXPECT_EQ(readFile(at("g")), "f");
  EXPECT_FALSE(exists(at("f")));
  renameFile(path("ld"), path("ld2"));  // the link is moved, not its target
  EXPECT_TRUE(exists(at("ld2")));
  EXPECT_TRUE(exists(at("d")));
  writeFile(at("d/inner"), "i");
  renamePath(path("d"), path("d2"));
  EXPECT_EQ(readFile(at("d2/inner")), "i");
  writeFile(at("h"), "h");
  ASSERT_EQ(::symlink("d2", at("lt").c_str()), 0);
  renameFile(path("h"), path("lt"));  // a link to a directory as target is replaced
  EXPECT_EQ(readFile(at("lt")), "h");
  ASSERT_EQ(::symlink("full", at("lfull").c_str()), 0);
  // The directory test follows the link, so lfull is accepted; the rename then moves only the
  // link, which still leads to full.
  renameDirectory(path("lfull"), path("lfull2"));  // a link to a directory counts as one
  EXPECT_EQ(readFile(at("lfull2/x")), "x");
}

TEST_F(Rename, Failures) {
  // The actions are stored first and run in the loop below. Each must fail and leave the tree as
  // it was, because all rows share one setup.
  struct Row {
    std::function<void()> action;
    ExpectedError expected;
  };
  std::vector<Row> rows;
  // Rows without an errno are refusals made by the library, with a description of their own. The
  // file name is the offending path: the source here, the target in the next row.
  rows.push_back({[&] { renameFile(path("d"), path("n")); },
                  {IOErrorType::InappropriateType, U"renameFile", std::nullopt, at("d"), U"is a directory"}});
  rows.push_back({[&] { renameFile(path("f"), path("full")); },
                  {IOErrorType::InappropriateType, U"renameFile", std::nullopt, at("full"), U"is a directory"}});
  rows.push_back({[&] { renameFile(path("missing"), path("n")); },
                  {IOErrorType::NoSuchThing, U"renameFile:renamePath:rename", ENOENT, at("missing")}});
  // A source that exists but is no directory is refused under the doubled location.
  rows.push_back({[&] { renameDirectory(path("f"), path("n")); },
                  {IOErrorType::InappropriateType, U"renameDirectory:renameDirectory", std::nullopt, at("f"),
                   U"not a directory"}});
  // A missing source already fails while its type is examined, so the location shows stat and not
  // rename.
  rows.push_back({[&] { renameDirectory(path("missing"), path("n")); },
                  {IOErrorType::NoSuchThing, U"renameDirectory:pathIsDirectory:stat", ENOENT, at("missing")}});
  // The target is the directory that is not empty, yet the error carries the source, as the other
  // failures of rename do.
  rows.push_back({[&] { renameDirectory(path("d"), path("full")); },
                  {IOErrorType::UnsatisfiedConstraints, U"renameDirectory:renamePath:rename", ENOTEMPTY, at("d")}});
  rows.push_back({[&] { renamePath(path("f/x"), path("n")); },
                  {IOErrorType::InappropriateType, U"renamePath:rename", ENOTDIR, at("f/x")}});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    expectError(catchIOError(rows[i].action), rows[i].expected);
  }
  // Nothing moved.
  EXPECT_TRUE(exists(at("d")) && exists(at("f")) && exists(at("full/x")));
  asUnprivilegedUser(root_, [&] {
    // Mode 0500 lacks the write bit, so no entry can be added to d. The error again names the
    // source g, not the closed directory.
    ASSERT_EQ(::chmod(at("d").c_str(), 0500), 0);
    expectError(catchIOError([&] { renameFile(path("g"), path("d/g")); }),
                {IOErrorType::PermissionDenied, U"renameFile:renamePath:rename", EACCES, at("g")});
  });
}

}  // namespace
}  // namespace foldera::test
