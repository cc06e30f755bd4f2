/*
 * Answers existence, type, size and listing questions from link-following metadata and the
 * directory stream. The existence tests turn an I/O error into false, and the file and directory
 * tests both build on pathIsDirectory, which raises it.
 */
#include <foldera/System/Directory/OsPath/Query.hpp>

#include <algorithm>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <foldera/System/Directory/Internal/Posix.hpp>

namespace foldera {

using namespace Internal;

using platform::IOError;
using routel::OsPath;

// A dangling link counts as missing, because the metadata call follows it and fails.
bool doesPathExist(const OsPath& path) {
  try {
    (void)getFileMetadata(path);
    return true;
  } catch (const IOError&) {
    return false;
  }
}

bool pathIsDirectory(const OsPath& path) {
  return withLocation(U"pathIsDirectory",
                      [&] { return fileTypeIsDirectory(fileTypeFromMetadata(getFileMetadata(path))); });
}

bool doesFileExist(const OsPath& path) {
  try {
    // For a missing path pathIsDirectory throws before the negation applies, so absence is never
    // mistaken for a file.
    return !pathIsDirectory(path);
  } catch (const IOError&) {
    return false;
  }
}

bool doesDirectoryExist(const OsPath& path) {
  try {
    return pathIsDirectory(path);
  } catch (const IOError&) {
    return false;
  }
}

platform::Integer getFileSize(const OsPath& path) {
  return withLocation(U"getFileSize", [&] { return fileSizeFromMetadata(getFileMetadata(path)); });
}

std::vector<OsPath> getDirectoryContents(const OsPath& path) {
  return withLocationPath(U"getDirectoryContents", path, [&] { return getDirectoryContentsInternal(path); });
}

std::vector<OsPath> listDirectory(const OsPath& path) {
  std::vector<OsPath> entries = getDirectoryContents(path);
  const OsPath& dot = curDir();
  const OsPath& dotDot = parentDir();
  // Whole names are compared, so entries such as .git or ... stay in the list.
  std::erase_if(entries, [&](const OsPath& e) { return e == dot || e == dotDot; });
  return entries;
}

}  // namespace foldera
