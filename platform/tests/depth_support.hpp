#pragma once
// Shared by the depth tests: how deep a deep value is in this build, a scope that sets the
// stack bound, and a deep rose tree.
#include <cstddef>
#include <utility>

#include <platform/Data/Int.hpp>
#include <platform/Data/Tree.hpp>
#include <platform/System/StackGuard.hpp>

namespace depth_test {

// A million elements or levels; a hundred thousand under the address sanitizer, whose
// frames and allocations are several times larger.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr platform::Int kDeep = 100'000;
#else
inline constexpr platform::Int kDeep = 1'000'000;
#endif

// Sets the stack bound for a test and puts the old one back.
class BoundScope {
 public:
  explicit BoundScope(std::size_t bytes) : old_(platform::stackBound()) { platform::setStackBound(bytes); }
  ~BoundScope() { platform::setStackBound(old_); }
  BoundScope(const BoundScope&) = delete;
  BoundScope& operator=(const BoundScope&) = delete;

 private:
  std::size_t old_;
};

// A chain: node i has node i + 1 as its only child, down to node depth.
inline platform::Tree<platform::Int> chainTree(platform::Int depth) {
  platform::Tree<platform::Int> t(depth);
  for (platform::Int i = depth - 1; i >= 0; --i) {
    platform::Tree<platform::Int> n(i);
    n.subForest.push_back(std::move(t));
    t = std::move(n);
  }
  return t;
}

}  // namespace depth_test
