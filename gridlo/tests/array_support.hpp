#pragma once
// Shared helpers of the array tests: catching the library's failures, and an index type
// whose index class can be made to misreport offsets and sizes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gridlo/Data/Array/Base.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/String.hpp>

namespace gridlo_test {

using gridlo::Int;

// Runs f, which must throw ErrorCall; returns the exception.
inline platform::ErrorCall catchError(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return e;
  }
  ADD_FAILURE() << "no ErrorCall raised";
  return platform::ErrorCall(platform::String());
}
inline std::string messageOf(const std::function<void()>& f) { return platform::toUtf8(catchError(f).message()); }

// A position whose index class adds `skew` to every offset and may report a fixed size.
struct Pos {
  Int v;
  friend bool operator==(const Pos&, const Pos&) = default;
  friend auto operator<=>(const Pos&, const Pos&) = default;
};
struct PosConfig {
  static inline Int skew = 0;
  static inline std::optional<Int> size;
  // Restores the honest index class when a test ends.
  struct Scope {
    Scope(Int s, std::optional<Int> n) {
      skew = s;
      size = n;
    }
    ~Scope() {
      skew = 0;
      size.reset();
    }
  };
};

}  // namespace gridlo_test

template <>
struct platform::Ix<gridlo_test::Pos> {
  using P = gridlo_test::Pos;
  using B = std::pair<P, P>;
  static std::vector<P> range(const B& b) {
    std::vector<P> out;
    for (Int v = b.first.v; v <= b.second.v; ++v) out.push_back(P{v});
    return out;
  }
  static Int unsafeIndex(const B& b, const P& i) { return i.v - b.first.v + gridlo_test::PosConfig::skew; }
  static bool inRange(const B& b, const P& i) { return b.first.v <= i.v && i.v <= b.second.v; }
  static Int index(const B& b, const P& i) {
    if (!inRange(b, i)) platform::error(std::string_view("Pos.index: out of range"));
    return unsafeIndex(b, i);
  }
  static Int rangeSize(const B& b) {
    if (gridlo_test::PosConfig::size) return *gridlo_test::PosConfig::size;
    return b.second.v < b.first.v ? 0 : b.second.v - b.first.v + 1;
  }
  static Int unsafeRangeSize(const B& b) { return rangeSize(b); }
};
