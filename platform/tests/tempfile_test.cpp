// New temporary files: fresh names from the template, exclusive creation, a write handle,
// and the errors of a missing directory and of refused arguments.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include <platform/System/IO/Error.hpp>
#include <platform/System/IO/TempFile.hpp>

using namespace platform;

namespace {

// Gives each test a directory of its own, made before it and removed after it, so that names left
// by one test never meet those of another.
class TempFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tempfileXXXXXX";
    // mkdtemp writes the fresh name over the six X's in place, so it needs a writable buffer, and
    // dir_ is set only once that has succeeded.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(TempFileTest, FreshNamesOfTheTemplateShapeInTheDirectory) {
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    auto [path, h] = openBinaryTempFile(std::string_view(dir_), ".copyFile.tmp");
    EXPECT_TRUE(seen.insert(path).second);
    std::string prefix = dir_ + "/.copyFile";
    // Six fresh characters go between the stem and the extension: ".copyFile", six more and ".tmp"
    // make 19 after the slash. The leading dot belongs to the stem.
    ASSERT_EQ(path.size(), prefix.size() + 6 + 4) << path;
    EXPECT_EQ(path.substr(0, prefix.size()), prefix);
    EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
    hPut(h, ByteString::pack(std::string_view("data")));
    // Closed before stat, so that bytes the handle may still buffer count in the size.
    hClose(h);
    struct ::stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

TEST_F(TempFileTest, CharacterFormAndTemplateWithoutExtension) {
  auto [path, h] = openBinaryTempFile(fromUtf8(dir_), String(U"plain"));
  hClose(h);
  EXPECT_EQ(toUtf8(path).substr(0, dir_.size() + 6), dir_ + "/plain");
  // With no dot in the template the six characters end the name: a slash, five for "plain", then
  // six.
  EXPECT_EQ(path.size(), dir_.size() + 1 + 5 + 6);
}

TEST_F(TempFileTest, MissingDirectoryAndRefusedArguments) {
  std::string missing = dir_ + "/missing";
  try {
    openBinaryTempFile(std::string_view(missing), "x.tmp");
    ADD_FAILURE() << "no error";
  } catch (const IOError& e) {
    EXPECT_EQ(e.ioe_type, IOErrorType::NoSuchThing);
    EXPECT_EQ(e.ioe_location, U"openBinaryTempFile");
    EXPECT_EQ(e.ioe_errno, std::optional<int>(ENOENT));
    EXPECT_EQ(e.ioe_filename, std::optional<String>(fromUtf8(missing)));
  }
  // The explicit length 3 keeps the NUL and the b after it; built from the bare literal, the view
  // would stop at "a".
  for (std::string_view tmpl : {std::string_view("a/b.tmp"), std::string_view("a\0b", 3)}) {
    try {
      openBinaryTempFile(std::string_view(dir_), tmpl);
      ADD_FAILURE() << "no error";
    } catch (const IOError& e) {
      EXPECT_EQ(e.ioe_type, IOErrorType::InvalidArgument);
      EXPECT_EQ(e.ioe_location, U"openBinaryTempFile");
    }
  }
}

}  // namespace
