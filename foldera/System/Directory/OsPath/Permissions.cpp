/*
 * Reads, sets and copies permissions through the internal layer, adding the operation's name to
 * failures.
 */
#include <foldera/System/Directory/OsPath/Permissions.hpp>

#include <foldera/System/Directory/Internal/Posix.hpp>

namespace foldera {

using namespace Internal;

Permissions getPermissions(const OsPath& path) {
  return withLocation(U"getPermissions", [&] { return getAccessPermissions(emptyToCurDir(path)); });
}

void setPermissions(const OsPath& path, const Permissions& permissions) {
  withLocation(U"setPermissions", [&] { setAccessPermissions(emptyToCurDir(path), permissions); });
}

void copyPermissions(const OsPath& source, const OsPath& destination) {
  // Unlike the two functions above, an empty path is not replaced here. The source is read first,
  // so a failure there leaves the destination untouched.
  withLocation(U"copyPermissions",
               [&] { setFileMode(destination, modeFromMetadata(getFileMetadata(source))); });
}

}  // namespace foldera
