/*
 * Runs POSIX file-system calls on OsPath values and turns their failures into I/O errors. A path
 * normally goes through cPath, which refuses NUL bytes, then into the system call, and a failure
 * hands errno to throwCallError, which adds the call's name and the path. Metadata from stat or
 * lstat feeds the type, size, time, permission and ownership helpers. File copying sits on top of
 * these: contents first, then owner and group, then permissions and times. Nothing is cached
 * between calls, but the current directory is shared by the whole process.
 */
#include <foldera/System/Directory/Internal/Posix.hpp>

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <foldera/System/Directory/Internal/Config.hpp>
#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/System/Environment.hpp>

namespace foldera::Internal {

using platform::Handle;
using platform::IOErrorType;
using platform::IOMode;

// Takes the bytes as they are, without a UTF-8 check, so names that do not decode still reach
// later system calls unchanged.
OsPath osFromBytes(std::string_view b) { return OsPath{routel::PosixString{platform::ShortByteString::pack(b)}}; }

void throwCallErrno(std::u32string_view call, int err, const OsPath& path) {
  platform::ioError(platform::errnoToIOError(String(call), err, nullptr, displayOsPath(path)));
}
// Must directly follow the failing call, since anything run in between may overwrite errno. It is
// passed on by value before the strings of the error are built.
void throwCallError(std::u32string_view call, const OsPath& path) { throwCallErrno(call, errno, path); }

const OsPath& exeExtensionInternal() { return exeExtension(); }

// ---- status -----------------------------------------------------------------------------

Metadata getFileMetadata(const OsPath& path) {
  std::string p = cPath(U"stat", path);
  Metadata m;
  if (::stat(p.c_str(), &m) != 0) throwCallError(U"stat", path);
  return m;
}

// Describes a link itself where getFileMetadata follows it, so SymbolicLink can only come out of
// metadata read here.
Metadata getSymbolicLinkMetadata(const OsPath& path) {
  std::string p = cPath(U"lstat", path);
  Metadata m;
  if (::lstat(p.c_str(), &m) != 0) throwCallError(U"lstat", path);
  return m;
}

FileType fileTypeFromMetadata(const Metadata& m) noexcept {
  // Keeps only the file-type bits of the mode: a directory with mode 040755 is 0x41ED, which masks
  // to 0x4000. Devices, pipes and sockets match neither test and count as File.
  std::uint32_t t = static_cast<std::uint32_t>(m.st_mode) & 0xF000u;
  if (t == 0xA000u) return FileType::SymbolicLink;
  if (t == 0x4000u) return FileType::Directory;
  return FileType::File;
}

platform::Integer fileSizeFromMetadata(const Metadata& m) { return platform::Integer(static_cast<platform::Int>(m.st_size)); }

namespace {
horolo::UTCTime timeFromSpec(const struct timespec& ts) {
  // Both parts become Integer before multiplying, because seconds times 10^12 leaves the 64-bit
  // range after about 107 days. For times before 1970 the seconds are negative and the nanoseconds
  // still count forward: -1 s and 500,000,000 ns give -500,000,000,000 ps.
  platform::Integer pico = platform::Integer(static_cast<platform::Int>(ts.tv_sec)) * platform::Integer(1'000'000'000'000) +
                           platform::Integer(static_cast<platform::Int>(ts.tv_nsec)) * platform::Integer(1000);
  return horolo::posixSecondsToUTCTime(horolo::POSIXTime::fromPicoseconds(std::move(pico)));
}
}  // namespace

horolo::UTCTime accessTimeFromMetadata(const Metadata& m) { return timeFromSpec(m.st_atim); }
horolo::UTCTime modificationTimeFromMetadata(const Metadata& m) { return timeFromSpec(m.st_mtim); }

// ---- single calls -----------------------------------------------------------------------

void createDirectoryInternal(const OsPath& path) {
  std::string p = cPath(U"mkdir", path);
  // The process umask reduces 0777. Missing parents are not created, and an existing entry is an
  // error.
  if (::mkdir(p.c_str(), 0777) != 0) throwCallError(U"mkdir", path);
}

// The flag must match the entry, as neither call stands in for the other. rmdir takes only an
// empty directory; unlink removes a symbolic link and not what it points to.
void removePathInternal(bool isDirectory, const OsPath& path) {
  if (isDirectory) {
    std::string p = cPath(U"rmdir", path);
    if (::rmdir(p.c_str()) != 0) throwCallError(U"rmdir", path);
  } else {
    std::string p = cPath(U"unlink", path);
    if (::unlink(p.c_str()) != 0) throwCallError(U"unlink", path);
  }
}

void renamePathInternal(const OsPath& oldPath, const OsPath& newPath) {
  std::string a = cPath(U"rename", oldPath);
  std::string b = cPath(U"rename", newPath);
  // An existing file at the new path is replaced. The error names the old path, even when the new
  // one caused it.
  if (::rename(a.c_str(), b.c_str()) != 0) throwCallError(U"rename", oldPath);
}

// The flag is ignored because POSIX links do not record whether they point to a directory. The
// target is stored as text and need not exist, so errors name the link.
void createSymbolicLink(bool, const OsPath& target, const OsPath& link) {
  std::string t = cPath(U"symlink", target);
  std::string l = cPath(U"symlink", link);
  if (::symlink(t.c_str(), l.c_str()) != 0) throwCallError(U"symlink", link);
}

void createHardLink(const OsPath& existing, const OsPath& newPath) {
  std::string a = cPath(U"link", existing);
  std::string b = cPath(U"link", newPath);
  if (::link(a.c_str(), b.c_str()) != 0) throwCallError(U"link", newPath);
}

OsPath readSymbolicLink(const OsPath& path) {
  std::string p = cPath(U"readlink", path);
  std::string buf(256, '\0');
  while (true) {
    ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n < 0) throwCallError(U"readlink", path);
    // readlink cuts long targets silently and adds no terminator, so a completely filled buffer
    // proves nothing. A target of exactly 256 bytes is therefore read again with 512 and accepted
    // then.
    if (static_cast<std::size_t>(n) < buf.size()) {
      buf.resize(static_cast<std::size_t>(n));
      return osFromBytes(buf);
    }
    // The target may have been cut off: try again with room to spare.
    buf.resize(buf.size() * 2);
  }
}

