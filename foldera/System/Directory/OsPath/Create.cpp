#include <foldera/System/Directory/OsPath/Create.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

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

// The directories deepest first; a parent is tried only when its child's mkdir found it
// missing.
void createDirs(const std::vector<OsPath>& dirs, std::size_t from) {
  if (from >= dirs.size()) return;
  if (from + 1 == dirs.size()) {
    createDir(dirs[from], [](const IOError& e) { platform::ioError(e); });
    return;
  }
  createDir(dirs[from], [&](const IOError&) {
    createDirs(dirs, from + 1);
    createDir(dirs[from], [](const IOError& e) { platform::ioError(e); });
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

void removePathRecursive(int parentFd, const std::string& name, const OsPath& path);

// Removes the entries of the open directory dirFd, then the directory (name in parentFd).
void removeContentsRecursive(int parentFd, const std::string& name, const OsPath& path, int dirFd) {
  withLocation(U"removeContentsRecursive", [&] {
    for (const std::string& entry : listDirectoryFd(dirFd, path)) {
      OsPath full = entryPath(path, entry);
      withLocation(U"removePathRecursive", [&] { removePathRecursive(dirFd, entry, full); });
    }
    unlinkAt(parentFd, name, true, path);
  });
}

void removePathRecursive(int parentFd, const std::string& name, const OsPath& path) {
  Metadata m = lstatAt(parentFd, name, path);
  switch (fileTypeFromMetadata(m)) {
    case FileType::Directory: {
      removalStep(path);
      int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) {
        int err = errno;
        // Swapped for a link or a file since it was looked at: removed as what it is now.
        if (replacedByNonDirectory(err)) return unlinkAt(parentFd, name, false, path);
        throwCallErrno(U"openat", err, path);
      }
      Fd dir(fd);
      removeContentsRecursive(parentFd, name, path, dir.fd);
      return;
    }
    case FileType::DirectoryLink:
      return unlinkAt(parentFd, name, true, path);
    default:
      return unlinkAt(parentFd, name, false, path);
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

void removeForciblyAt(int parentFd, const std::string& name, const OsPath& path) {
  try {
    Metadata m = lstatAt(parentFd, name, path);
    switch (fileTypeFromMetadata(m)) {
      case FileType::Directory: {
        removalStep(path);
        int pfd = ::openat(parentFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (pfd < 0) {
          int err = errno;
          if (replacedByNonDirectory(err)) return unlinkAt(parentFd, name, false, path);
          throwCallErrno(U"openat", err, path);
        }
        Fd pinned(pfd);
        makeRemovable(pinned.fd, parentFd, name);
        std::vector<std::string> entries;
        int dfd = -1;
        withLocationPath(U"getDirectoryContents", path, [&] {
          dfd = ::openat(pinned.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
          if (dfd < 0) throwCallError(U"openat", path);
        });
        Fd dir(dfd);
        entries = listDirectoryFd(dir.fd, path);
        std::vector<std::function<void()>> actions;
        actions.reserve(entries.size() + 1);
        for (const std::string& entry : entries) {
          actions.emplace_back([&, entry] { removeForciblyAt(dir.fd, entry, entryPath(path, entry)); });
        }
        actions.emplace_back([&] { unlinkAt(parentFd, name, true, path); });
        sequenceWithIOErrors_(actions);
        return;
      }
      case FileType::DirectoryLink:
        return unlinkAt(parentFd, name, true, path);
      default:
        return unlinkAt(parentFd, name, false, path);
    }
  } catch (const IOError& e) {
    if (e.ioe_type == IOErrorType::NoSuchThing) return;
    platform::ioError(ioeAddLocation(U"removePathForcibly", e));
  }
}

}  // namespace

void Internal::detail::setRemovalStepHook(RemovalStepHook hook) noexcept {
  removalHook().store(hook, std::memory_order_release);
}

void createDirectory(const OsPath& path) { createDirectoryInternal(path); }

void createDirectoryIfMissing(bool createParents, const OsPath& path) {
  std::vector<OsPath> prefixes;
  for (const OsPath& c : routel::splitPath(simplifyPosix(path))) {
    OsPath part = routel::dropTrailingPathSeparator(c);
    prefixes.push_back(prefixes.empty() ? part : routel::combine(prefixes.back(), part));
  }
  std::vector<OsPath> dirs(prefixes.rbegin(), prefixes.rend());
  if (!createParents && !dirs.empty()) dirs.resize(1);
  createDirs(dirs, 0);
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
