#include <foldera/System/Directory/OsPath/Create.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <foldera/System/Directory/Internal/Posix.hpp>
#include <platform/Control/Concurrent/Mask.hpp>

namespace foldera {

using namespace Internal;
using platform::IOErrorType;

namespace {

std::atomic<detail::RemovalStepHook>& removalHook() {
  static std::atomic<detail::RemovalStepHook> hook{nullptr};
  return hook;
}
void removalStep(const OsPath& path) {
  if (detail::RemovalStepHook h = removalHook().load(std::memory_order_acquire)) h(path);
}

// ---- directory creation -----------------------------------------------------------------

// The directory test under its own location, "pathIsDirectory" (stat, following links).
bool checkIsDirectory(const OsPath& path) {
  return withLocation(U"pathIsDirectory",
                      [&] { return fileTypeIsDirectory(fileTypeFromMetadata(getFileMetadata(path))); });
}

template <class Handler>
void createDir(const OsPath& dir, Handler&& handler) {
  try {
    createDirectoryInternal(dir);
  } catch (const IOError& e) {
    switch (e.ioe_type) {
      case IOErrorType::NoSuchThing:
        handler(e);
        return;
      case IOErrorType::AlreadyExists:
      case IOErrorType::PermissionDenied: {
        bool canIgnore;
        try {
          canIgnore = checkIsDirectory(dir);
        } catch (const IOError&) {
          canIgnore = e.ioe_type == IOErrorType::AlreadyExists;
        }
        if (canIgnore) return;
        throw;
      }
      default:
        throw;
    }
  }
}

// The directories deepest first: the cumulative prefixes `count`-1 down to 0 of the joined
// segments, made one at a time. A parent is tried only when its child's mkdir found it
// missing.
void createDirs(const JoinedSegments& joined, std::size_t count) {
  if (count == 0) return;
  const OsPath dir = joined.prefix(count - 1);
  if (count == 1) {
    createDir(dir, [](const IOError& e) { platform::ioError(e); });
    return;
  }
  createDir(dir, [&](const IOError&) {
    createDirs(joined, count - 1);
    createDir(dir, [](const IOError& e) { platform::ioError(e); });
  });
}

// ---- descriptors ------------------------------------------------------------------------

struct Fd {
  int fd = -1;
  explicit Fd(int f) noexcept : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The open directory's entries other than "." and "..", in stream order. Failures read
// "getDirectoryContents" with the directory's path as file name.
std::vector<std::string> listDirectoryFd(int dirFd, const OsPath& path) {
  return withLocationPath(U"getDirectoryContents", path, [&] {
    int d = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (d < 0) throwCallError(U"fcntl", path);
    DIR* dir = ::fdopendir(d);
    if (dir == nullptr) {
      int err = errno;
      ::close(d);
      throwCallErrno(U"fdopendir", err, path);
    }
    // The stream shares the descriptor's offset with the caller's copy: start at the top.
    ::rewinddir(dir);
    std::vector<std::string> names;
    int err = 0;
    while (true) {
      errno = 0;
      struct dirent* e = ::readdir(dir);
      if (e == nullptr) {
        err = errno;
        break;
      }
      std::string_view n(e->d_name);
      if (n != "." && n != "..") names.emplace_back(n);
    }
    // Closed exactly once, whatever closedir answers.
    int closeErr = ::closedir(dir) == 0 || errno == EINTR ? 0 : errno;
    if (err != 0) throwCallErrno(U"readdir", err, path);
    if (closeErr != 0) throwCallErrno(U"closedir", closeErr, path);
    return names;
  });
}

Metadata lstatAt(int parentFd, const std::string& name, const OsPath& path) {
  Metadata m;
  if (::fstatat(parentFd, name.c_str(), &m, AT_SYMLINK_NOFOLLOW) != 0) throwCallError(U"fstatat", path);
  return m;
}

void unlinkAt(int parentFd, const std::string& name, bool directory, const OsPath& path) {
  if (::unlinkat(parentFd, name.c_str(), directory ? AT_REMOVEDIR : 0) != 0) throwCallError(U"unlinkat", path);
}

bool replacedByNonDirectory(int err) noexcept { return err == ENOTDIR || err == ELOOP; }

OsPath entryPath(const OsPath& dir, const std::string& name) { return routel::combine(dir, osFromBytes(name)); }

// ---- recursive removal ------------------------------------------------------------------

// The tree removals walk with a stack of open directories rather than by recursion, so a
// deep tree cannot exhaust the call stack; the error locations are those of the nested
// steps all the same.

// One directory being emptied: its descriptor, where it is named (name in parentFd), its
// entries and the next one to remove.
struct OpenDir {
  std::unique_ptr<Fd> dir;
  int parentFd;
  std::string name;
  OsPath path;
  std::vector<std::string> entries;
  std::size_t next = 0;
};

// The location chain of an error met at depth `depth` (number of directories being
// emptied), inside a "removePathRecursive" step of the deepest one when `inEntry`:
// innermost first, every level adds "removeContentsRecursive" and every level below the
// top one the "removePathRecursive" of its parent's entry.
IOError recursiveLocation(IOError e, std::size_t depth, bool inEntry) {
  if (inEntry) e = ioeAddLocation(U"removePathRecursive", e);
  for (std::size_t i = depth; i-- > 0;) {
    e = ioeAddLocation(U"removeContentsRecursive", e);
    if (i > 0) e = ioeAddLocation(U"removePathRecursive", e);
  }
  return e;
}

// Empties and removes the directory open as dirFd, named `name` in parentFd; every entry
// is looked at without following links: directories are emptied in turn, everything else
// (links included) is unlinked.
void removeContentsRecursive(int parentFd, const std::string& name, const OsPath& path, int dirFd) {
  std::vector<OpenDir> stack;
  auto push = [&](std::unique_ptr<Fd> dir, int parent, std::string entryName, OsPath entryPath) {
    OpenDir d{std::move(dir), parent, std::move(entryName), std::move(entryPath), {}, 0};
    int fd = d.dir ? d.dir->fd : dirFd;
    d.entries = listDirectoryFd(fd, d.path);
    stack.push_back(std::move(d));
  };
  try {
    push(nullptr, parentFd, name, path);
  } catch (const IOError& e) {
    platform::ioError(recursiveLocation(e, 1, false));
  }
  while (!stack.empty()) {
    OpenDir& top = stack.back();
    const int topFd = top.dir ? top.dir->fd : dirFd;
    if (top.next == top.entries.size()) {
      try {
        unlinkAt(top.parentFd, top.name, true, top.path);
      } catch (const IOError& e) {
        platform::ioError(recursiveLocation(e, stack.size(), false));
      }
      stack.pop_back();
      continue;
    }
    const std::string entry = top.entries[top.next++];
    OsPath full = entryPath(top.path, entry);
    std::unique_ptr<Fd> opened;
    try {
      Metadata m = lstatAt(topFd, entry, full);
      switch (fileTypeFromMetadata(m)) {
        case FileType::Directory: {
          removalStep(full);
          int fd = ::openat(topFd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
          if (fd < 0) {
            int err = errno;
            // Swapped for a link or a file since it was looked at: removed as what it is now.
            if (replacedByNonDirectory(err)) {
              unlinkAt(topFd, entry, false, full);
              continue;
            }
            throwCallErrno(U"openat", err, full);
          }
          opened = std::make_unique<Fd>(fd);
          break;
        }
        case FileType::DirectoryLink:
          unlinkAt(topFd, entry, true, full);
          continue;
        default:
          unlinkAt(topFd, entry, false, full);
          continue;
      }
    } catch (const IOError& e) {
      platform::ioError(recursiveLocation(e, stack.size(), true));
    }
    const std::size_t depth = stack.size();
    try {
      push(std::move(opened), topFd, entry, std::move(full));
    } catch (const IOError& e) {
      platform::ioError(recursiveLocation(e, depth + 1, false));
    }
  }
}

// ---- forcible removal -------------------------------------------------------------------

// Owner read, write and search on the directory behind the descriptor (O_PATH), through
// the descriptor itself; failures are left to the removal that follows.
void makeRemovable(int pathFd, int parentFd, const std::string& name) {
  struct ::stat st;
  if (::fstat(pathFd, &st) != 0) return;
  mode_t mode = st.st_mode | S_IRUSR | S_IWUSR | S_IXUSR;
  if (mode == st.st_mode) return;
  std::string self = "/proc/self/fd/" + std::to_string(pathFd);
  if (::chmod(self.c_str(), mode) == 0 || errno != ENOENT) return;
  // Without /proc: by name in the pinned parent, refusing to follow a link.
  ::fchmodat(parentFd, name.c_str(), mode, AT_SYMLINK_NOFOLLOW);
}

// A directory being removed forcibly: as above, with the first failure among its entries.
struct ForcedDir : OpenDir {
  std::optional<IOError> first;
};

// What a level of removePathForcibly makes of an error: a missing entry is done with,
// anything else gets the level's location.
std::optional<IOError> forciblyOutcome(const IOError& e) {
  if (e.ioe_type == IOErrorType::NoSuchThing) return std::nullopt;
  return ioeAddLocation(U"removePathForcibly", e);
}

// Starts the forcible removal of the entry `name` in parentFd: anything but a directory is
// removed at once and its outcome returned in `done`; a directory is opened, made
// removable and listed, and goes on the stack.
bool startForcibly(int parentFd, const std::string& name, const OsPath& path, std::vector<ForcedDir>& stack,
                   std::optional<IOError>& done) {
  done.reset();
  try {
    Metadata m = lstatAt(parentFd, name, path);
    switch (fileTypeFromMetadata(m)) {
      case FileType::Directory: {
        removalStep(path);
        int pfd = ::openat(parentFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (pfd < 0) {
          int err = errno;
          if (replacedByNonDirectory(err)) {
            unlinkAt(parentFd, name, false, path);
            return false;
          }
          throwCallErrno(U"openat", err, path);
        }
        std::unique_ptr<Fd> dir;
        {
          // The pinned descriptor is needed only until the directory itself is open, so a
          // level of the walk holds one descriptor.
          Fd pinned(pfd);
          makeRemovable(pinned.fd, parentFd, name);
          int dfd = -1;
          withLocationPath(U"getDirectoryContents", path, [&] {
            dfd = ::openat(pinned.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
            if (dfd < 0) throwCallError(U"openat", path);
          });
          dir = std::make_unique<Fd>(dfd);
        }
        std::vector<std::string> entries = listDirectoryFd(dir->fd, path);
        stack.push_back(ForcedDir{{std::move(dir), parentFd, name, path, std::move(entries), 0}, {}});
        return true;
      }
      case FileType::DirectoryLink:
        unlinkAt(parentFd, name, true, path);
        return false;
      default:
        unlinkAt(parentFd, name, false, path);
        return false;
    }
  } catch (const IOError& e) {
    done = forciblyOutcome(e);
    return false;
  }
}

// Every entry of a directory is tried even after a sibling failed; the directory's own
// rmdir comes last, and the first failure of the level is its outcome.
void removeForciblyAt(int parentFd, const std::string& name, const OsPath& path) {
  std::vector<ForcedDir> stack;
  std::optional<IOError> outcome;
  if (!startForcibly(parentFd, name, path, stack, outcome)) {
    if (outcome) platform::ioError(*outcome);
    return;
  }
  while (!stack.empty()) {
    ForcedDir& top = stack.back();
    if (top.next < top.entries.size()) {
      const std::string entry = top.entries[top.next++];
      const int fd = top.dir->fd;
      if (!startForcibly(fd, entry, entryPath(top.path, entry), stack, outcome) && outcome) {
        ForcedDir& level = stack.back();
        if (!level.first) level.first = std::move(outcome);
      }
      continue;
    }
    try {
      unlinkAt(top.parentFd, top.name, true, top.path);
    } catch (const IOError& e) {
      if (!top.first) top.first = e;
    }
    outcome.reset();
    if (top.first) outcome = forciblyOutcome(*top.first);
    stack.pop_back();
    if (stack.empty()) {
      if (outcome) platform::ioError(*outcome);
      return;
    }
    if (outcome && !stack.back().first) stack.back().first = std::move(outcome);
  }
}

}  // namespace

void Internal::detail::setRemovalStepHook(RemovalStepHook hook) noexcept {
  removalHook().store(hook, std::memory_order_release);
}

void createDirectory(const OsPath& path) { createDirectoryInternal(path); }

void createDirectoryIfMissing(bool createParents, const OsPath& path) {
  std::vector<OsPath> parts;
  for (const OsPath& c : routel::splitPath(simplifyPosix(path))) parts.push_back(routel::dropTrailingPathSeparator(c));
  const JoinedSegments joined = joinSegments(parts);
  if (joined.size() == 0) return;
  if (!createParents) {
    createDir(joined.prefix(joined.size() - 1), [](const IOError& e) { platform::ioError(e); });
    return;
  }
  createDirs(joined, joined.size());
}

void removeFile(const OsPath& path) { removePathInternal(false, path); }

void removeDirectory(const OsPath& path) { removePathInternal(true, path); }

void removeDirectoryRecursive(const OsPath& path) {
  withLocation(U"removeDirectoryRecursive", [&] {
    Metadata m = getSymbolicLinkMetadata(path);
    switch (fileTypeFromMetadata(m)) {
      case FileType::Directory: {
        std::string p = cPath(U"open", path);
        removalStep(path);
        int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
          int err = errno;
          if (replacedByNonDirectory(err)) {
            platform::ioError(fileError(IOErrorType::InappropriateType, U"", U"not a directory", path));
          }
          throwCallErrno(U"open", err, path);
        }
        Fd dir(fd);
        removeContentsRecursive(AT_FDCWD, p, path, dir.fd);
        return;
      }
      case FileType::DirectoryLink:
        platform::ioError(fileError(IOErrorType::InappropriateType, U"", U"is a directory symbolic link", path));
      default:
        platform::ioError(fileError(IOErrorType::InappropriateType, U"", U"not a directory", path));
    }
  });
}

void removePathForcibly(const OsPath& path) {
  std::string p;
  try {
    p = cPath(U"lstat", path);
  } catch (const IOError& e) {
    platform::ioError(ioeAddLocation(U"removePathForcibly", e));
  }
  removeForciblyAt(AT_FDCWD, p, path);
}

}  // namespace foldera