std::vector<OsPath> getDirectoryContentsInternal(const OsPath& path) {
  std::string p = cPath(U"opendir", path);
  // Masked so that an interruption cannot strike between a successful opendir and the return of
  // its stream, which would leak it.
  DIR* dir = platform::mask_([&] {
    DIR* d = ::opendir(p.c_str());
    if (d == nullptr) throwCallError(U"opendir", path);
    return d;
  });
  // closedir releases the stream whatever it returns, so it is called exactly once; an
  // interrupted close has still closed the descriptor and is not an error.
  auto closeStream = [&]() -> int { return ::closedir(dir) == 0 || errno == EINTR ? 0 : errno; };
  std::vector<OsPath> names;
  try {
    while (true) {
      // readdir returns null both at the end and on failure, and only errno tells them apart. It
      // is cleared each round because storing the previous name may have changed it. The entries
      // "." and ".." are kept in the result.
      errno = 0;
      struct dirent* e = ::readdir(dir);
      if (e == nullptr) {
        if (errno != 0) throwCallError(U"readdir", path);
        break;
      }
      names.push_back(osFromBytes(e->d_name));
    }
  } catch (...) {
    // A failing close replaces the exception in flight; otherwise that exception continues.
    int err = closeStream();
    if (err != 0) throwCallErrno(U"closedir", err, path);
    throw;
  }
  int err = closeStream();
  if (err != 0) throwCallErrno(U"closedir", err, path);
  return names;
}

OsPath getCurrentDirectoryInternal() {
  std::string buf(4096, '\0');
  while (true) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::strlen(buf.c_str()));
      return osFromBytes(buf);
    }
    // Only a too small buffer leads to another try: a 5000-byte path fails with 4096 and fits in
    // 8192. Other errors leave here without a path.
    if (errno != ERANGE) platform::throwErrnoIOError(U"getcwd");
    buf.resize(buf.size() * 2);
  }
}

void setCurrentDirectoryInternal(const OsPath& path) {
  std::string p = cPath(U"chdir", path);
  if (::chdir(p.c_str()) != 0) throwCallError(U"chdir", path);
}

// With the current directory /srv, "a/b" becomes "/srv/a/b", while "/a/b" comes back unchanged and
// getcwd is not called. A getcwd failure gets the given path as its file name here.
OsPath prependCurrentDirectory(const OsPath& path) {
  return withLocationPath(U"prependCurrentDirectory", path, [&] {
    auto [drive, rest] = routel::splitDrive(path);
    bool relative = osBytes(drive).empty() || routel::isRelativeDrive(drive);
    if (!relative) return path;
    return routel::combine(getCurrentDirectoryInternal(), path);
  });
}

// With a null second argument realpath allocates the result itself, and that memory has to be
// released through c_free.
char* c_realpath(const char* path, char* resolved) noexcept { return ::realpath(path, resolved); }
void c_free(void* p) noexcept { std::free(p); }

// The resolved string lives in a local buffer, so the action must copy what it wants to keep.
// Errors carry neither location nor path, and realPath adds none.
void withRealpath(const char* path, const std::function<void(const char*)>& action) {
  std::unique_ptr<char[]> buf(new char[c_PATH_MAX + 1]);
  if (c_realpath(path, buf.get()) == nullptr) {
    int err = errno;
    platform::ioError(platform::errnoToIOError(String(), err, nullptr, std::nullopt));
  }
  action(buf.get());
}

