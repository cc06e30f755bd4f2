#pragma once
// Creating and removing directories and files.
//
// createDirectory, removeFile and removeDirectory are single system calls and raise the
// platform's error unchanged; createDirectoryIfMissing adds no location either.
//
// The two tree removals never act outside the tree they are given, even while another
// process changes it: they walk it through directory descriptors (each entry is looked at,
// opened and removed relative to its parent's descriptor, directories are opened with
// O_NOFOLLOW | O_DIRECTORY), so a directory replaced by a symbolic link midway is never
// followed, and permissions are changed through the descriptor of the directory itself.
// Their errors carry the entry's full path as file name and the location chain of the
// levels they passed ("removeDirectoryRecursive:removeContentsRecursive:
// removePathRecursive:..." and "removePathForcibly:removePathForcibly:...").
#include <foldera/System/Directory/Internal/Common.hpp>

namespace foldera {

// mkdir with mode 0o777 (less the umask).
void createDirectory(const OsPath& path);
// Creates the directory and, with the flag, every missing ancestor. An existing directory,
// a symbolic link to one and a dangling symbolic link are accepted; a file in the way is
// the AlreadyExists error of mkdir.
void createDirectoryIfMissing(bool createParents, const OsPath& path);
// unlink.
void removeFile(const OsPath& path);
// rmdir.
void removeDirectory(const OsPath& path);
// Removes a real directory and everything below it; symbolic links inside are removed,
// never followed. Anything else is refused ("not a directory"), and the first failure
// stops the removal.
void removeDirectoryRecursive(const OsPath& path);
// Removes a file, a link or a directory tree, making directories readable, writable and
// searchable first; a missing path (or an entry vanishing) is no error, and a failing entry
// does not stop its siblings.
void removePathForcibly(const OsPath& path);

namespace Internal::detail {
// Tests only: a function called with an entry's full path after a tree removal has seen
// that it is a directory and before it opens it (null: none).
using RemovalStepHook = void (*)(const OsPath& path);
void setRemovalStepHook(RemovalStepHook hook) noexcept;
}  // namespace Internal::detail

}  // namespace foldera
