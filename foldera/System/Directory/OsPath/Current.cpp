#include <foldera/System/Directory/OsPath/Current.hpp>

#include <optional>
#include <utility>
#include <vector>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <foldera/System/Directory/Internal/Posix.hpp>
#include <foldera/System/Directory/OsPath/Links.hpp>
#include <foldera/System/Directory/OsPath/Query.hpp>

namespace foldera {

using namespace Internal;

using platform::IOError;
using routel::OsPath;

OsPath getCurrentDirectory() {
  return withLocation(U"getCurrentDirectory", [] {
    return specializeErrorString(U"Current working directory no longer exists", platform::isDoesNotExistError,
                                 [] { return getCurrentDirectoryInternal(); });
  });
}

void setCurrentDirectory(const OsPath& path) { setCurrentDirectoryInternal(path); }

OsPath makeAbsolute(const OsPath& path) {
  return withLocationPath(U"makeAbsolute", path, [&] {
    const OsPath q = simplifyPosix(prependCurrentDirectory(path));
    return routel::hasTrailingPathSeparator(path) ? routel::addTrailingPathSeparator(q)
                                                  : routel::dropTrailingPathSeparator(q);
  });
}

OsPath makeRelativeToCurrentDirectory(const OsPath& path) {
  const OsPath cwd = getCurrentDirectory();
  return routel::makeRelative(cwd, path);
}

namespace {

constexpr int kLinkBudget = 64;

// A path's segments: its components without their trailing separators ("/" stays "/").
std::vector<OsPath> segments(const OsPath& p) {
  std::vector<OsPath> parts = routel::splitPath(p);
  for (OsPath& s : parts) s = routel::dropTrailingPathSeparator(s);
  return parts;
}

// One attempt on a path: the path it yields, and the next path when it met a link.
struct Attempt {
  OsPath yielded;
  std::optional<OsPath> next;
};

// From the longest existing prefix that `realpath` resolves, reads the first remaining
// segment as a link.
Attempt attemptOnce(const OsPath& path) {
  const JoinedSegments joined = joinSegments(segments(path));
  const std::size_t n = joined.size();
  for (std::size_t k = n; k-- > 0;) {
    // The system refuses a path of PATH_MAX bytes or more, so no such prefix exists: not
    // asking keeps a path of many segments from costing time quadratic in its length.
    if (joined.ends[k] >= static_cast<std::size_t>(c_PATH_MAX)) continue;
    const OsPath prefix = joined.prefix(k);
    if (!doesPathExist(prefix)) continue;
    std::optional<OsPath> resolved;
    try {
      resolved = realPath(prefix);
    } catch (const IOError&) {
      continue;
    }
    const OsPath& r = *resolved;
    const OsPath suffix = joined.suffix(k + 1);
    OsPath fallback = routel::combine(r, suffix);
    const std::vector<OsPath> rest = segments(suffix);
    if (rest.empty()) return {std::move(fallback), std::nullopt};
    std::optional<OsPath> target;
    try {
      target = getSymbolicLinkTarget(routel::combine(r, rest.front()));
    } catch (const IOError&) {
      return {std::move(fallback), std::nullopt};
    }
    const std::vector<OsPath> after(rest.begin() + 1, rest.end());
    OsPath next = canonicalizePathSimplify(routel::combine(routel::combine(r, *target), routel::joinPath(after)));
    return {std::move(fallback), std::move(next)};
  }
  return {path, std::nullopt};
}

OsPath resolveLinks(const OsPath& start) {
  std::optional<OsPath> kept;
  OsPath path = start;
  for (int attempt = 1;; ++attempt) {
    Attempt a = attemptOnce(path);
    if (!a.next) return std::move(a.yielded);
    if (!kept) kept = std::move(a.yielded);
    if (attempt == kLinkBudget) return std::move(*kept);
    path = std::move(*a.next);
  }
}

}  // namespace

OsPath canonicalizePath(const OsPath& path) {
  return withLocationPath(U"canonicalizePath", path, [&] {
    const OsPath p0 = prependCurrentDirectory(path);
    return routel::dropTrailingPathSeparator(simplifyPosix(resolveLinks(p0)));
  });
}

}  // namespace foldera
