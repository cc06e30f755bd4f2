#pragma once
// Renaming with one rename call (an existing target is replaced as rename replaces it; no
// copying across file systems). renameFile refuses directories with "is a directory",
// renameDirectory refuses anything else with "not a directory"; their locations stand in
// front of the inner "renamePath".
#include <foldera/System/Directory/Internal/Common.hpp>

namespace foldera {

void renamePath(const OsPath& source, const OsPath& target);
// A symbolic link to a directory is not a directory here and is moved like a file.
void renameFile(const OsPath& source, const OsPath& target);
// A symbolic link to a directory counts as a directory; the link itself is moved.
void renameDirectory(const OsPath& source, const OsPath& target);

}  // namespace foldera
