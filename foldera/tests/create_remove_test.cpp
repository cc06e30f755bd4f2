// Creating directories (with and without parents) and removing files, directories and
// trees, including trees changed by someone else while they are removed.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

#include <functional>

#include <foldera/System/Directory/OsPath/Create.hpp>

#include "fs_fixture.hpp"

namespace foldera::test {
namespace {

using platform::IOErrorType;

class CreateDir : public TempDir {};

TEST_F(CreateDir, EmptyPathDoesNothing) {
  // mkdir would answer ENOENT for an empty path, so the empty case has to end before any call is
  // made.
  EXPECT_NO_THROW(createDirectoryIfMissing(false, P("")));
  EXPECT_NO_THROW(createDirectoryIfMissing(true, P("")));
}

TEST_F(CreateDir, WithoutParentsAMissingParentIsTheMkdirError) {
  // Without the parents flag the one mkdir on the full path fails, and its error comes out
  // unchanged, naming "a/b" and not the missing "a".
  expectError(catchIOError([&] { createDirectoryIfMissing(false, path("a/b")); }),
              {IOErrorType::NoSuchThing, U"mkdir", ENOENT, at("a/b")});
  EXPECT_FALSE(exists(at("a")));
}

TEST_F(CreateDir, WithParentsCreatesTheMissingChainWithMode777) {
  ASSERT_EQ(::mkdir(at("a").c_str(), 0700), 0);
  // With a umask of 0 the modes on disk are exactly those passed to mkdir, for the intermediate
  // directory as well as the last one.
  mode_t old = ::umask(0);
  createDirectoryIfMissing(true, path("a/b/c"));
  // Doubled and trailing separators must not count as segments with empty names.
  createDirectoryIfMissing(true, path("x//y/"));
  ::umask(old);
  EXPECT_EQ(modeOf(at("a/b")), 0777u);
  EXPECT_EQ(modeOf(at("a/b/c")), 0777u);
  EXPECT_TRUE(exists(at("x/y")));
}

TEST_F(CreateDir, ExistingDirectoriesAndLinksAreAccepted) {
  ASSERT_EQ(::mkdir(at("d").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("d", at("l").c_str()), 0);
  // mkdir reports EEXIST for a dangling link too. The call accepts that without creating the
  // link's target, as the last check of this test shows.
  ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
  for (const std::string& p : {at("d"), std::string("/"), at("l"), at("dangling")}) {
    EXPECT_NO_THROW(createDirectoryIfMissing(false, P(p))) << p;
    EXPECT_NO_THROW(createDirectoryIfMissing(true, P(p))) << p;
  }
  EXPECT_FALSE(exists(at("nowhere")));
}

TEST_F(CreateDir, AFileInTheWay) {
  writeFile(at("f"), "");
  // The same EEXIST that is accepted for a directory must be raised when the existing entry is a
  // regular file.
  expectError(catchIOError([&] { createDirectoryIfMissing(true, path("f")); }),
              {IOErrorType::AlreadyExists, U"mkdir", EEXIST, at("f")});
  ASSERT_EQ(::mkdir(at("a").c_str(), 0700), 0);
  writeFile(at("a/b"), "");
  // The parent exists but is a file, so the system answers ENOTDIR. There is no missing parent to
  // create, and the error names the full path that was asked for.
  expectError(catchIOError([&] { createDirectoryIfMissing(true, path("a/b/c")); }),
              {IOErrorType::InappropriateType, U"mkdir", ENOTDIR, at("a/b/c")});
}

TEST_F(CreateDir, PermissionDeniedWhereTheDirectoryIsMissing) {
  asUnprivilegedUser(root_, [&] {
    // Made by the unprivileged user, who can enter and list it; the missing write bit is what
    // refuses the new entry. The expected error is therefore EACCES for the full path.
    ASSERT_EQ(::mkdir(at("ro").c_str(), 0500), 0);
    expectError(catchIOError([&] { createDirectoryIfMissing(true, path("ro/x")); }),
                {IOErrorType::PermissionDenied, U"mkdir", EACCES, at("ro/x")});
  });
}

TEST_F(CreateDir, SingleCallsRaiseThePlatformError) {
  expectError(catchIOError([&] { createDirectory(path("a/b")); }),
              {IOErrorType::NoSuchThing, U"mkdir", ENOENT, at("a/b")});
  ASSERT_EQ(::mkdir(at("d").c_str(), 0700), 0);
  // Linux answers EISDIR when unlink is given a directory, which becomes InappropriateType.
  expectError(catchIOError([&] { removeFile(path("d")); }), {IOErrorType::InappropriateType, U"unlink", EISDIR, at("d")});
  writeFile(at("d/f"), "");
  // A single removal does not touch the contents: the directory has to be empty, so the same call
  // succeeds once f has been removed.
  expectError(catchIOError([&] { removeDirectory(path("d")); }),
              {IOErrorType::UnsatisfiedConstraints, U"rmdir", ENOTEMPTY, at("d")});
  removeFile(path("d/f"));
  removeDirectory(path("d"));
  EXPECT_FALSE(exists(at("d")));
}

TEST_F(CreateDir, EmbeddedNulIsRefusedBeforeAnySystemCall) {
  // Cut off at the NUL, this path would name x. That x does not exist after the refused call shows
  // that mkdir did not run on the shortened name.
  OsPath bad = P(std::string(at("x")) + std::string("\0y", 2));
  expectError(catchIOError([&] { createDirectory(bad); }),
              {IOErrorType::InvalidArgument, U"mkdir", std::nullopt, B(bad), U"embedded NUL in the path"});
  EXPECT_FALSE(exists(at("x")));
  // The removals look at the path with lstat before anything else, so the refusal is reported at
  // that step, after the name of the public call.
  IOError e = catchIOError([&] { removePathForcibly(bad); });
  EXPECT_EQ(e.ioe_type, IOErrorType::InvalidArgument);
  EXPECT_EQ(e.ioe_location, U"removePathForcibly:lstat");
  e = catchIOError([&] { removeDirectoryRecursive(bad); });
  EXPECT_EQ(e.ioe_location, U"removeDirectoryRecursive:lstat");
}

// A path of many short segments: the prefixes are never all held at once, and the
// deepest one is tried first and refused by the system.
TEST_F(CreateDir, APathOfManySegmentsIsTheMkdirError) {
  std::string rel = "m";
  // 20000 segments of two bytes make a path of over 40000, far beyond the 4096 that Linux takes in
  // one call.
  for (int i = 0; i < 20000; ++i) rel += "/x";
  IOError e = catchIOError([&] { createDirectoryIfMissing(true, path(rel)); });
  // ENAMETOOLONG does not mean a missing parent, so it is raised without trying the shorter
  // prefixes; otherwise "m" would have been created.
  EXPECT_EQ(e.ioe_errno, std::optional<int>(ENAMETOOLONG));
  EXPECT_EQ(platform::toUtf8(e.ioe_location), "mkdir");
  EXPECT_FALSE(exists(at("m")));
}

// ---- recursive removal ------------------------------------------------------------------

class RemoveTree : public TempDir {
 protected:
  // tree/{f, sub/{g, deeper/h}, link -> ../outside}, outside/keep
  void build() {
    ASSERT_EQ(::mkdir(at("tree").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at("tree/sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at("tree/sub/deeper").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(at("outside").c_str(), 0700), 0);
    writeFile(at("tree/f"), "f");
    writeFile(at("tree/sub/g"), "g");
    writeFile(at("tree/sub/deeper/h"), "h");
    writeFile(at("outside/keep"), "keep");
    // A relative link target is resolved from the directory that holds the link, so from tree this
    // leads to the sibling outside.
    ASSERT_EQ(::symlink("../outside", at("tree/link").c_str()), 0);
  }
  // The hook is shared by the whole process, so it is cleared here as well, for the case that a
  // test ended before its own reset. Left set, it would act during later tests.
  void TearDown() override {
    Internal::detail::setRemovalStepHook(nullptr);
    TempDir::TearDown();
  }
};

TEST_F(RemoveTree, RemovesEverythingButNeverFollowsLinks) {
  build();
  removeDirectoryRecursive(path("tree"));
  EXPECT_FALSE(exists(at("tree")));
  EXPECT_EQ(readFile(at("outside/keep")), "keep");
}

TEST_F(RemoveTree, RefusesLinksAndFiles) {
  build();
  // The link leads to a directory and is refused all the same: the type of the entry itself
  // counts, not that of its target. No system call failed, so there is no errno.
  for (std::string p : {at("tree/link"), at("tree/f")}) {
    expectError(catchIOError([&] { removeDirectoryRecursive(P(p)); }),
                {IOErrorType::InappropriateType, U"removeDirectoryRecursive", std::nullopt, p, U"not a directory"});
  }
  EXPECT_TRUE(exists(at("tree/link")));
  EXPECT_EQ(readFile(at("outside/keep")), "keep");
  expectError(catchIOError([&] { removeDirectoryRecursive(path("missing")); }),
              {IOErrorType::NoSuchThing, U"removeDirectoryRecursive:lstat", ENOENT, at("missing")});
}

TEST_F(RemoveTree, ADeepFailureCarriesEveryLevelAndStops) {
  asUnprivilegedUser(root_, [&] {
    build();
    // Without the write bit deeper can be listed but h cannot be unlinked from it, so the failure
    // arises at the deepest level.
    ASSERT_EQ(::chmod(at("tree/sub/deeper").c_str(), 0500), 0);
    IOError e = catchIOError([&] { removeDirectoryRecursive(path("tree")); });
    // Each directory entered adds one pair of names: contents of tree, path and contents of sub,
    // path and contents of deeper, then the path of h and the failing unlinkat.
    expectError(e, {IOErrorType::PermissionDenied,
                    U"removeDirectoryRecursive:removeContentsRecursive:removePathRecursive:removeContentsRecursive:"
                    U"removePathRecursive:removeContentsRecursive:removePathRecursive:unlinkat",
                    EACCES, at("tree/sub/deeper/h")});
    EXPECT_TRUE(exists(at("tree/sub/deeper/h")));
  });
}

TEST_F(RemoveTree, ForciblyRemovesAMissingPathAFileAndLockedDirectories) {
  // A path that is already gone counts as success here, whereas removeDirectoryRecursive raises
  // NoSuchThing for it.
  EXPECT_NO_THROW(removePathForcibly(path("missing")));
  writeFile(at("file"), "");
  removePathForcibly(path("file"));
  EXPECT_FALSE(exists(at("file")));
  build();
  // Mode 0 bars listing and entering, and 0100 allows entering but not listing or removing. The
  // removal has to give itself access to each directory before it can empty it.
  ASSERT_EQ(::chmod(at("tree/sub/deeper").c_str(), 0), 0);
  ASSERT_EQ(::chmod(at("tree/sub").c_str(), 0100), 0);
  // An unusual mode that serves as a marker: if the step that opens up directories followed the
  // link, 0500 would not survive.
  ASSERT_EQ(::chmod(at("outside").c_str(), 0500), 0);
  removePathForcibly(path("tree"));
  EXPECT_FALSE(exists(at("tree")));
  EXPECT_EQ(readFile(at("outside/keep")), "keep");
  // The link was removed, not followed: the outside directory's mode is as it was.
  EXPECT_EQ(modeOf(at("outside")), 0500u);
}

// Runs the action on a thread with a small stack, so that a walk whose stack use grows with
// the tree's depth fails here at a depth a test can afford.
void onSmallStack(const std::function<void()>& action) {
  pthread_attr_t attr;
  ASSERT_EQ(::pthread_attr_init(&attr), 0);
  // At the depth of 600 used below, 256 KiB leaves about 436 bytes of stack per level, less than a
  // recursive walk with a few locals and a path would need.
  ASSERT_EQ(::pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  // Carries the action in and the error text out through the single pointer a thread function
  // receives. It lives in this frame, which is valid because the thread is joined before the
  // function returns.
  struct Call {
    const std::function<void()>* action;
    std::string error;
  } call{&action, {}};
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer pthread_create
  // takes. An exception leaving a thread function would end the process, so an IOError is turned
  // into text and checked after the join.
  auto run = [](void* p) -> void* {
    auto* c = static_cast<Call*>(p);
    try {
      (*c->action)();
    } catch (const IOError& e) {
      c->error = platform::toUtf8(e.displayException());
    }
    return nullptr;
  };
  ASSERT_EQ(::pthread_create(&thread, &attr, run, &call), 0);
  ASSERT_EQ(::pthread_join(thread, nullptr), 0);
  ::pthread_attr_destroy(&attr);
  EXPECT_EQ(call.error, "");
}

TEST_F(RemoveTree, DeepTreesAreRemovedOnABoundedStack) {
  constexpr int depth = 600;
  for (bool forcibly : {false, true}) {
    // The second round can create "deep" again only because the first removed it.
    ASSERT_EQ(::mkdir(at("deep").c_str(), 0700), 0);
    int fd = ::open(at("deep").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // Goes down by descriptor, opening the next level before closing the current one, so at most
    // two are open. Each level gets a directory d and an empty file f.
    for (int i = 0; i < depth; ++i) {
      ASSERT_EQ(::mkdirat(fd, "d", 0700), 0);
      ASSERT_EQ(::mknodat(fd, "f", S_IFREG | 0600, 0), 0);
      int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
      ::close(fd);
      ASSERT_GE(next, 0);
      fd = next;
    }
    ::close(fd);
    onSmallStack([&] {
      if (forcibly) {
        removePathForcibly(path("deep"));
      } else {
        removeDirectoryRecursive(path("deep"));
      }
    });
    EXPECT_FALSE(exists(at("deep"))) << forcibly;
  }
}

// Stands for a system call failing on one entry: the step hook raises the error itself.
void refuseSub(const OsPath& p) {
  // "tree/sub" has eight characters, and the length test keeps the subtraction from wrapping on a
  // shorter path. As the end is compared, entries below it such as "tree/sub/g" do not match.
  if (B(p).size() >= 8 && B(p).substr(B(p).size() - 8) == "tree/sub") {
    platform::ioError(platform::errnoToIOError(U"openat", EACCES, nullptr, platform::fromUtf8(B(p))));
  }
}

TEST_F(RemoveTree, ForciblyGoesOnAfterAFailingEntryAndRaisesItsError) {
  build();
  Internal::detail::setRemovalStepHook(refuseSub);
  // The failure at sub does not stop its siblings: f and link are still removed and the error is
  // raised afterwards. Its location has one removePathForcibly for tree and one for sub.
  IOError e = catchIOError([&] { removePathForcibly(path("tree")); });
  Internal::detail::setRemovalStepHook(nullptr);
  expectError(e, {IOErrorType::PermissionDenied, U"removePathForcibly:removePathForcibly:openat", EACCES,
                  at("tree/sub")});
  EXPECT_FALSE(exists(at("tree/f")));
  EXPECT_FALSE(exists(at("tree/link")));
  // The hook raises before the contents of sub are touched, so g is still there.
  EXPECT_TRUE(exists(at("tree/sub/g")));
  EXPECT_EQ(readFile(at("outside/keep")), "keep");
}

// ---- symbolic-link swaps while a removal runs -------------------------------------------

std::string gSwapTarget;   // the directory to replace by a link
std::string gSwapAside;    // where the real directory goes
std::string gSwapLinkTo;   // what the link points at
// Makes the swap at the moment the walk reports reaching the target, between finding a directory
// there and entering it. The hook receives only a path, so the names to use come from the globals
// above, which a test sets before installing it.
void swapForLink(const OsPath& p) {
  if (B(p) != gSwapTarget) return;
  // The directory has to be moved away first: symlink does not replace an existing entry and would
  // fail with EEXIST.
  ASSERT_EQ(::rename(gSwapTarget.c_str(), gSwapAside.c_str()), 0);
  ASSERT_EQ(::symlink(gSwapLinkTo.c_str(), gSwapTarget.c_str()), 0);
}

TEST_F(RemoveTree, ASubdirectorySwappedForALinkIsNeverFollowed) {
  for (bool forcibly : {false, true}) {
    build();
    // As a marker: a walk that followed the link and opened up the directory for removal would
    // change this mode.
    ASSERT_EQ(::chmod(at("outside").c_str(), 0500), 0);
    gSwapTarget = at("tree/sub");
    gSwapAside = at("aside");
    gSwapLinkTo = at("outside");
    Internal::detail::setRemovalStepHook(swapForLink);
    if (forcibly) {
      removePathForcibly(path("tree"));
    } else {
      removeDirectoryRecursive(path("tree"));
    }
    Internal::detail::setRemovalStepHook(nullptr);
    // The link that took the directory's place is removed like any link; what it points
    // at is untouched, permissions included.
    EXPECT_FALSE(exists(at("tree"))) << forcibly;
    EXPECT_EQ(readFile(at("outside/keep")), "keep") << forcibly;
    EXPECT_EQ(modeOf(at("outside")), 0500u) << forcibly;
    // The real directory kept its contents under its new name, so the walk did not go on deleting
    // in it after the swap.
    EXPECT_EQ(readFile(at("aside/g")), "g") << forcibly;
    // The write bit is needed to delete "keep". Both directories must be gone before the second
    // round, in which build creates outside and the hook renames to aside again.
    ASSERT_EQ(::chmod(at("outside").c_str(), 0700), 0);
    removeTreeForCleanup(at("aside"));
    removeTreeForCleanup(at("outside"));
  }
}

TEST_F(RemoveTree, TheGivenDirectorySwappedForALinkIsRefused) {
  build();
  gSwapTarget = at("tree");
  gSwapAside = at("aside");
  gSwapLinkTo = at("outside");
  Internal::detail::setRemovalStepHook(swapForLink);
  // A link in place of the given directory gets the same refusal as a link passed from the start.
  // It differs from a subdirectory swapped during the walk, where the link is simply removed as an
  // entry.
  expectError(catchIOError([&] { removeDirectoryRecursive(path("tree")); }),
              {IOErrorType::InappropriateType, U"removeDirectoryRecursive", std::nullopt, at("tree"),
               U"not a directory"});
  Internal::detail::setRemovalStepHook(nullptr);
  EXPECT_EQ(readFile(at("outside/keep")), "keep");
  // The real directory, now at aside, has lost nothing: the swap was noticed before the first
  // entry was removed.
  EXPECT_EQ(readFile(at("aside/f")), "f");
}

TEST_F(RemoveTree, ForciblyTheGivenDirectorySwappedForALinkRemovesOnlyTheLink) {
  build();
  gSwapTarget = at("tree");
  gSwapAside = at("aside");
  gSwapLinkTo = at("outside");
  Internal::detail::setRemovalStepHook(swapForLink);
  // The forcible removal accepts any kind of entry, so it does not refuse the link but unlinks it,
  // and leaves both the link's target and the directory that was moved aside as they were.
  removePathForcibly(path("tree"));
  Internal::detail::setRemovalStepHook(nullptr);
  EXPECT_FALSE(exists(at("tree")));
  EXPECT_EQ(readFile(at("outside/keep")), "keep");
  EXPECT_EQ(readFile(at("aside/f")), "f");
}

}  // namespace
}  // namespace foldera::test
