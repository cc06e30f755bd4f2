#pragma once
// Permissions of a path in the four-flag model: what the calling process may do (read,
// write, execute a file, search a directory). Reading asks the access check per flag;
// writing changes only the owner's read, write and execute bits. Failures carry the
// operation's name ("getPermissions", "setPermissions", "copyPermissions") in front of the
// platform's location.
#include <foldera/System/Directory/Internal/Common.hpp>

namespace foldera {

// An empty path reads the current directory. Symbolic links are followed.
Permissions getPermissions(const OsPath& path);
// An empty path changes the current directory.
void setPermissions(const OsPath& path, const Permissions& permissions);
// The source's whole mode word onto the destination (links followed at both ends).
void copyPermissions(const OsPath& source, const OsPath& destination);

constexpr Permissions setOwnerReadable(bool b, Permissions p) noexcept { return p.readable = b, p; }
constexpr Permissions setOwnerWritable(bool b, Permissions p) noexcept { return p.writable = b, p; }
constexpr Permissions setOwnerExecutable(bool b, Permissions p) noexcept { return p.executable = b, p; }
constexpr Permissions setOwnerSearchable(bool b, Permissions p) noexcept { return p.searchable = b, p; }

}  // namespace foldera
