#pragma once
// Existence tests, file size and directory listing on platform paths.
//
//   doesPathExist       the path exists (following symbolic links)
//   doesFileExist       it exists and is not a directory after following links
//   doesDirectoryExist  it is a directory or a link to one
//   pathIsDirectory     the same test, raising its I/O error (location "pathIsDirectory")
//   getFileSize         the size `stat` reports (location "getFileSize")
//   getDirectoryContents  every entry in stream order, "." and ".." included (location
//                       "getDirectoryContents", the path as file name)
//   listDirectory       the same without "." and ".."
// The three existence tests answer false on any I/O error; other exceptions pass through.
// An empty path is handed to the system as it is (and so does not exist).
#include <vector>

#include <platform/Numeric/Integer.hpp>
#include <routel/System/OsPath.hpp>

namespace foldera {

bool doesPathExist(const routel::OsPath& path);
bool pathIsDirectory(const routel::OsPath& path);
bool doesFileExist(const routel::OsPath& path);
bool doesDirectoryExist(const routel::OsPath& path);
platform::Integer getFileSize(const routel::OsPath& path);
std::vector<routel::OsPath> getDirectoryContents(const routel::OsPath& path);
std::vector<routel::OsPath> listDirectory(const routel::OsPath& path);

}  // namespace foldera
