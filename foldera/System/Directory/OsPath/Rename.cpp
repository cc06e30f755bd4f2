/*
 * Renames paths through one shared primitive, with type checks around it that give clearer errors.
 * The checks and the rename are separate system calls, so an entry can change in between.
 */
#include <foldera/System/Directory/OsPath/Rename.hpp>

#include <foldera/System/Directory/Internal/Posix.hpp>

namespace foldera {

using namespace Internal;
using platform::IOErrorType;

namespace {
// Raises "is a directory" about a path that lstat shows as a directory; a path that cannot
// be examined is not reported.
void checkNotDir(const OsPath& path) {
  std::optional<Metadata> m;
  try {
    m = getSymbolicLinkMetadata(path);
  } catch (const IOError&) {
    return;
  }
  if (fileTypeIsDirectory(fileTypeFromMetadata(*m))) {
    platform::ioError(fileError(IOErrorType::InappropriateType, U"", U"is a directory", path));
  }
}
}  // namespace

void renamePath(const OsPath& source, const OsPath& target) {
  withLocation(U"renamePath", [&] { renamePathInternal(source, target); });
}

void renameFile(const OsPath& source, const OsPath& target) {
  withLocation(U"renameFile", [&] {
    // Checked up front because rename itself would move a directory without complaint.
    checkNotDir(source);
    try {
      renamePath(source, target);
    } catch (const IOError&) {
      // The target is examined only once the rename has failed: a directory there replaces the
      // platform's error with "is a directory". Otherwise the next line rethrows the original
      // error.
      checkNotDir(target);
      throw;
    }
  });
}

void renameDirectory(const OsPath& source, const OsPath& target) {
  withLocation(U"renameDirectory", [&] {
    // This query follows links while checkNotDir does not, so a link to a directory passes both
    // renameFile's source check and this one.
    bool isDir = withLocation(U"pathIsDirectory",
                              [&] { return fileTypeIsDirectory(fileTypeFromMetadata(getFileMetadata(source))); });
    if (!isDir) {
      platform::ioError(
          fileError(IOErrorType::InappropriateType, U"renameDirectory", U"not a directory", source));
    }
    renamePath(source, target);
  });
}

}  // namespace foldera
