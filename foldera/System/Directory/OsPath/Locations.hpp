#pragma once
// The user's standard directories. Nothing is created or checked and nothing is cached:
// every call reads the environment afresh.
//
//   getHomeDirectory()            `HOME`, else the user database (location "getHomeDirectory")
//   getAppUserDataDirectory name  home "/." name, without simplification
//                                 (location "getAppUserDataDirectory")
//   getUserDocumentsDirectory()   the home directory (location "getUserDocumentsDirectory")
//   getTemporaryDirectory()       `TMPDIR`, else "/tmp"; never fails
//   getXdgDirectory kind path     the kind's variable when it holds an absolute path, else the
//                                 home directory with the kind's fallback; joined with path
//                                 and simplified (location "getXdgDirectory")
//   getXdgDirectoryList kind      `XDG_DATA_DIRS` or `XDG_CONFIG_DIRS` split at ':', every
//                                 entry kept in order (an empty one as "."); unset gives the
//                                 default list (location "getXdgDirectoryList")
#include <vector>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <routel/System/OsPath.hpp>

namespace foldera {

routel::OsPath getHomeDirectory();
routel::OsPath getAppUserDataDirectory(const routel::OsPath& name);
routel::OsPath getUserDocumentsDirectory();
routel::OsPath getTemporaryDirectory();
routel::OsPath getXdgDirectory(XdgDirectory kind, const routel::OsPath& path);
std::vector<routel::OsPath> getXdgDirectoryList(XdgDirectoryList kind);

}  // namespace foldera
