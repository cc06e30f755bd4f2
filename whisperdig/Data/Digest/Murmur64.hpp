#pragma once
// The 64-bit twin of the incremental hash of Murmur32.hpp: the same design (one mixing step
// per fed word, the same tag words for the alternatives of sum types, a finaliser applied
// only by `hash64` and `hash64WithSeed`) over 64-bit words and the 64-bit multiplier. A
// machine integer and a character are one step each; an `Integer` outside the machine
// range feeds its sign as a Bool and then its magnitude's base-2^64 digits, least
// significant first. `combine(f, g)` composes two state transformers, f first.
// Not for security purposes.
//
// `Hashable64<T>` is the class: `static Hash64 hash64Add(const T&, Hash64)`.
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Show.hpp>
#include <whisperdig/Data/Digest/Internal.hpp>

namespace whisperdig {

using platform::Int;

// The running state and the finished hash alike.
struct Hash64 {
  std::uint64_t word = 0;
  constexpr Hash64() = default;
  constexpr explicit Hash64(std::uint64_t w) noexcept : word(w) {}
  friend constexpr bool operator==(Hash64, Hash64) = default;
  friend constexpr auto operator<=>(Hash64, Hash64) = default;
};

constexpr std::uint64_t asWord64(Hash64 h) noexcept { return h.word; }

namespace murmur64 {
inline constexpr std::uint64_t defaultSeed = 0xdeadbeefULL;
inline constexpr std::uint64_t m = 0xc6a4a7935bd1e995ULL;
}  // namespace murmur64

// One mixing step: (h × m) xor the scrambled k.
constexpr Hash64 hash64AddWord64(std::uint64_t k, Hash64 h) noexcept {
  using murmur64::m;
  k *= m;
  k ^= k >> 47;
  k *= m;
  return Hash64((h.word * m) ^ k);
}

// A machine integer: one step with its two's-complement pattern.
constexpr Hash64 hash64AddInt(Int n, Hash64 h) noexcept { return hash64AddWord64(static_cast<std::uint64_t>(n), h); }

// The transformer that applies f and then g.
template <class F, class G>
auto combine(F f, G g) {
  return [f = std::move(f), g = std::move(g)](Hash64 h) { return g(f(h)); };
}

template <class T, class = void>
struct Hashable64;  // specialised per type

template <class T>
concept Hashable64Instance = requires(const T& x, Hash64 h) {
  { Hashable64<T>::hash64Add(x, h) } -> std::same_as<Hash64>;
};

template <Hashable64Instance T>
Hash64 hash64Add(const T& x, Hash64 h) {
  return Hashable64<T>::hash64Add(x, h);
}

namespace detail {
constexpr Hash64 finish64(Hash64 s) noexcept {
  std::uint64_t h = s.word;
  h ^= h >> 47;
  h *= murmur64::m;
  h ^= h >> 47;
  return Hash64(h);
}
struct Family64 {
  using State = Hash64;
  using Word = std::uint64_t;
  static constexpr Hash64 step(std::uint64_t w, Hash64 h) noexcept { return hash64AddWord64(w, h); }
  template <class T>
  static Hash64 add(const T& x, Hash64 h) {
    return Hashable64<T>::hash64Add(x, h);
  }
};
using S64 = Structural<Family64>;
}  // namespace detail

template <Hashable64Instance T>
Hash64 hash64WithSeed(std::uint64_t seed, const T& x) {
  return detail::finish64(Hashable64<T>::hash64Add(x, Hash64(seed)));
}
template <Hashable64Instance T>
Hash64 hash64(const T& x) {
  return hash64WithSeed(murmur64::defaultSeed, x);
}

template <>
struct Hashable64<std::uint64_t> {
  static Hash64 hash64Add(std::uint64_t w, Hash64 h) noexcept { return hash64AddWord64(w, h); }
};
template <>
struct Hashable64<Int> {
  static Hash64 hash64Add(Int n, Hash64 h) noexcept { return hash64AddInt(n, h); }
};
template <>
struct Hashable64<platform::Char> {
  static Hash64 hash64Add(platform::Char c, Hash64 h) noexcept { return hash64AddWord64(c, h); }
};
template <>
struct Hashable64<bool> {
  static Hash64 hash64Add(bool b, Hash64 h) noexcept { return detail::S64::boolean(b, h); }
};
template <>
struct Hashable64<platform::Unit> {
  static Hash64 hash64Add(platform::Unit, Hash64 h) noexcept { return detail::S64::tag(detail::tagUnit, h); }
};
template <Hashable64Instance A>
struct Hashable64<std::optional<A>> {
  static Hash64 hash64Add(const std::optional<A>& x, Hash64 h) { return detail::S64::optional(x, h); }
};
template <Hashable64Instance L, Hashable64Instance R>
struct Hashable64<platform::Either<L, R>> {
  static Hash64 hash64Add(const platform::Either<L, R>& x, Hash64 h) { return detail::S64::either(x, h); }
};
template <>
struct Hashable64<platform::ByteString> {
  static Hash64 hash64Add(const platform::ByteString& s, Hash64 h) noexcept { return detail::S64::strict(s, h); }
};
template <>
struct Hashable64<platform::LazyByteString> {
  static Hash64 hash64Add(const platform::LazyByteString& s, Hash64 h) { return detail::S64::lazy(s, h); }
};
template <Hashable64Instance A>
struct Hashable64<std::vector<A>> {
  static Hash64 hash64Add(const std::vector<A>& xs, Hash64 h) { return detail::S64::list(xs, h); }
};
// The on-demand list feeds its elements as a vector does, walking it cell by cell; an
// endless list has no hash (the walk does not end).
template <Hashable64Instance A>
struct Hashable64<platform::List<A>> {
  static Hash64 hash64Add(const platform::List<A>& xs, Hash64 h) { return detail::S64::list(xs, h); }
};
// A character string is the list of its characters.
template <>
struct Hashable64<platform::String> {
  static Hash64 hash64Add(const platform::String& s, Hash64 h) { return detail::S64::list(s, h); }
};
template <Hashable64Instance A, Hashable64Instance B>
struct Hashable64<std::pair<A, B>> {
  static Hash64 hash64Add(const std::pair<A, B>& p, Hash64 h) {
    return Hashable64<B>::hash64Add(p.second, Hashable64<A>::hash64Add(p.first, h));
  }
};
template <Hashable64Instance... As>
  requires(sizeof...(As) >= 2 && sizeof...(As) <= 4)
struct Hashable64<std::tuple<As...>> {
  static Hash64 hash64Add(const std::tuple<As...>& t, Hash64 h) { return detail::S64::tuple(t, h); }
};
template <>
struct Hashable64<platform::Integer> {
  static Hash64 hash64Add(const platform::Integer& x, Hash64 h) {
    if (auto n = x.toInt()) return hash64AddInt(*n, h);
    return detail::S64::bigInteger(x, h);
  }
};

}  // namespace whisperdig

// "Hash64 0x" and the word in lower-case hexadecimal, never parenthesised.
template <>
struct platform::Show<whisperdig::Hash64> : platform::ShowDefaults<whisperdig::Hash64> {
  static void showsPrec(int, whisperdig::Hash64 h, String& out);
};
