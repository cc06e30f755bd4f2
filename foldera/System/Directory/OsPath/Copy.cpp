#include <foldera/System/Directory/OsPath/Copy.hpp>

#include <foldera/System/Directory/Internal/Posix.hpp>
#include <foldera/System/Directory/OsPath/Permissions.hpp>
#include <foldera/System/Directory/OsPath/Rename.hpp>
#include <foldera/System/Directory/OsPath/Times.hpp>
#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/System/IO/TempFile.hpp>

namespace foldera {

using namespace Internal;

namespace {

// The directory the target lies in: "." for a bare name, "/" for a name under the root.
OsPath targetDirectory(const OsPath& target) {
  return routel::dropTrailingPathSeparator(routel::splitFileName(target).first);
}

// Creates the temporary file beside the target, fills it with the source and renames it
// over the target; on any failure the temporary file is removed. Interruption is masked
// except around the data copy and the permission copy.
void atomicCopyFileContents(const OsPath& source, const OsPath& target) {
  withLocation(U"atomicCopyFileContents", [&] {
    withLocation(U"withReplacementFile", [&] {
      platform::mask([&](platform::Restore restore) {
        // A source the system cannot be handed is refused before the temporary file exists.
        cPath(U"open", source);
        OsPath dir = targetDirectory(target);
        std::string dirBytes = cPath(U"openBinaryTempFile", dir);
        // The bytes go to the facility as they are, so every directory name is found again
        // exactly, whatever the file-system encoding makes of it.
        auto [tmpBytes, tmpHandle] = platform::openBinaryTempFile(std::string_view(dirBytes), ".copyFile.tmp");
        OsPath tmp = osFromBytes(tmpBytes);
        try {
          try {
            restore([&] { withLocation(U"copyFileToHandle", [&] { copyFileToHandle(source, tmpHandle); }); });
          } catch (...) {
            ignoreIOExceptions([&] { platform::hClose(tmpHandle); });
            throw;
          }
          platform::hClose(tmpHandle);
          restore([&] { ignoreIOExceptions([&] { copyPermissions(source, tmp); }); });
          renameFile(tmp, target);
        } catch (...) {
          ignoreIOExceptions([&] { removePathInternal(false, tmp); });
          throw;
        }
      });
    });
  });
}

}  // namespace

void copyFile(const OsPath& source, const OsPath& target) {
  withLocation(U"copyFile", [&] { atomicCopyFileContents(source, target); });
}

void copyFileWithMetadata(const OsPath& source, const OsPath& target) {
  withLocation(U"copyFileWithMetadata", [&] {
    copyFileWithMetadataInternal(
        [](const Metadata& m, const OsPath& t) { setFileMode(t, modeFromMetadata(m)); },
        [](const Metadata& m, const OsPath& t) {
          setFileTimes(t, {accessTimeFromMetadata(m), modificationTimeFromMetadata(m)});
        },
        source, target);
  });
}

}  // namespace foldera
