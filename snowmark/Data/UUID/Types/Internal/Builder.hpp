#pragma once
// Feeding fixed-width integers, most significant byte first, to a consumer that takes a
// fixed number of bytes.
//
// A `ByteConsumer<Total, Have, F>` has received `Have` of its `Total` bytes; once the last
// one arrives it yields `F`'s result for the whole byte array. `feedBytes(consumer, value)`
// (the operator "/-/") hands the value's bytes to the consumer and yields the consumer of
// the bytes still missing, or the final result; chained calls feed values in order.
// `ByteSource<T>` names a source type's width and its byte k (0 = most significant).
#include <array>
#include <cstddef>
#include <cstdint>

#include <platform/Data/Int.hpp>

namespace snowmark {

using Word8 = std::uint8_t;

template <std::size_t Total, std::size_t Have, class F>
struct ByteConsumer {
  F finish;
  std::array<Word8, Total> bytes{};
};

// A consumer of Total bytes that gives f(bytes) at the end.
template <std::size_t Total, class F>
constexpr ByteConsumer<Total, 0, F> byteConsumer(F f) {
  return ByteConsumer<Total, 0, F>{std::move(f), {}};
}

template <class T, class = void>
struct ByteSource;  // specialised per source type

template <class T>
struct ByteSourceWord {
  static constexpr std::size_t width = sizeof(T);
  static constexpr Word8 byte(T x, std::size_t k) noexcept { return static_cast<Word8>(x >> (8 * (width - 1 - k))); }
};
template <>
struct ByteSource<std::uint8_t> : ByteSourceWord<std::uint8_t> {};
template <>
struct ByteSource<std::uint16_t> : ByteSourceWord<std::uint16_t> {};
template <>
struct ByteSource<std::uint32_t> : ByteSourceWord<std::uint32_t> {};
template <>
struct ByteSource<std::uint64_t> : ByteSourceWord<std::uint64_t> {};
// A machine integer feeds its low 32 bits (two's complement).
template <>
struct ByteSource<platform::Int> {
  static constexpr std::size_t width = 4;
  static constexpr Word8 byte(platform::Int x, std::size_t k) noexcept {
    return ByteSourceWord<std::uint32_t>::byte(static_cast<std::uint32_t>(static_cast<std::uint64_t>(x)), k);
  }
};

template <std::size_t Total, std::size_t Have, class F, class T>
constexpr auto feedBytes(ByteConsumer<Total, Have, F> c, const T& value) {
  constexpr std::size_t w = ByteSource<T>::width;
  static_assert(Have + w <= Total, "more bytes than the consumer takes");
  for (std::size_t k = 0; k < w; ++k) c.bytes[Have + k] = ByteSource<T>::byte(value, k);
  if constexpr (Have + w == Total) {
    return c.finish(c.bytes);
  } else {
    return ByteConsumer<Total, Have + w, F>{std::move(c.finish), c.bytes};
  }
}
template <std::size_t Total, std::size_t Have, class F, class T, class U, class... Rest>
constexpr auto feedBytes(ByteConsumer<Total, Have, F> c, const T& a, const U& b, const Rest&... rest) {
  return feedBytes(feedBytes(std::move(c), a), b, rest...);
}

}  // namespace snowmark
