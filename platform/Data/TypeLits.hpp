#pragma once
// Singleton types: a value of `SChar<C>`, `SNat<N>` or `SSymbol<S>` stands for the one
// type-level character, natural number or symbol named by its parameter; every value of one
// such type denotes the same thing, so the types hold nothing.
#include <cstdint>

#include <platform/Data/Generic.hpp>
#include <platform/Data/String.hpp>

namespace platform {

template <Char C>
struct SChar {
  static constexpr Char value = C;
};
template <std::uint64_t N>
struct SNat {
  static constexpr std::uint64_t value = N;
};
template <FixedName S>
struct SSymbol {
  static constexpr std::string_view value() { return S.view(); }
};

}  // namespace platform
