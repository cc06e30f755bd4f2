#pragma once
// The file-system operations on character-string paths (namespace foldera::directory).
//
// Each operation has the name, arguments and result of the platform-path operation of the
// same name (foldera/System/Directory/OsPath.hpp, namespace foldera), with character
// strings in place of platform paths, and behaves exactly like it: same error kinds,
// locations and file names (the file name in an error is the display form of the platform
// path). The front end only converts:
//  - every path argument is encoded with the platform's file-system encoding, in argument
//    order (a directory list element by element, then the file name), each before the
//    next and all before any file-system call; a character the encoding cannot represent
//    raises the encoder's own I/O error at once, without an operation location (so even the
//    existence tests raise then);
//  - every path in the result is decoded with the same encoding, as soon as the operation
//    returns; the encoding is fetched anew for every conversion.
// findFileWith and findFilesWith hand their test the candidate decoded. exeExtension is the
// back end's extension decoded with strict UTF-8 (empty on this platform). isSymbolicLink is
// the older name of pathIsSymbolicLink.
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include <foldera/System/Directory/OsPath.hpp>
#include <horolo/Data/Time/Clock.hpp>
#include <platform/Data/String.hpp>
#include <platform/Numeric/Integer.hpp>

namespace foldera::directory {

using platform::String;

using foldera::emptyPermissions;
using foldera::FileType;
using foldera::Permissions;
using foldera::XdgDirectory;
using foldera::XdgDirectoryList;
using enum foldera::FileType;
using enum foldera::XdgDirectory;
using enum foldera::XdgDirectoryList;
using foldera::setOwnerExecutable;
using foldera::setOwnerReadable;
using foldera::setOwnerSearchable;
using foldera::setOwnerWritable;

// Creating and removing.
void createDirectory(const String& path);
void createDirectoryIfMissing(bool createParents, const String& path);
void removeDirectory(const String& path);
void removeDirectoryRecursive(const String& path);
void removePathForcibly(const String& path);
void removeFile(const String& path);

// Renaming.
void renameDirectory(const String& from, const String& to);
void renameFile(const String& from, const String& to);
void renamePath(const String& from, const String& to);

// Copying.
void copyFile(const String& from, const String& to);
void copyFileWithMetadata(const String& from, const String& to);

// Permissions.
Permissions getPermissions(const String& path);
void setPermissions(const String& path, const Permissions& permissions);
void copyPermissions(const String& from, const String& to);

// File times.
horolo::UTCTime getAccessTime(const String& path);
horolo::UTCTime getModificationTime(const String& path);
void setAccessTime(const String& path, const horolo::UTCTime& time);
void setModificationTime(const String& path, const horolo::UTCTime& time);

// Existence, size and listing.
bool doesPathExist(const String& path);
bool doesFileExist(const String& path);
bool doesDirectoryExist(const String& path);
platform::Integer getFileSize(const String& path);
std::vector<String> getDirectoryContents(const String& path);
std::vector<String> listDirectory(const String& path);

// Symbolic links.
void createFileLink(const String& target, const String& link);
void createDirectoryLink(const String& target, const String& link);
void removeDirectoryLink(const String& link);
bool pathIsSymbolicLink(const String& path);
[[deprecated("use pathIsSymbolicLink")]] bool isSymbolicLink(const String& path);
String getSymbolicLinkTarget(const String& link);

// Searching.
using StringPathTest = std::function<bool(const String&)>;
std::optional<String> findExecutable(const String& name);
std::vector<String> findExecutables(const String& name);
std::vector<String> findExecutablesInDirectories(const std::vector<String>& dirs, const String& name);
std::optional<String> findFile(const std::vector<String>& dirs, const String& name);
std::optional<String> findFileWith(const StringPathTest& test, const std::vector<String>& dirs, const String& name);
std::vector<String> findFiles(const std::vector<String>& dirs, const String& name);
std::vector<String> findFilesWith(const StringPathTest& test, const std::vector<String>& dirs, const String& name);

// The current directory and absolute paths.
String getCurrentDirectory();
void setCurrentDirectory(const String& path);
String makeAbsolute(const String& path);
String makeRelativeToCurrentDirectory(const String& path);
String canonicalizePath(const String& path);
template <class Action>
std::decay_t<std::invoke_result_t<Action&>> withCurrentDirectory(const String& dir, Action&& action) {
  const routel::OsPath d = routel::encodeFS(dir);
  return foldera::withCurrentDirectory(d, std::forward<Action>(action));
}

// Standard locations.
String getHomeDirectory();
String getAppUserDataDirectory(const String& name);
String getUserDocumentsDirectory();
String getTemporaryDirectory();
String getXdgDirectory(XdgDirectory kind, const String& path);
std::vector<String> getXdgDirectoryList(XdgDirectoryList kind);

// The executable-file extension: the empty string on this platform.
const String& exeExtension();

}  // namespace foldera::directory
