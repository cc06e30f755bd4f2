/*
 * Looks `PATH` up anew on each call and leaves a failed lookup to the caller.
 */
#include <foldera/System/Directory/Internal/PosixSearch.hpp>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <foldera/System/Directory/Internal/Posix.hpp>

namespace foldera::Internal {

std::vector<routel::OsPath> getPath() { return routel::splitSearchPath(getEnvOs(os(U"PATH"))); }

}  // namespace foldera::Internal