OsPath realPath(const OsPath& path) {
  std::string p = cPath(U"realpath", path);
  OsPath result;
  withRealpath(p.c_str(), [&](const char* r) { result = osFromBytes(std::string_view(r, std::strlen(r))); });
  return result;
}

std::optional<OsString> lookupEnvOs(const OsString& name) {
  std::optional<std::string> v = platform::lookupEnvBytes(osBytes(name));
  if (!v) return std::nullopt;
  return osFromBytes(*v);
}

OsString getEnvOs(const OsString& name) {
  std::optional<OsString> v = lookupEnvOs(name);
  if (v) return *v;
  // The whole message goes into the location and the description stays empty.
  String location = U"env var ";
  platform::showStringLiteral(displayOsPath(name), location);
  location += U" not found";
  platform::ioError(IOError(nullptr, IOErrorType::NoSuchThing, std::move(location), String(), std::nullopt, std::nullopt));
}

// ---- times ------------------------------------------------------------------------------

void setTimes(const OsPath& path,
              const std::pair<std::optional<horolo::POSIXTime>, std::optional<horolo::POSIXTime>>& times) {
  std::string p = cPath(U"utimensat", path);
  // The order is fixed by utimensat: access time first, modification time second. An absent time
  // is sent as utimeOmit, so the other can be set alone.
  CTimeSpec spec[2] = {times.first ? toCTimeSpec(*times.first) : utimeOmit,
                       times.second ? toCTimeSpec(*times.second) : utimeOmit};
  if (c_utimensat(c_AT_FDCWD, p.c_str(), spec, 0) == -1) {
    int err = errno;
    platform::ioError(platform::errnoToIOError(String(), err, nullptr, displayOsPath(path)));
  }
}

// ---- permissions ------------------------------------------------------------------------

void setFileMode(const OsPath& path, std::uint32_t mode) {
  std::string p = cPath(U"chmod", path);
  if (::chmod(p.c_str(), static_cast<mode_t>(mode)) != 0) throwCallError(U"chmod", path);
}
void setFilePermissions(const OsPath& path, std::uint32_t mode) { setFileMode(path, mode); }

namespace {
// The access check: granted, refused, or an I/O error for anything else.
bool accessCheck(const std::string& p, int mode, const OsPath& path) {
  if (::access(p.c_str(), mode) == 0) return true;
  int err = errno;
  // These codes answer the question with no, for example EROFS when asking to write on a read-only
  // file system. Others, such as ENOENT, mean there is no answer and are raised. access judges by
  // the real user and group IDs, not the effective ones.
  if (err == EACCES || err == EROFS || err == ETXTBSY || err == EPERM) return false;
  throwCallErrno(U"access", err, path);
}
}  // namespace

Permissions getAccessPermissions(const OsPath& path) {
  Metadata m = getFileMetadata(path);
  bool isDirectory = fileTypeIsDirectory(fileTypeFromMetadata(m));
  std::string p = cPath(U"access", path);
  // Three separate calls, because one call with combined flags would only tell whether all are
  // granted.
  bool r = accessCheck(p, R_OK, path);
  bool w = accessCheck(p, W_OK, path);
  bool x = accessCheck(p, X_OK, path);
  // The execute right means search on a directory, so at most one of the last two flags is true.
  return Permissions{r, w, x && !isDirectory, x && isDirectory};
}

void setAccessPermissions(const OsPath& path, const Permissions& perms) {
  Metadata m = getFileMetadata(path);
  std::uint32_t mode = modeFromMetadata(m);
  // Changes owner bits only; group and others keep theirs. Mode 0644 with just readable and
  // executable set becomes 0544.
  auto bit = [&mode](bool on, std::uint32_t b) { mode = on ? (mode | b) : (mode & ~b); };
  bit(perms.readable, S_IRUSR);
  bit(perms.writable, S_IWUSR);
  bit(perms.executable || perms.searchable, S_IXUSR);
  setFileMode(path, mode);
}

// ---- copying ----------------------------------------------------------------------------

