/*
 * Builds one path on the first call, never frees it and returns it by reference.
 */
#include <foldera/System/Directory/Internal/Config.hpp>

#include <foldera/System/Directory/Internal/Common.hpp>

namespace foldera::Internal {

const routel::OsPath& exeExtension() {
  static const routel::OsPath* e = new routel::OsPath(os(U""));
  return *e;
}

}  // namespace foldera::Internal
