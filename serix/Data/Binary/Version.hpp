#pragma once
// `Binary` of `platform::Version`: the branch as a list of `Int` (the count, then each
// component in 8 bytes big-endian), then the tags as a list of character strings.
#include <platform/Data/Version.hpp>
#include <serix/Data/Binary/Class.hpp>

namespace serix {

template <>
struct Binary<platform::Version> : BinaryDefaults<platform::Version> {
  static Put put(const platform::Version& v) {
    return serix::mappend(Binary<std::vector<Int>>::put(v.versionBranch), Binary<std::vector<String>>::put(v.versionTags));
  }
  static Get<platform::Version> get() {
    return serix::liftA2(
        [](const std::vector<Int>& branch, const std::vector<String>& tags) { return platform::Version{branch, tags}; },
        Binary<std::vector<Int>>::get(), Binary<std::vector<String>>::get());
  }
};

}  // namespace serix
