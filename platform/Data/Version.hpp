#pragma once
// A version number: the numeric components in order (the branch) and a list of tag texts.
#include <vector>

#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>

namespace platform {

struct Version {
  std::vector<Int> versionBranch;
  std::vector<String> versionTags;
  friend bool operator==(const Version&, const Version&) = default;
};

}  // namespace platform
