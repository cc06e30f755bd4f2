/*
 * Looks for a name in a list of directories, lazily. The public functions differ in three choices:
 * the test a candidate must pass, where the directories come from, and whether the resulting list
 * is cut at its head or run to the end. They all meet in searchInDirectories, which builds the
 * candidate paths up front and leaves file system access to the running of the list.
 */
#include <foldera/System/Directory/OsPath/Search.hpp>

#include <memory>
#include <utility>

#include <foldera/System/Directory/Internal/Config.hpp>
#include <foldera/System/Directory/Internal/PosixSearch.hpp>
#include <foldera/System/Directory/OsPath/Permissions.hpp>
#include <foldera/System/Directory/OsPath/Query.hpp>

namespace foldera {

using namespace Internal;

using routel::OsPath;

namespace {

// One search's test and joined paths, shared read-only by every tail of its list, so that
// advancing copies a pointer and not the paths.
struct Candidates {
  PathTest test;
  std::vector<OsPath> paths;
};

// The search from candidate i on: examines candidates only when the list is run.
ListT<OsPath> searchFrom(std::shared_ptr<const Candidates> c, std::size_t i) {
  // Each run returns one match and a tail that resumes just after it. With three candidates of
  // which the first and third match, the first run stops at index 0, the tail starts at 1, skips
  // it and yields index 2, and the last tail starts at 3 and ends the list. Nothing is remembered
  // between runs, so running the same list again asks the file system again.
  return ListT<OsPath>{[c = std::move(c), i]() -> std::optional<std::pair<OsPath, ListT<OsPath>>> {
    for (std::size_t k = i; k < c->paths.size(); ++k) {
      const OsPath& p = c->paths[k];
      // The order matters: the short circuit keeps the caller's test away from missing paths and
      // directories.
      if (doesFileExist(p) && c->test(p)) return std::pair<OsPath, ListT<OsPath>>(p, searchFrom(c, k + 1));
    }
    return std::nullopt;
  }};
}

bool isExecutable(const OsPath& p) { return getPermissions(p).executable; }

bool always(const OsPath&) { return true; }

}  // namespace

ListT<OsPath> Internal::searchInDirectories(PathTest test, const std::vector<OsPath>& dirs, const OsPath& name) {
  auto c = std::make_shared<Candidates>();
  c->test = std::move(test);
  if (routel::isAbsolute(name)) {
    // The directories play no part for an absolute name, so it is tried once even when the list is
    // empty.
    c->paths.push_back(routel::combine(OsPath{}, name));
  } else {
    c->paths.reserve(dirs.size());
    for (const OsPath& d : dirs) c->paths.push_back(routel::combine(d, name));
  }
  return searchFrom(std::move(c), 0);
}

std::optional<OsPath> findFile(const std::vector<OsPath>& dirs, const OsPath& name) {
  // Taking the head runs the list only once, so candidates after the first match are not touched.
  return listTHead(searchInDirectories(always, dirs, name));
}

std::optional<OsPath> findFileWith(const PathTest& test, const std::vector<OsPath>& dirs, const OsPath& name) {
  return listTHead(searchInDirectories(test, dirs, name));
}

std::vector<OsPath> findFiles(const std::vector<OsPath>& dirs, const OsPath& name) {
  return listTToList(searchInDirectories(always, dirs, name));
}

std::vector<OsPath> findFilesWith(const PathTest& test, const std::vector<OsPath>& dirs, const OsPath& name) {
  return listTToList(searchInDirectories(test, dirs, name));
}

std::optional<OsPath> findExecutable(const OsPath& name) {
  return findExecutablesLazyInternal(
      [](const std::vector<OsPath>& dirs, const OsPath& n) {
        // The extension is added before the join, so it belongs to the file name looked for in
        // each directory.
        return listTHead(searchInDirectories(isExecutable, dirs, routel::addExtension(n, exeExtension())));
      },
      name);
}

std::vector<OsPath> findExecutables(const OsPath& name) {
  return findExecutablesLazyInternal(
      [](const std::vector<OsPath>& dirs, const OsPath& n) { return findExecutablesInDirectories(dirs, n); }, name);
}

std::vector<OsPath> findExecutablesInDirectories(const std::vector<OsPath>& dirs, const OsPath& name) {
  return listTToList(searchInDirectories(isExecutable, dirs, routel::addExtension(name, exeExtension())));
}

}  // namespace foldera
