/*
 * Answers each location query from the environment, the user database or fixed names; nothing is
 * cached or created on disk, so a returned directory may not exist.
 */
#include <foldera/System/Directory/Internal/PosixLocations.hpp>

#include <unistd.h>

#include <foldera/System/Directory/Internal/Posix.hpp>
#include <platform/System/Posix/User.hpp>

namespace foldera::Internal {

using routel::OsPath;

OsPath getHomeDirectoryInternal() {
  if (std::optional<OsPath> home = lookupEnvOs(os(U"HOME"))) return std::move(*home);
  return osFromBytes(platform::getUserHomeDirectory(::geteuid()));
}

OsPath getAppUserDataDirectoryInternal(const OsPath& name) {
  // Plain byte appends, not a path join: home "/home/u" with name "app" gives "/home/u/.app",
  // while home "/" gives "//.app".
  return platform::sappend(getHomeDirectoryInternal(), platform::sappend(os(U"/."), name));
}

OsPath getUserDocumentsDirectoryInternal() { return getHomeDirectoryInternal(); }

OsPath getTemporaryDirectoryInternal() {
  if (std::optional<OsPath> tmp = lookupEnvOs(os(U"TMPDIR"))) return std::move(*tmp);
  return os(U"/tmp");
}

OsPath getXdgDirectoryFallback(const std::function<OsPath()>& getHome, XdgDirectory kind) {
  // The initial value serves XdgState, so `name` is set whichever case runs.
  const char32_t* name = U".local/state";
  switch (kind) {
    case XdgDirectory::XdgData: name = U".local/share"; break;
    case XdgDirectory::XdgConfig: name = U".config"; break;
    case XdgDirectory::XdgCache: name = U".cache"; break;
    case XdgDirectory::XdgState: break;
  }
  // Called once per lookup; whatever `getHome` throws passes to the caller.
  const OsPath home = getHome();
  return routel::combine(home, os(name));
}

std::vector<OsPath> getXdgDirectoryListFallback(XdgDirectoryList kind) {
  if (kind == XdgDirectoryList::XdgDataDirs) return {os(U"/usr/local/share/"), os(U"/usr/share/")};
  return {os(U"/etc/xdg")};
}

}  // namespace foldera::Internal
