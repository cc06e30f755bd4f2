#pragma once
// The unit type (one value) and the empty type (no values).
#include <compare>

namespace platform {

// The type with exactly one value; all its values are equal.
struct Unit {
  friend constexpr bool operator==(Unit, Unit) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(Unit, Unit) noexcept = default;
};

// The type with no values: it cannot be constructed, so code holding one is unreachable.
class Void {
 public:
  Void() = delete;
  friend constexpr bool operator==(const Void&, const Void&) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(const Void&, const Void&) noexcept {
    return std::strong_ordering::equal;
  }
};

// From a value that cannot exist, any result.
template <class A>
[[noreturn]] A absurd(const Void&) {
  __builtin_unreachable();
}

}  // namespace platform
