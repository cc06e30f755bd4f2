// Permissions: reading through access checks, writing the owner bits only, copying the
// whole mode, the pure setters and the error fields.
#include <foldera/System/Directory/OsPath/Permissions.hpp>

#include "fs_fixture.hpp"

namespace foldera::test {
namespace {

using platform::IOErrorType;

// Permissions lists its fields as readable, writable, executable, searchable, so the last two tell
// a file's execute bit from a directory's.
class Perms : public TempDir {};

TEST_F(Perms, ReadingSplitsExecuteBetweenFilesAndDirectories) {
  ASSERT_EQ(::mkdir(at("d").c_str(), 0700), 0);
  writeFile(at("f"), "");
  ASSERT_EQ(::chmod(at("f").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("d", at("ld").c_str()), 0);
  EXPECT_EQ(getPermissions(path("d")), (Permissions{true, true, false, true}));
  EXPECT_EQ(getPermissions(path("f")), (Permissions{true, true, true, false}));
  EXPECT_EQ(getPermissions(path("ld")), (Permissions{true, true, false, true}));
  // With a null buffer getcwd allocates the string itself, so the test has to free it.
  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(at("d").c_str()), 0);
  // The empty path reads the current directory, so the test moves into d and back again.
  EXPECT_EQ(getPermissions(P("")), (Permissions{true, true, false, true}));
  ASSERT_EQ(::chdir(cwd), 0);
  std::free(cwd);
  asUnprivilegedUser(root_, [&] {
    // Root passes read and write checks whatever the mode says, so the false answers for mode 0100
    // show only without privileges.
    ASSERT_EQ(::chmod(at("f").c_str(), 0100), 0);
    EXPECT_EQ(getPermissions(path("f")), (Permissions{false, false, true, false}));
  });
}

TEST_F(Perms, WritingChangesOnlyTheOwnerBits) {
  writeFile(at("f"), "");
  ASSERT_EQ(::chmod(at("f").c_str(), 0664), 0);
  // Owner digit 6 (rw-) becomes 5 (r-x), while the group and other digits 6 and 4 stay, giving
  // 0564.
  setPermissions(path("f"), Permissions{true, false, true, false});
  EXPECT_EQ(modeOf(at("f")), 0564u);
  // Searchable sets the same owner execute bit as executable, even on a regular file: 5 becomes 7.
  setPermissions(path("f"), Permissions{true, true, false, true});
  EXPECT_EQ(modeOf(at("f")), 0764u);
  ASSERT_EQ(::chmod(at("f").c_str(), 04751), 0);
  // Clearing the owner digit must keep the set-user-ID bit too: 04751 becomes 04051.
  setPermissions(path("f"), emptyPermissions);
  EXPECT_EQ(modeOf(at("f")), 04051u);
}

TEST_F(Perms, CopyingTakesTheWholeMode) {
  writeFile(at("src"), "");
  writeFile(at("dst"), "");
  ASSERT_EQ(::chmod(at("src").c_str(), 0751), 0);
  ASSERT_EQ(::chmod(at("dst").c_str(), 0600), 0);
  copyPermissions(path("src"), path("dst"));
  EXPECT_EQ(modeOf(at("dst")), 0751u);
}

TEST_F(Perms, PureSetters) {
  EXPECT_EQ(setOwnerSearchable(true, emptyPermissions), (Permissions{false, false, false, true}));
  EXPECT_EQ(setOwnerExecutable(true, emptyPermissions), (Permissions{false, false, true, false}));
  EXPECT_EQ(setOwnerReadable(true, emptyPermissions), (Permissions{true, false, false, false}));
  EXPECT_EQ(setOwnerWritable(false, Permissions{true, true, true, true}), (Permissions{true, false, true, true}));
}

TEST_F(Perms, ErrorFields) {
  writeFile(at("f"), "");
  ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
  expectError(catchIOError([&] { getPermissions(path("dangling")); }),
              {IOErrorType::NoSuchThing, U"getPermissions:stat", ENOENT, at("dangling")});
  expectError(catchIOError([&] { setPermissions(path("f/x"), emptyPermissions); }),
              {IOErrorType::InappropriateType, U"setPermissions:stat", ENOTDIR, at("f/x")});
  // An empty source is an error here, not the current directory as in getPermissions.
  expectError(catchIOError([&] { copyPermissions(P(""), path("f")); }),
              {IOErrorType::NoSuchThing, U"copyPermissions:stat", ENOENT, ""});
  asUnprivilegedUser(root_, [&] {
    // chmod by a user who does not own the file gives EPERM, while the missing search permission
    // below gives EACCES; both map to PermissionDenied.
    expectError(catchIOError([&] { setPermissions(P("/"), emptyPermissions); }),
                {IOErrorType::PermissionDenied, U"setPermissions:chmod", EPERM, "/"});
    ASSERT_EQ(::mkdir(at("closed").c_str(), 0), 0);
    expectError(catchIOError([&] { getPermissions(path("closed/x")); }),
                {IOErrorType::PermissionDenied, U"getPermissions:stat", EACCES, at("closed/x")});
  });
}

}  // namespace
}  // namespace foldera::test
