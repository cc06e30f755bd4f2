#pragma once
// Searching directories for a file name, and the search path for executables.
//
// A search examines the candidates (each directory joined with the name, in list order and
// duplicates included; an absolute name is the only candidate) one at a time: a candidate
// matches when it exists and is not a directory after following links (an I/O error of
// this check is no match) and then the caller's test holds. The test is never called for a
// candidate that does not exist, and its exceptions reach the caller. The first-match forms
// stop at the first match; the others examine every candidate.
//
//   findFile dirs name, findFileWith test dirs name      the first match, if any
//   findFiles dirs name, findFilesWith test dirs name    every match, in order
//   findExecutable name        the first match along `PATH` whose permissions say executable
//   findExecutables name       every such match along `PATH`
//   findExecutablesInDirectories dirs name   every such match in the given directories
// An unset `PATH` raises the does-not-exist error of getPath (Internal/PosixSearch.hpp).
// An I/O error of the executable test's permission query is not caught.
#include <functional>
#include <optional>
#include <vector>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <routel/System/OsPath.hpp>

namespace foldera {

using PathTest = std::function<bool(const routel::OsPath&)>;

namespace Internal {
// The matches as a list produced on demand: each run examines candidates up to the next.
ListT<routel::OsPath> searchInDirectories(PathTest test, const std::vector<routel::OsPath>& dirs,
                                          const routel::OsPath& name);
}  // namespace Internal

std::optional<routel::OsPath> findFile(const std::vector<routel::OsPath>& dirs, const routel::OsPath& name);
std::optional<routel::OsPath> findFileWith(const PathTest& test, const std::vector<routel::OsPath>& dirs,
                                           const routel::OsPath& name);
std::vector<routel::OsPath> findFiles(const std::vector<routel::OsPath>& dirs, const routel::OsPath& name);
std::vector<routel::OsPath> findFilesWith(const PathTest& test, const std::vector<routel::OsPath>& dirs,
                                          const routel::OsPath& name);
std::optional<routel::OsPath> findExecutable(const routel::OsPath& name);
std::vector<routel::OsPath> findExecutables(const routel::OsPath& name);
std::vector<routel::OsPath> findExecutablesInDirectories(const std::vector<routel::OsPath>& dirs,
                                                         const routel::OsPath& name);

}  // namespace foldera
