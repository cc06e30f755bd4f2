#pragma once
// Shared fixtures: a recording applicative (the writer pair over a log of integers) and
// the collecting step functions used across the instance tests.
#include <utility>
#include <vector>

#include <ordix/Data/Foldable/WithIndex.hpp>
#include <ordix/Data/Traversable/WithIndex.hpp>

namespace ordix_test {
using Int = platform::Int;
using Log = std::vector<Int>;
using Rec = platform::PairTag<Log>;

// An action of the recording applicative that logs x and yields b.
template <class B>
std::pair<Log, B> record(Int x, B b) {
  return {Log{x}, std::move(b)};
}

// The (index, element) pairs a right fold visits, in its order.
template <class TA>
auto rightPairs(const TA& t) {
  using I = ordix::IndexOf<platform::tagOf<TA>>;
  using A = platform::elemOf<TA>;
  auto out = ordix::ifoldr(
      [](const I& i, const A& a, std::vector<std::pair<I, A>> acc) {
        acc.insert(acc.begin(), {i, a});
        return acc;
      },
      std::vector<std::pair<I, A>>(), t);
  return out;
}
}  // namespace ordix_test
