#pragma once
// The element capability of foreign memory: size, alignment, and reading and writing a
// value at an element offset or a byte offset from an address.
//
// `Storable<T>` is specialised per type; the instances here cover the arithmetic types,
// characters, pointers and enumerations, through `StorableMemcpy<T>`, which reads and
// writes with `memcpy` and so assumes no alignment of the address. A type of its own
// derives its specialisation from `StorableMemcpy` when its bytes are its value (trivially
// copyable), or writes the operations itself.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include <platform/Data/Int.hpp>

namespace platform {

template <class T, class = void>
struct Storable;  // specialised per type

template <class T>
struct StorableMemcpy {
  static_assert(std::is_trivially_copyable_v<T>, "memcpy storage needs a trivially copyable type");
  static constexpr Int sizeOf() noexcept { return static_cast<Int>(sizeof(T)); }
  static constexpr Int alignment() noexcept { return static_cast<Int>(alignof(T)); }
  static T peekByteOff(const void* base, Int off) noexcept {
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(base) + off, sizeof(T));
    return v;
  }
  static void pokeByteOff(void* base, Int off, const T& v) noexcept {
    std::memcpy(static_cast<unsigned char*>(base) + off, &v, sizeof(T));
  }
  static T peekElemOff(const T* p, Int i) noexcept { return peekByteOff(p, i * sizeOf()); }
  static void pokeElemOff(T* p, Int i, const T& v) noexcept { pokeByteOff(p, i * sizeOf(), v); }
  static T peek(const T* p) noexcept { return peekByteOff(p, 0); }
  static void poke(T* p, const T& v) noexcept { pokeByteOff(p, 0, v); }
};

template <class T>
struct Storable<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_pointer_v<T> || std::is_enum_v<T>>>
    : StorableMemcpy<T> {};

template <class T>
concept StorableType = requires { Storable<T>::sizeOf(); };

// Free spellings.
template <StorableType T>
constexpr Int sizeOf() noexcept {
  return Storable<T>::sizeOf();
}
template <StorableType T>
constexpr Int alignment() noexcept {
  return Storable<T>::alignment();
}
template <StorableType T>
T peekElemOff(const T* p, Int i) {
  return Storable<T>::peekElemOff(p, i);
}
template <StorableType T>
void pokeElemOff(T* p, Int i, const T& v) {
  Storable<T>::pokeElemOff(p, i, v);
}
template <StorableType T>
T peekByteOff(const void* base, Int off) {
  return Storable<T>::peekByteOff(base, off);
}
template <StorableType T>
void pokeByteOff(void* base, Int off, const T& v) {
  Storable<T>::pokeByteOff(base, off, v);
}
template <StorableType T>
T peek(const T* p) {
  return Storable<T>::peek(p);
}
template <StorableType T>
void poke(T* p, const T& v) {
  Storable<T>::poke(p, v);
}

}  // namespace platform
