#pragma once
// Reading the layers of a recursive type.
//
// A reader of a recursive type (a fixed point, a Peano number, …) reads each inner layer by a
// nested run of its own reader, so the call stack grows with the nesting of the input, and
// every layer's value is copied into the layer around it. `readprec::nested(p)` runs p as one
// such inner layer:
//   - each run goes through `withStackRoom`, so deep input never overflows the thread's stack;
//   - the layers being read at once on a thread are counted, and a run deeper than
//     `maxNestingDepth` gives no reading, so the memory and time spent on hostile input stay
//     bounded (the copies cost time quadratic in the depth for layers held by value).
// The parser is built only when it runs, so a reader may refer to itself through it.
#include <cstddef>
#include <string_view>
#include <utility>

#include <platform/System/StackGuard.hpp>
#include <platform/Text/Read/Prec.hpp>

namespace platform {
namespace readprec {

// Layers of a recursive type read inside one another, at most; deeper input gives no reading.
inline constexpr int maxNestingDepth = 2000;

namespace detail {
inline thread_local int nestingDepth = 0;
}  // namespace detail

template <class T>
ReadPrec<T> nested(ReadPrec<T> p) {
  return ReadPrec<T>([p = std::move(p)](int n) {
    return ReadP<T>([p, n](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
      if (detail::nestingDepth >= maxNestingDepth) return;
      struct Level {
        Level() noexcept { ++detail::nestingDepth; }
        ~Level() { --detail::nestingDepth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
      } level;
      withStackRoom([&] { p.at(n).runInto(in, pos, out); });
    });
  });
}

}  // namespace readprec
}  // namespace platform
