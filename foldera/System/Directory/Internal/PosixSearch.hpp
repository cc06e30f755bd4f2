#pragma once
// The search path of the POSIX back end.
//
//   getPath()  the directories of `PATH`, split at ':' (an empty piece gives "."); an unset
//              `PATH` raises the does-not-exist error of the environment lookup:
//              location `env var "PATH" not found`, no description, number or file name
//   findExecutablesLazyInternal(search, name)  search(getPath(), name)
#include <utility>
#include <vector>

#include <routel/System/OsPath.hpp>

namespace foldera::Internal {

std::vector<routel::OsPath> getPath();

template <class Search>
decltype(auto) findExecutablesLazyInternal(Search&& search, const routel::OsPath& name) {
  std::vector<routel::OsPath> dirs = getPath();
  return std::forward<Search>(search)(dirs, name);
}

}  // namespace foldera::Internal