namespace {
// Retries when a signal interrupts the open. The mode matters only if the flags include O_CREAT.
int openRetry(const std::string& p, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(p.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

Handle openHandle(const OsPath& path, int flags, IOMode mode) {
  std::string p = cPath(U"open", path);
  int fd = openRetry(p, flags, 0666);
  if (fd < 0) throwCallError(U"open", path);
  return Handle::fromFd(fd, mode, displayOsPath(path));
}

// Closes a handle on an error path, where the first exception must win.
void closeQuietly(const Handle& h) noexcept {
  try {
    platform::hClose(h);
  } catch (...) {
  }
}
}  // namespace

Handle openFileForRead(const OsPath& path) { return openHandle(path, O_RDONLY | defaultFlags, IOMode::ReadMode); }

// Empties an existing file at once, so it does not suit a target that may be the source.
Handle openFileForWrite(const OsPath& path) {
  return openHandle(path, O_WRONLY | O_CREAT | O_TRUNC | defaultFlags, IOMode::WriteMode);
}

// Closes only the source; the target stays open for the caller.
void copyFileToHandle(const OsPath& source, const Handle& target) {
  withBinaryHandle([&] { return openFileForRead(source); }, [&](const Handle& src) { copyHandleData(src, target); });
}

void copyFileContents(const OsPath& source, const OsPath& target) {
  withLocation(U"copyFileContents", [&] {
    withBinaryHandle([&] { return openFileForRead(source); }, [&](const Handle& src) {
      // Asks the open descriptor, not the path, so the later comparison concerns the file really
      // being read.
      struct ::stat srcStat;
      if (::fstat(src.fd(), &srcStat) != 0) throwCallError(U"fstat", source);
      // The first block is read before the target is opened: a source that cannot be read
      // (a directory, an I/O failure) leaves the target untouched.
      std::unique_ptr<unsigned char[]> first(new unsigned char[copyBufferSize]);
      platform::Int n = withLocation(U"copyData", [&] {
        return platform::hGetBuf(src, first.get(), static_cast<platform::Int>(copyBufferSize));
      });
      // Opened without truncation, so that copying a file onto itself can be detected
      // before anything is lost.
      std::string t = cPath(U"open", target);
      int fd = platform::mask_([&] {
        int d = openRetry(t, O_WRONLY | O_CREAT | defaultFlags, 0666);
        if (d < 0) throwCallError(U"open", target);
        return d;
      });
      Handle dst = Handle::fromFd(fd, IOMode::WriteMode, displayOsPath(target));
      try {
        struct ::stat dstStat;
        if (::fstat(fd, &dstStat) != 0) throwCallError(U"fstat", target);
        // Equal device and inode mean one file, also when reached through a hard or symbolic link.
        // Returning before ftruncate keeps its contents.
        if (dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino) {
          platform::hClose(dst);
          return;
        }
        // Only regular files are truncated, since ftruncate fails on targets such as pipes.
        if (S_ISREG(dstStat.st_mode) && ::ftruncate(fd, 0) != 0) throwCallError(U"ftruncate", target);
        // An empty source gives 0 and leaves the target empty. For 200,000 bytes the first block
        // holds 131,072 and copyHandleData moves the other 68,928.
        if (n > 0) {
          withLocation(U"copyData", [&] { platform::hPutBuf(dst, first.get(), n); });
          // Frees this block before copyHandleData uses its own buffer, so the two are not held
          // together.
          first.reset();
          copyHandleData(src, dst);
        }
        // Closed inside the try so that a failing close is reported and not swallowed.
        platform::hClose(dst);
      } catch (...) {
        closeQuietly(dst);
        throw;
      }
    });
  });
}

void copyOwnerFromStatus(const Metadata& m, const OsPath& target) {
  std::string p = cPath(U"chown", target);
  // The ID -1 leaves the group as it is; copyGroupFromStatus does the same for the owner.
  if (::chown(p.c_str(), m.st_uid, static_cast<gid_t>(-1)) != 0) throwCallError(U"chown", target);
}

void copyGroupFromStatus(const Metadata& m, const OsPath& target) {
  std::string p = cPath(U"chown", target);
  if (::chown(p.c_str(), static_cast<uid_t>(-1), m.st_gid) != 0) throwCallError(U"chown", target);
}

void tryCopyOwnerAndGroupFromStatus(const Metadata& m, const OsPath& target) {
  // Two separate attempts, because an ordinary user may be refused the owner change yet allowed
  // the group change.
  ignoreIOExceptions([&] { copyOwnerFromStatus(m, target); });
  ignoreIOExceptions([&] { copyGroupFromStatus(m, target); });
}

void copyFileWithMetadataInternal(const std::function<void(const Metadata&, const OsPath&)>& copyPermissions,
                                  const std::function<void(const Metadata&, const OsPath&)>& copyTimes,
                                  const OsPath& source, const OsPath& target) {
  // Read before copying, since reading the source can change its access time.
  Metadata m = getFileMetadata(source);
  copyFileContents(source, target);
  tryCopyOwnerAndGroupFromStatus(m, target);
  // Follows the ownership step because chown can clear set-user-ID and set-group-ID bits. Times
  // come last, as writing the contents changes the modification time.
  copyPermissions(m, target);
  copyTimes(m, target);
}

}  // namespace foldera::Internal
