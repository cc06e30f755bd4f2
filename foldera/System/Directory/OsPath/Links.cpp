/*
 * Symbolic-link operations as thin wrappers over the internal layer, each run inside its own
 * location frame so that a failure names the public call.
 */
#include <foldera/System/Directory/OsPath/Links.hpp>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <foldera/System/Directory/Internal/Posix.hpp>

namespace foldera {

using namespace Internal;

using routel::OsPath;

void createFileLink(const OsPath& target, const OsPath& link) {
  withLocation(U"createFileLink", [&] { createSymbolicLink(false, target, link); });
}

void createDirectoryLink(const OsPath& target, const OsPath& link) {
  withLocation(U"createDirectoryLink", [&] { createSymbolicLink(true, target, link); });
}

void removeDirectoryLink(const OsPath& link) {
  // The false flag picks unlink over rmdir, which would refuse a link even when it points to a
  // directory.
  withLocation(U"removeDirectoryLink", [&] { removePathInternal(false, link); });
}

OsPath getSymbolicLinkTarget(const OsPath& link) {
  return withLocation(U"getSymbolicLinkTarget", [&] { return readSymbolicLink(link); });
}

bool pathIsSymbolicLink(const OsPath& path) {
  // Metadata that followed the link would describe its target, and the answer could not be true.
  return withLocationPath(U"pathIsSymbolicLink", path,
                             [&] { return fileTypeIsLink(fileTypeFromMetadata(getSymbolicLinkMetadata(path))); });
}

}  // namespace foldera
