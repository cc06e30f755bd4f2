#pragma once
// The standard locations of the POSIX back end, read from the environment (raw bytes) and,
// for the home directory, the user database.
//
//   getHomeDirectoryInternal()   `HOME` whatever its value (empty gives the empty path);
//                                unset: the home field of the effective user's entry
//   getAppUserDataDirectoryInternal(name)   home, "/", ".", name, joined byte by byte
//   getUserDocumentsDirectoryInternal()     the home directory
//   getTemporaryDirectoryInternal()         `TMPDIR` when set (even empty), else "/tmp"
//   getXdgDirectoryFallback(home, kind)     home() combined with ".local/share",
//                                ".config", ".cache" or ".local/state"
//   getXdgDirectoryListFallback(kind)       "/usr/local/share/" and "/usr/share/", or
//                                "/etc/xdg"
#include <functional>
#include <vector>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <routel/System/OsPath.hpp>

namespace foldera::Internal {

routel::OsPath getHomeDirectoryInternal();
routel::OsPath getAppUserDataDirectoryInternal(const routel::OsPath& name);
routel::OsPath getUserDocumentsDirectoryInternal();
routel::OsPath getTemporaryDirectoryInternal();
routel::OsPath getXdgDirectoryFallback(const std::function<routel::OsPath()>& getHome, XdgDirectory kind);
std::vector<routel::OsPath> getXdgDirectoryListFallback(XdgDirectoryList kind);

}  // namespace foldera::Internal
