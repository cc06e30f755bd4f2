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
  const std::vector<OsPath> segs = segments(path);
  const std::size_t n = segs.size();
  // suffixes[i] joins segments i.. (suffixes[n] is empty).
  std::vector<OsPath> suffixes(n + 1);
  for (std::size_t i = n; i-- > 0;) suffixes[i] = routel::combine(segs[i], suffixes[i + 1]);
  std::vector<OsPath> prefixes(n);
  for (std::size_t i = 0; i < n; ++i) prefixes[i] = i == 0 ? segs[0] : routel::combine(prefixes[i - 1], segs[i]);
  for (std::size_t k = n; k-- > 0;) {
    const OsPath& prefix = prefixes[k];
    if (!doesPathExist(prefix)) continue;
    std::optional<OsPath> resolved;
    try {
      resolved = realPath(prefix);
    } catch (const IOError&) {
      continue;
    }
    const OsPath& r = *resolved;
    const OsPath& suffix = suffixes[k + 1];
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
