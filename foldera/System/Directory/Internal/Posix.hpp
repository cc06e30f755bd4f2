#pragma once
// The POSIX back end: each primitive does one system call (or a few C library calls) and
// raises the platform's I/O error on failure, built from the error number with the call's
// name as location and, for calls on a path, the path as file name. The operations of
// System/Directory/OsPath wrap them with their own locations.
//
// Every path is passed byte for byte; a path holding a NUL byte is refused before any
// system call with an InvalidArgument error naming the call and the path.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <foldera/System/Directory/Internal/C_utimensat.hpp>
#include <foldera/System/Directory/Internal/Common.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/System/IO/Handle.hpp>

namespace foldera::Internal {

// A file-status record as `stat` or `lstat` fills it.
using Metadata = struct ::stat;

inline constexpr int c_PATH_MAX = 4096;
// A plain file is removed without changing its permissions first.
inline constexpr bool filesAlwaysRemovable = true;
// A symbolic link to a directory is removed like a file.
inline constexpr bool linkToDirectoryIsDirectory = false;

// The executable-file extension (see Config.hpp).
const OsPath& exeExtensionInternal();

// The simplification of this platform: simplifyPosix.
inline OsPath simplify(const OsPath& p) { return simplifyPosix(p); }

// ---- status -----------------------------------------------------------------------------

// stat, following symbolic links ("stat").
Metadata getFileMetadata(const OsPath& path);
// lstat, not following a final symbolic link ("lstat").
Metadata getSymbolicLinkMetadata(const OsPath& path);
// SymbolicLink for a link, Directory for a directory, File for everything else.
FileType fileTypeFromMetadata(const Metadata& m) noexcept;
platform::Integer fileSizeFromMetadata(const Metadata& m);
// The whole st_mode word.
inline std::uint32_t modeFromMetadata(const Metadata& m) noexcept { return static_cast<std::uint32_t>(m.st_mode); }
// The times at full resolution, as UTC.
horolo::UTCTime accessTimeFromMetadata(const Metadata& m);
horolo::UTCTime modificationTimeFromMetadata(const Metadata& m);

// ---- single calls -----------------------------------------------------------------------

// mkdir with mode 0o777 (the umask applies).
void createDirectoryInternal(const OsPath& path);
// false: unlink; true: rmdir.
void removePathInternal(bool isDirectory, const OsPath& path);
// rename(old, new), replacing an existing target as rename does.
void renamePathInternal(const OsPath& oldPath, const OsPath& newPath);
// symlink(target, link); the directory flag means nothing on this platform.
void createSymbolicLink(bool isDirectory, const OsPath& target, const OsPath& link);
// link(existing, new).
void createHardLink(const OsPath& existing, const OsPath& newPath);
// The stored target bytes of a link, exactly.
OsPath readSymbolicLink(const OsPath& path);
// Every entry of a directory in stream order, "." and ".." included. The stream is closed
// exactly once on every exit.
std::vector<OsPath> getDirectoryContentsInternal(const OsPath& path);
// getcwd, the first attempt with a 4096-byte buffer.
OsPath getCurrentDirectoryInternal();
// chdir.
void setCurrentDirectoryInternal(const OsPath& path);
// An absolute path unchanged; a relative one joined to the current directory (failures
// located "prependCurrentDirectory", with the path as file name).
OsPath prependCurrentDirectory(const OsPath& path);
// The path unchanged on this platform.
inline OsPath canonicalizePathSimplify(const OsPath& p) { return p; }
// realpath into a 4097-byte buffer; a failure has an empty location and no file name.
OsPath realPath(const OsPath& path);
// The same resolution of a C path, handing the resolved C path to the action.
void withRealpath(const char* path, const std::function<void(const char*)>& action);
// The bare calls, unchecked.
char* c_realpath(const char* path, char* resolved) noexcept;
void c_free(void* p) noexcept;
// getenv: the value's bytes; unset raises NoSuchThing at "env var \"NAME\" not found".
OsString getEnvOs(const OsString& name);
std::optional<OsString> lookupEnvOs(const OsString& name);

// ---- times ------------------------------------------------------------------------------

// One utimensat call (following links) with the access and modification times in this
// order; an absent time is left unchanged. A failure has an empty location and the path as
// file name.
void setTimes(const OsPath& path,
              const std::pair<std::optional<horolo::POSIXTime>, std::optional<horolo::POSIXTime>>& times);

// ---- permissions ------------------------------------------------------------------------

// S_IWUSR | S_IWGRP | S_IWOTH.
inline constexpr std::uint32_t allWriteMode = 0222;
constexpr bool hasWriteMode(std::uint32_t mode) noexcept { return (mode & allWriteMode) != 0; }
constexpr std::uint32_t setWriteMode(bool on, std::uint32_t mode) noexcept {
  return on ? (mode | allWriteMode) : (mode & ~allWriteMode);
}
// chmod of the path to the mode ("chmod").
void setFileMode(const OsPath& path, std::uint32_t mode);
void setFilePermissions(const OsPath& path, std::uint32_t mode);
// stat, then the access checks read, write and execute in this order; executable and
// searchable split by whether the path is a directory.
Permissions getAccessPermissions(const OsPath& path);
// stat, then chmod with the owner read, write and execute bits set from the flags (execute
// when executable or searchable) and every other bit kept.
void setAccessPermissions(const OsPath& path, const Permissions& p);

// ---- copying ----------------------------------------------------------------------------

// O_NOCTTY | O_NONBLOCK | O_CLOEXEC.
inline constexpr int defaultFlags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
// Read-only, no creation ("open"; retried while interrupted).
platform::Handle openFileForRead(const OsPath& path);
// Write-only, created with mode 0o666 (less the umask) and truncated ("open").
platform::Handle openFileForWrite(const OsPath& path);
// Copies the source file into the open target handle (the source is opened masked and
// closed on every exit).
void copyFileToHandle(const OsPath& source, const platform::Handle& target);
// Copies the contents in place, under "copyFileContents". The source is opened and its
// first block read before the target is touched, so a source that cannot be read leaves
// the target as it was; when both name the same file the data copy is skipped.
void copyFileContents(const OsPath& source, const OsPath& target);
// chown to the record's owner (group unchanged), or to its group (owner unchanged).
void copyOwnerFromStatus(const Metadata& m, const OsPath& target);
void copyGroupFromStatus(const Metadata& m, const OsPath& target);
// Both of the above, each ignoring its I/O errors.
void tryCopyOwnerAndGroupFromStatus(const Metadata& m, const OsPath& target);
// stat of the source, the contents, owner and group, then the two copiers.
void copyFileWithMetadataInternal(const std::function<void(const Metadata&, const OsPath&)>& copyPermissions,
                                  const std::function<void(const Metadata&, const OsPath&)>& copyTimes,
                                  const OsPath& source, const OsPath& target);

// ---- helpers shared by the operations ---------------------------------------------------

// The error of a failed call on a path, for the current errno.
[[noreturn]] void throwCallError(std::u32string_view call, const OsPath& path);
[[noreturn]] void throwCallErrno(std::u32string_view call, int err, const OsPath& path);
// The path's bytes and the path made from bytes.
inline std::string_view osBytes(const OsPath& p) noexcept { return p.getOsString.getPosixString.view(); }
OsPath osFromBytes(std::string_view b);

}  // namespace foldera::Internal
