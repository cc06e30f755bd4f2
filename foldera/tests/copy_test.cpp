// Copying: the replacing copy through a temporary file, the in-place copy with metadata,
// copies onto the file itself, unreadable sources and the error fields.
#include <dirent.h>
#include <sys/stat.h>

#include <foldera/System/Directory/Internal/Posix.hpp>
#include <foldera/System/Directory/OsPath/Copy.hpp>

#include "fs_fixture.hpp"

namespace foldera::test {
namespace {

using platform::IOErrorType;

// Lists a directory without "." and "..", sorted because readdir gives no fixed order. A directory
// that cannot be opened gives the same empty list as one with no entries.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return names;
  while (struct dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Identifies the file behind a name: rewriting a file keeps its inode number, while renaming
// another file over it brings a new one. stat follows links.
ino_t inodeOf(const std::string& p) {
  struct ::stat st;
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_ino;
}

class Copy : public TempDir {
 protected:
  // The pattern has a period of 251, a prime, so it does not line up with buffers whose size is a
  // power of two: byte 4096 is 80, not 0. A lost or repeated buffer therefore shifts the data and
  // shows in the comparison.
  std::string big() const {
    std::string s(300000, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(i % 251);
    return s;
  }
};

TEST_F(Copy, CopyFileGivesContentsAndPermissionsAndLeavesNoTemporaryFile) {
  writeFile(at("src"), big());
  ASSERT_EQ(::chmod(at("src").c_str(), 0751), 0);
  copyFile(path("src"), path("dst"));
  EXPECT_EQ(readFile(at("dst")), big());
  EXPECT_EQ(modeOf(at("dst")), 0751u);
  // The exact listing is what shows that the temporary file is gone, whatever name it had.
  EXPECT_EQ(entries(root_), (std::vector<std::string>{"dst", "src"}));
}

TEST_F(Copy, CopyFileReplacesAnExistingTargetInOneRename) {
  writeFile(at("src"), "new");
  writeFile(at("dst"), "old and longer");
  ino_t before = inodeOf(at("dst"));
  copyFile(path("src"), path("dst"));
  EXPECT_EQ(readFile(at("dst")), "new");
  // The temporary file and the old target exist together before the rename, so their inode numbers
  // differ. An unchanged number would mean that dst had been rewritten in place.
  EXPECT_NE(inodeOf(at("dst")), before);
}

TEST_F(Copy, CopyFileWithABareNameWorksInTheCurrentDirectory) {
  writeFile(at("src"), "x");
  // With a null buffer, glibc's getcwd allocates the result, hence the free below. The working
  // directory belongs to the whole process, so it is put back before the checks.
  char* cwd = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  // A bare name has no directory part, so the temporary file has to be made in the current
  // directory to be renamed into place there.
  copyFile(P("src"), P("dst"));
  ASSERT_EQ(::chdir(cwd), 0);
  std::free(cwd);
  EXPECT_EQ(readFile(at("dst")), "x");
  EXPECT_EQ(entries(root_), (std::vector<std::string>{"dst", "src"}));
}

TEST_F(Copy, CopyFileOntoItselfKeepsTheFile) {
  writeFile(at("f"), big());
  // The source is read into the temporary file before anything replaces f, so copying a file onto
  // itself loses nothing.
  copyFile(path("f"), path("f"));
  EXPECT_EQ(readFile(at("f")), big());
  EXPECT_EQ(entries(root_), (std::vector<std::string>{"f"}));
}

TEST_F(Copy, CopyFileFailuresLeaveTheTargetAndNoTemporaryFile) {
  writeFile(at("dst"), "old");
  writeFile(at("src"), "s");
  ASSERT_EQ(::mkdir(at("dir").c_str(), 0700), 0);
  // The location prefix shared by the failures below; what follows it tells at which step the copy
  // stopped.
  const std::u32string stages = U"copyFile:atomicCopyFileContents:withReplacementFile:";
  expectError(catchIOError([&] { copyFile(path("missing"), path("dst")); }),
              {IOErrorType::NoSuchThing, stages + U"copyFileToHandle:open", ENOENT, at("missing")});
  // A source whose reads fail: the copy stops with the read error.
  IOError e = catchIOError([&] { copyFile(path("dir"), path("dst")); });
  EXPECT_EQ(e.ioe_errno, std::optional<int>(EISDIR));
  EXPECT_EQ(e.ioe_location.rfind(stages + U"copyFileToHandle:copyData:", 0), 0u) << platform::toUtf8(e.ioe_location);
  // The temporary file is made in the target's directory, so the error names "nodir" and not the
  // file that was to go there.
  expectError(catchIOError([&] { copyFile(path("src"), path("nodir/dst")); }),
              {IOErrorType::NoSuchThing, stages + U"openBinaryTempFile", ENOENT, at("nodir")});
  // The contents are already copied when the rename is refused, so the temporary file must still
  // be removed. The refusal comes from a check on the target and carries no errno.
  expectError(catchIOError([&] { copyFile(path("src"), path("dir")); }),
              {IOErrorType::InappropriateType, stages + U"renameFile", std::nullopt, at("dir"), U"is a directory"});
  // The length 2 keeps the NUL in the string; without it the path would be that of the readable
  // src.
  OsPath nul = P(at("src") + std::string("\0x", 2));
  expectError(catchIOError([&] { copyFile(nul, path("dst")); }),
              {IOErrorType::InvalidArgument, stages + U"open", std::nullopt, B(nul), U"embedded NUL in the path"});
  // One check after all the failures: the target's contents and the listing are as they were
  // before the first.
  EXPECT_EQ(readFile(at("dst")), "old");
  EXPECT_EQ(entries(root_), (std::vector<std::string>{"dir", "dst", "src"}));
  EXPECT_TRUE(entries(at("dir")).empty());
  // Root is not held back by mode bits, so these refusals can only be provoked as an ordinary
  // user.
  asUnprivilegedUser(root_, [&] {
    ASSERT_EQ(::chmod(at("src").c_str(), 0), 0);
    expectError(catchIOError([&] { copyFile(path("src"), path("dst")); }),
                {IOErrorType::PermissionDenied, stages + U"copyFileToHandle:open", EACCES, at("src")});
    // Mode 0500 allows entering dir but not creating in it. src is made readable again so that
    // creating the temporary file is the step that fails.
    ASSERT_EQ(::chmod(at("dir").c_str(), 0500), 0);
    ASSERT_EQ(::chmod(at("src").c_str(), 0600), 0);
    expectError(catchIOError([&] { copyFile(path("src"), path("dir/x")); }),
                {IOErrorType::PermissionDenied, stages + U"openBinaryTempFile", EACCES, at("dir")});
    EXPECT_EQ(readFile(at("dst")), "old");
    EXPECT_EQ(entries(root_), (std::vector<std::string>{"dir", "dst", "src"}));
  });
}

TEST_F(Copy, WithMetadataCopiesModeAndTimesToTheNanosecondAndTruncates) {
  writeFile(at("src"), "short");
  writeFile(at("dst"), "a much longer old content");
  ASSERT_EQ(::chmod(at("src").c_str(), 0640), 0);
  // The first entry is the access time and the second the modification time; they differ so that a
  // swap shows. A copy at microsecond precision would turn 111111111 ns into 111111000.
  struct timespec ts[2] = {{1'000'000, 111'111'111}, {2'000'000, 222'222'222}};
  ASSERT_EQ(::utimensat(AT_FDCWD, at("src").c_str(), ts, 0), 0);
  copyFileWithMetadata(path("src"), path("dst"));
  struct ::stat st;  // before any read of the target moves its access time
  ASSERT_EQ(::stat(at("dst").c_str(), &st), 0);
  // The old content was longer, so a target that was not truncated would still have its tail after
  // "short".
  EXPECT_EQ(readFile(at("dst")), "short");
  EXPECT_EQ(modeOf(at("dst")), 0640u);
  EXPECT_EQ(st.st_atim.tv_sec, 1'000'000);
  EXPECT_EQ(st.st_atim.tv_nsec, 111'111'111);
  EXPECT_EQ(st.st_mtim.tv_sec, 2'000'000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 222'222'222);
}

TEST_F(Copy, InPlaceCopiesOntoTheSameFileLeaveItIntact) {
  writeFile(at("f"), big());
  // f, hard and soft now all lead to one inode, so opening one of them with truncation would empty
  // the others.
  ASSERT_EQ(::link(at("f").c_str(), at("hard").c_str()), 0);
  ASSERT_EQ(::symlink("f", at("soft").c_str()), 0);
  copyFileWithMetadata(path("f"), path("f"));
  EXPECT_EQ(readFile(at("f")), big());
  // The two paths differ as text, and neither is spelled like f, so sameness can only be found by
  // looking at the files themselves.
  Internal::copyFileContents(path("hard"), path("soft"));
  EXPECT_EQ(readFile(at("f")), big());
}

TEST_F(Copy, InPlaceCopyNeverTruncatesATargetWhoseSourceCannotBeRead) {
  writeFile(at("dst"), "precious");
  ASSERT_EQ(::mkdir(at("dir").c_str(), 0700), 0);
  // A directory opens for reading and fails at the first read. Had dst been truncated as soon as
  // the source was open, "precious" would already be lost.
  IOError e = catchIOError([&] { copyFileWithMetadata(path("dir"), path("dst")); });
  EXPECT_EQ(e.ioe_errno, std::optional<int>(EISDIR));
  EXPECT_EQ(e.ioe_location.rfind(U"copyFileWithMetadata:copyFileContents:copyData:", 0), 0u)
      << platform::toUtf8(e.ioe_location);
  // With metadata the source is examined first, so a missing one fails at stat. The plain content
  // copy below has no such step and fails at open.
  expectError(catchIOError([&] { copyFileWithMetadata(path("missing"), path("dst")); }),
              {IOErrorType::NoSuchThing, U"copyFileWithMetadata:stat", ENOENT, at("missing")});
  expectError(catchIOError([&] { Internal::copyFileContents(path("missing"), path("dst")); }),
              {IOErrorType::NoSuchThing, U"copyFileContents:open", ENOENT, at("missing")});
  asUnprivilegedUser(root_, [&] {
    writeFile(at("secret"), "s");
    ASSERT_EQ(::chmod(at("secret").c_str(), 0), 0);
    expectError(catchIOError([&] { copyFileWithMetadata(path("secret"), path("dst")); }),
                {IOErrorType::PermissionDenied, U"copyFileWithMetadata:copyFileContents:open", EACCES, at("secret")});
  });
  EXPECT_EQ(readFile(at("dst")), "precious");
  // Opening the source must not create it.
  EXPECT_FALSE(exists(at("missing")));
}

TEST_F(Copy, WithMetadataIgnoresARefusedOwnerChange) {
  asUnprivilegedUser(root_, [&] {
    // A file of another user, readable by all.
    std::string src = "/etc/hostname";
    // Root would be allowed to change the owner, so the refusal this test is about would not
    // occur.
    if (::access(src.c_str(), R_OK) != 0 || ::geteuid() == 0) return;  // none to be had here
    // An ordinary user cannot give a file to another owner. The copy must finish all the same,
    // with the contents in place.
    copyFileWithMetadata(P(src), path("dst"));
    EXPECT_EQ(readFile(at("dst")), readFile(src));
  });
}

TEST_F(Copy, OpenFileForWriteCreatesWithMode666LessTheUmask) {
  // The umask belongs to the whole process, so it is set to a known value and restored right after
  // the open. 0666 without the bits of 022 is 0644.
  mode_t old = ::umask(022);
  platform::Handle h = Internal::openFileForWrite(path("new"));
  ::umask(old);
  platform::hClose(h);
  EXPECT_EQ(modeOf(at("new")), 0644u);
}

}  // namespace
}  // namespace foldera::test
