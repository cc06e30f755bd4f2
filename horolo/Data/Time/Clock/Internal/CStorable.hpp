#pragma once
// Reading and writing a C structure of two 64-bit words (16 bytes, alignment 8, words at
// offsets 0 and 8) at an address, at an address plus a byte offset, and at an element
// index (address + 16 * i). The addresses need no alignment.
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace horolo {

// Types that can be stored in C memory; a specialisation gives sizeOf, alignment and the
// peek and poke forms below.
template <class T>
struct Storable;

namespace detail {

template <class S>
struct TwoWordStorable {
  static constexpr std::size_t sizeOf = 16;
  static constexpr std::size_t alignment = 8;
  static S peek(const void* p) noexcept {
    static_assert(sizeof(S) == sizeOf && alignof(S) == alignment && std::is_trivially_copyable_v<S>);
    S v;
    std::memcpy(&v, p, sizeOf);
    return v;
  }
  static void poke(void* p, const S& v) noexcept { std::memcpy(p, &v, sizeOf); }
  static S peekByteOff(const void* p, std::ptrdiff_t off) noexcept { return peek(static_cast<const unsigned char*>(p) + off); }
  static void pokeByteOff(void* p, std::ptrdiff_t off, const S& v) noexcept { poke(static_cast<unsigned char*>(p) + off, v); }
  static S peekElemOff(const void* p, std::ptrdiff_t i) noexcept {
    return peekByteOff(p, i * static_cast<std::ptrdiff_t>(sizeOf));
  }
  static void pokeElemOff(void* p, std::ptrdiff_t i, const S& v) noexcept {
    pokeByteOff(p, i * static_cast<std::ptrdiff_t>(sizeOf), v);
  }
};

}  // namespace detail
}  // namespace horolo
