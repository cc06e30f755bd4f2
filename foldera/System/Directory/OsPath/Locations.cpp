/*
 * Finds the user's standard directories from environment variables, with fallbacks from the
 * internal layer. The XDG lookups share one pattern: pick the variable for the kind, read it, and
 * use the default when it does not serve. The single-directory lookup insists on an absolute
 * value, while the list lookup accepts whatever is set.
 */
#include <foldera/System/Directory/OsPath/Locations.hpp>

#include <foldera/System/Directory/Internal/Posix.hpp>
#include <foldera/System/Directory/Internal/PosixLocations.hpp>

namespace foldera {

using namespace Internal;

using routel::OsPath;

OsPath getHomeDirectory() { return withLocation(U"getHomeDirectory", [] { return getHomeDirectoryInternal(); }); }

OsPath getAppUserDataDirectory(const OsPath& name) {
  return withLocation(U"getAppUserDataDirectory", [&] { return getAppUserDataDirectoryInternal(name); });
}

OsPath getUserDocumentsDirectory() {
  return withLocation(U"getUserDocumentsDirectory", [] { return getUserDocumentsDirectoryInternal(); });
}

OsPath getTemporaryDirectory() { return getTemporaryDirectoryInternal(); }

namespace {
const char32_t* xdgVariable(XdgDirectory kind) {
  switch (kind) {
    case XdgDirectory::XdgData: return U"XDG_DATA_HOME";
    case XdgDirectory::XdgConfig: return U"XDG_CONFIG_HOME";
    case XdgDirectory::XdgCache: return U"XDG_CACHE_HOME";
    // Leaves the switch for the return below it, which gives the function a value on every path.
    case XdgDirectory::XdgState: break;
  }
  return U"XDG_STATE_HOME";
}
}  // namespace

OsPath getXdgDirectory(XdgDirectory kind, const OsPath& path) {
  return withLocation(U"getXdgDirectory", [&] {
    // Read on each call, so a change to the environment takes effect at once.
    std::optional<OsPath> value = lookupEnvOs(os(xdgVariable(kind)));
    // A relative or empty value is treated like an unset one. With XDG_CACHE_HOME=/var/c and path
    // app the result is /var/c/app; with XDG_CACHE_HOME=c the home fallback is used.
    const OsPath base = value && routel::isAbsolute(*value)
                            ? std::move(*value)
                            : getXdgDirectoryFallback([] { return getHomeDirectory(); }, kind);
    return simplifyPosix(routel::combine(base, path));
  });
}

std::vector<OsPath> getXdgDirectoryList(XdgDirectoryList kind) {
  return withLocation(U"getXdgDirectoryList", [&] {
    const char32_t* name = kind == XdgDirectoryList::XdgDataDirs ? U"XDG_DATA_DIRS" : U"XDG_CONFIG_DIRS";
    std::optional<OsPath> value = lookupEnvOs(os(name));
    if (!value) return getXdgDirectoryListFallback(kind);
    // A set variable is taken whatever it holds: every piece in order, relative ones kept,
    // and an empty piece (or an empty value) as ".".
    return routel::splitSearchPath(*value);
  });
}

}  // namespace foldera
