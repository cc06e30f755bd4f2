#pragma once
// Functor additions: `unzip` of a functor value of pairs.
#include <utility>

#include <platform/Control/Functor.hpp>

namespace coreshim {

// The input mapped twice: once to the first components, once to the second.
template <class FP>
auto unzip(const FP& xs) {
  auto firsts = platform::fmap([](const auto& p) { return p.first; }, xs);
  auto seconds = platform::fmap([](const auto& p) { return p.second; }, xs);
  return std::pair(std::move(firsts), std::move(seconds));
}

}  // namespace coreshim
