// Existence tests, file size and listing on real files.
#include <algorithm>

#include "ops_fixture.hpp"

namespace {

using namespace opstest;
using platform::Integer;

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.file("file", "12345");
    d.dir("dir");
    d.link("dir", "linkToDir");
    d.link("file", "linkToFile");
    d.link("missing", "dangling");
    d.fifo("pipe");
  }
  ScratchDir d;
};

// One row holds an entry below the scratch directory and the answers expected from the three
// existence tests.
struct Existence {
  const char* entry;
  bool path, file, directory;
};

TEST_F(QueryTest, ExistenceTestsFollowLinksAndAnswerFalseForMissing) {
  // A file here means anything that exists and is not a directory, so the pipe counts as one. The
  // dangling link is false throughout because its target is examined, and file/below is false
  // although the system reports ENOTDIR rather than ENOENT.
  const Existence table[] = {
      {"file", true, true, false},       {"dir", true, false, true},       {"linkToDir", true, false, true},
      {"linkToFile", true, true, false}, {"dangling", false, false, false}, {"pipe", true, true, false},
      {"missing", false, false, false},  {"file/below", false, false, false},
  };
  for (const Existence& e : table) {
    const OsPath p = d.path(e.entry);
    EXPECT_EQ(foldera::doesPathExist(p), e.path) << e.entry;
    EXPECT_EQ(foldera::doesFileExist(p), e.file) << e.entry;
    EXPECT_EQ(foldera::doesDirectoryExist(p), e.directory) << e.entry;
  }
  // The empty path does not stand for the current directory in these tests.
  EXPECT_FALSE(foldera::doesPathExist(OsPath{}));
  EXPECT_FALSE(foldera::doesFileExist(OsPath{}));
  EXPECT_FALSE(foldera::doesDirectoryExist(OsPath{}));
}

TEST_F(QueryTest, ExistenceTestsAnswerFalseForANulByte) {
  // The explicit length keeps the NUL in the string. The part before it names an existing file, so
  // a path cut short at the NUL would wrongly answer true.
  const OsPath p = P(d.at("file") + std::string("\0x", 2));
  EXPECT_FALSE(foldera::doesPathExist(p));
  EXPECT_FALSE(foldera::doesFileExist(p));
  EXPECT_FALSE(foldera::doesDirectoryExist(p));
}

TEST_F(QueryTest, PathIsDirectoryRaisesForADanglingLink) {
  EXPECT_TRUE(foldera::pathIsDirectory(d.path("linkToDir")));
  EXPECT_FALSE(foldera::pathIsDirectory(d.path("file")));
  // Where doesDirectoryExist answers false, pathIsDirectory passes the failure of stat on to its
  // caller.
  EXPECT_EQ(catchIOError([&] { foldera::pathIsDirectory(d.path("dangling")); }),
            callError("pathIsDirectory:stat", ENOENT, d.at("dangling")));
}

TEST_F(QueryTest, FileSizeFollowsLinks) {
  EXPECT_EQ(foldera::getFileSize(d.path("file")), Integer(5));
  EXPECT_EQ(foldera::getFileSize(d.path("linkToFile")), Integer(5));
}

TEST_F(QueryTest, FileSizeErrorsCarryTheirSixFields) {
  EXPECT_EQ(catchIOError([&] { foldera::getFileSize(d.path("missing")); }),
            callError("getFileSize:stat", ENOENT, d.at("missing")));
  EXPECT_EQ(catchIOError([&] { foldera::getFileSize(d.path("file/below")); }),
            callError("getFileSize:stat", ENOTDIR, d.at("file/below")));
  EXPECT_EQ(catchIOError([&] { foldera::getFileSize(OsPath{}); }), callError("getFileSize:stat", ENOENT, ""));
}

TEST_F(QueryTest, APathWithANulByteIsRefusedBeforeAnySystemCall) {
  // The length 5 counts the NUL; without it the string would end after "fi".
  const IOError e = catchIOError([&] { foldera::getFileSize(P(std::string("fi\0le", 5))); });
  EXPECT_EQ(e.ioe_type, IOErrorType::InvalidArgument);
  // Twelve characters are exactly the prefix "getFileSize:", so the test leaves the rest of the
  // location open.
  EXPECT_EQ(e.ioe_location.substr(0, 12), U"getFileSize:");
  EXPECT_TRUE(e.ioe_filename.has_value());
}

TEST_F(QueryTest, PermissionDeniedOnAnAncestor) {
  // Root may search a directory of any mode, so the refusals appear only when the body runs
  // unprivileged.
  foldera::test::asUnprivilegedUser(d.str(), [&] {
    d.dir("locked");
    d.file("locked/inside", "x");
    ::chmod(d.at("locked").c_str(), 0);
    // The existence tests turn EACCES into false, so false does not prove that the entry is
    // missing. getFileSize reports the same condition as an error.
    EXPECT_FALSE(foldera::doesPathExist(d.path("locked/inside")));
    EXPECT_FALSE(foldera::doesFileExist(d.path("locked/inside")));
    EXPECT_EQ(catchIOError([&] { foldera::getFileSize(d.path("locked/inside")); }),
              callError("getFileSize:stat", EACCES, d.at("locked/inside")));
    // The location names getDirectoryContents although listDirectory was called, so callers cannot
    // tell the two apart by the error.
    EXPECT_EQ(catchIOError([&] { foldera::listDirectory(d.path("locked")); }),
              callError("getDirectoryContents:opendir", EACCES, d.at("locked")));
  });
}

TEST_F(QueryTest, ListingsOfAnEmptyDirectory) {
  d.dir("empty");
  EXPECT_TRUE(foldera::listDirectory(d.path("empty")).empty());
  // getDirectoryContents keeps the two dot entries that listDirectory leaves out, so even an empty
  // directory yields two names.
  std::vector<OsPath> all = foldera::getDirectoryContents(d.path("empty"));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<OsPath>{P("."), P("..")}));
}

TEST_F(QueryTest, ListDirectoryGivesBareNamesWithoutDots) {
  d.dir("many");
  std::vector<OsPath> expected;
  for (int i = 0; i < 50; ++i) {
    d.file("many/f" + std::to_string(i));
    expected.push_back(P("f" + std::to_string(i)));
  }
  // Only "." and ".." are dropped; another name that starts with a dot has to stay in the listing.
  d.file("many/.hidden");
  expected.push_back(P(".hidden"));
  std::vector<OsPath> got = foldera::listDirectory(d.path("many"));
  // Neither the system's order nor the order of creation is promised, so both sides are sorted.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

TEST_F(QueryTest, ListingErrorsNameTheDirectory) {
  EXPECT_EQ(catchIOError([&] { foldera::listDirectory(d.path("file")); }),
            callError("getDirectoryContents:opendir", ENOTDIR, d.at("file")));
  EXPECT_EQ(catchIOError([&] { foldera::getDirectoryContents(d.path("missing")); }),
            callError("getDirectoryContents:opendir", ENOENT, d.at("missing")));
  // An empty path fails in opendir with ENOENT instead of listing the current directory.
  EXPECT_EQ(catchIOError([&] { foldera::listDirectory(OsPath{}); }), callError("getDirectoryContents:opendir", ENOENT, ""));
}

}  // namespace
