#pragma once
// Symbolic links on platform paths. Every path is used as given (no simplification, no
// empty-path replacement); each operation is one system call under its own location.
//
//   createFileLink target link, createDirectoryLink target link
//                         `symlink(target, link)`; nothing is checked beforehand, so the
//                         target may be missing or of any type (the two differ only in
//                         their locations "createFileLink" and "createDirectoryLink")
//   removeDirectoryLink   `unlink` of the link itself, never of what it points to
//                         (location "removeDirectoryLink")
//   getSymbolicLinkTarget the stored content, exactly (location "getSymbolicLinkTarget")
//   pathIsSymbolicLink    the entry itself is a link, by `lstat` (location
//                         "pathIsSymbolicLink", the path as file name); a missing path
//                         raises
#include <routel/System/OsPath.hpp>

namespace foldera {

void createFileLink(const routel::OsPath& target, const routel::OsPath& link);
void createDirectoryLink(const routel::OsPath& target, const routel::OsPath& link);
void removeDirectoryLink(const routel::OsPath& link);
routel::OsPath getSymbolicLinkTarget(const routel::OsPath& link);
bool pathIsSymbolicLink(const routel::OsPath& path);

}  // namespace foldera
