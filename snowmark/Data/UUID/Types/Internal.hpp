#pragma once
// The 128-bit identifier of RFC 4122 as two unsigned 64-bit words (byte 0 of the byte form
// in bits 63..56 of the high word), with its field view, word and byte conversions, the
// stamping builders, its text forms and its class instances.
//
// Byte forms are big-endian (byte 0 first); the text form is the 36 characters
// xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, written in lower case and read in either case.
// Readers refuse everything else (braces, prefixes, white space, other lengths) with an
// empty optional; they look at no more than 37 bytes or characters of their input before
// deciding on its length.
//
// Instances: equality and ordering (unsigned, high word first: the byte order), `Show`
// and `Read` (the bare text), `serix::Binary` (16 bytes big-endian, never split across
// buffers), `Storable` (16 bytes, alignment 4, fields in host order), `Uniform` and
// `Random` (version 4 from two 64-bit draws), the platform's salted `Hashable`, `Data`
// (no representation; the constructor is named by the text), `Typeable` and `Lift`.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Foreign/Storable.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/System/Random/Stateful.hpp>
#include <platform/Text/FixedTexts.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <serix/Data/Binary/Class.hpp>
#include <snowmark/Data/UUID/Types/Internal/Builder.hpp>

namespace snowmark {

using platform::ByteString;
using platform::Int;
using platform::LazyByteString;
using platform::String;
using platform::Text;

struct UUID {
  std::uint64_t high = 0;  // bytes 0..7
  std::uint64_t low = 0;   // bytes 8..15
  constexpr UUID() = default;
  constexpr UUID(std::uint64_t h, std::uint64_t l) noexcept : high(h), low(l) {}
  friend constexpr bool operator==(const UUID&, const UUID&) = default;
  friend constexpr std::strong_ordering operator<=>(const UUID&, const UUID&) = default;
};

// The RFC 4122 fields, bytes 0..15 in order.
struct UnpackedUUID {
  std::uint32_t time_low = 0;
  std::uint16_t time_mid = 0;
  std::uint16_t time_hi_and_version = 0;
  std::uint8_t clock_seq_hi_res = 0;
  std::uint8_t clock_seq_low = 0;
  std::uint8_t node_0 = 0;
  std::uint8_t node_1 = 0;
  std::uint8_t node_2 = 0;
  std::uint8_t node_3 = 0;
  std::uint8_t node_4 = 0;
  std::uint8_t node_5 = 0;
  friend constexpr bool operator==(const UnpackedUUID&, const UnpackedUUID&) = default;
  friend constexpr std::strong_ordering operator<=>(const UnpackedUUID&, const UnpackedUUID&) = default;
};

// A three-byte source: the low 24 bits of its integer.
struct ThreeByte {
  Int value;
};
template <>
struct ByteSource<ThreeByte> {
  static constexpr std::size_t width = 3;
  static constexpr Word8 byte(ThreeByte x, std::size_t k) noexcept {
    return static_cast<Word8>(static_cast<std::uint64_t>(x.value) >> (8 * (2 - k)));
  }
};

inline constexpr UUID nil{};

constexpr UUID fromWords64(std::uint64_t high, std::uint64_t low) noexcept { return UUID(high, low); }
constexpr std::pair<std::uint64_t, std::uint64_t> toWords64(const UUID& u) noexcept { return {u.high, u.low}; }
constexpr std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t> toWords(const UUID& u) noexcept {
  return {static_cast<std::uint32_t>(u.high >> 32), static_cast<std::uint32_t>(u.high),
          static_cast<std::uint32_t>(u.low >> 32), static_cast<std::uint32_t>(u.low)};
}
constexpr UUID fromWords(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
  return UUID((std::uint64_t{a} << 32) | b, (std::uint64_t{c} << 32) | d);
}
constexpr bool null(const UUID& u) noexcept { return u.high == 0 && u.low == 0; }

namespace detail {
// The identifier of 16 bytes, byte 0 first.
constexpr UUID fromBytes(const std::array<Word8, 16>& b) noexcept {
  std::uint64_t h = 0, l = 0;
  for (int i = 0; i < 8; ++i) h = (h << 8) | b[i];
  for (int i = 8; i < 16; ++i) l = (l << 8) | b[i];
  return UUID(h, l);
}
// The same with version v in the high nibble of byte 6 and the variant 10 atop byte 8.
constexpr UUID stampedFromBytes(Word8 v, std::array<Word8, 16> b) noexcept {
  b[6] = static_cast<Word8>((b[6] & 0x0F) | ((v << 4) & 0xF0));
  b[8] = static_cast<Word8>((b[8] & 0x3F) | 0x80);
  return fromBytes(b);
}
struct FromBytes {
  constexpr UUID operator()(const std::array<Word8, 16>& b) const noexcept { return fromBytes(b); }
};
struct Stamped {
  Word8 version;
  constexpr UUID operator()(const std::array<Word8, 16>& b) const noexcept { return stampedFromBytes(version, b); }
};
}  // namespace detail

constexpr UnpackedUUID unpack(const UUID& u) noexcept {
  const auto b = [&](int shift) { return static_cast<std::uint8_t>(u.low >> shift); };
  return UnpackedUUID{static_cast<std::uint32_t>(u.high >> 32), static_cast<std::uint16_t>(u.high >> 16),
                      static_cast<std::uint16_t>(u.high), b(56), b(48), b(40), b(32), b(24), b(16), b(8), b(0)};
}
// The fields fed in order into a 16-byte consumer.
constexpr UUID pack(const UnpackedUUID& f) noexcept {
  return feedBytes(byteConsumer<16>(detail::FromBytes{}), f.time_low, f.time_mid, f.time_hi_and_version,
                   f.clock_seq_hi_res, f.clock_seq_low, f.node_0, f.node_1, f.node_2, f.node_3, f.node_4, f.node_5);
}

std::vector<Word8> toList(const UUID& u);
LazyByteString toByteString(const UUID& u);
// Exactly 16 bytes (at most 17 are looked at).
std::optional<UUID> fromByteString(const LazyByteString& bytes);

// The 16-byte consumer that stamps version v (its low four bits) and the variant.
constexpr ByteConsumer<16, 0, detail::Stamped> buildFromBytes(Word8 v) noexcept {
  return byteConsumer<16>(detail::Stamped{v});
}
constexpr UUID buildFromBytes(Word8 v, const std::array<Word8, 16>& bytes) noexcept {
  return detail::stampedFromBytes(v, bytes);
}
constexpr UUID buildFromWords(Word8 v, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept {
  return UUID((std::uint64_t{a} << 32) | ((b & 0xFFFF0FFFU) | ((std::uint32_t{v} & 0x0FU) << 12)),
              (std::uint64_t{(c & 0x3FFFFFFFU) | 0x80000000U} << 32) | d);
}

// ---- text forms ---------------------------------------------------------------------------
ByteString toASCIIBytes(const UUID& u);
LazyByteString toLazyASCIIBytes(const UUID& u);
Text toText(const UUID& u);
String toString(const UUID& u);

std::optional<UUID> fromASCIIBytes(const ByteString& s);
std::optional<UUID> fromLazyASCIIBytes(const LazyByteString& s);
std::optional<UUID> fromText(const Text& t);
std::optional<UUID> fromString(std::u32string_view s);

// ---- random identifiers -------------------------------------------------------------------
// Two 64-bit draws: the first gives bytes 0..7, the second bytes 8..15; then version 4 and
// the RFC 4122 variant are stamped in.
template <class H>
UUID uniformUUID(H& handle) {
  const std::uint64_t w0 = platform::uniformWord64(handle);
  const std::uint64_t w1 = platform::uniformWord64(handle);
  return feedBytes(byteConsumer<16>(detail::Stamped{4}), w0, w1);
}

// The type descriptor: "Data.UUID.Types.UUID", no representation.
const platform::DataType& uuidType();

namespace detail {
// The constructor `UUID` (a global name in this library's package) applied to two words.
platform::Exp applyUUID(platform::Exp high, platform::Exp low);
}  // namespace detail

}  // namespace snowmark

// ---- class instances ------------------------------------------------------------------------

template <>
struct platform::Show<snowmark::UUID> : platform::ShowDefaults<snowmark::UUID> {
  static void showsPrec(int, const snowmark::UUID& u, String& out);
};
template <>
struct platform::Read<snowmark::UUID> : platform::ReadDefaults<snowmark::UUID> {
  static ReadPrec<snowmark::UUID> readPrec();
};
template <>
struct platform::Show<snowmark::UnpackedUUID> : platform::ShowDefaults<snowmark::UnpackedUUID> {
  static void showsPrec(int precedence, const snowmark::UnpackedUUID& u, String& out);
};
template <>
struct platform::Read<snowmark::UnpackedUUID> : platform::ReadDefaults<snowmark::UnpackedUUID> {
  static ReadPrec<snowmark::UnpackedUUID> readPrec();
};

template <>
struct serix::Binary<snowmark::UUID> {
  static Put put(const snowmark::UUID& u);
  static Get<snowmark::UUID> get();
  static Put putList(const std::vector<snowmark::UUID>& xs);
};

template <>
struct platform::Storable<snowmark::UUID> {
  static constexpr Int sizeOf() noexcept { return 16; }
  static constexpr Int alignment() noexcept { return 4; }
  static snowmark::UUID peekByteOff(const void* base, Int off) noexcept;
  static void pokeByteOff(void* base, Int off, const snowmark::UUID& u) noexcept;
  static snowmark::UUID peekElemOff(const snowmark::UUID* p, Int i) noexcept { return peekByteOff(p, 16 * i); }
  static void pokeElemOff(snowmark::UUID* p, Int i, const snowmark::UUID& u) noexcept { pokeByteOff(p, 16 * i, u); }
  static snowmark::UUID peek(const snowmark::UUID* p) noexcept { return peekByteOff(p, 0); }
  static void poke(snowmark::UUID* p, const snowmark::UUID& u) noexcept { pokeByteOff(p, 0, u); }
};

template <>
struct platform::Uniform<snowmark::UUID> {
  template <class H>
  static snowmark::UUID uniformM(H& handle) {
    return snowmark::uniformUUID(handle);
  }
};
// A pure generator drives `uniformM` through the state-passing handle; ranges are ignored.
template <>
struct platform::Random<snowmark::UUID> : platform::RandomDefaults<snowmark::UUID, platform::Random<snowmark::UUID>> {
  template <RandomGenInstance G>
  static std::pair<snowmark::UUID, G> randomR(const std::pair<snowmark::UUID, snowmark::UUID>&, const G& g) {
    return random(g);
  }
  template <RandomGenInstance G>
  static std::pair<snowmark::UUID, G> random(const G& g) {
    return runStateGen(g, [](StateGenM<G>& h) { return snowmark::uniformUUID(h); });
  }
};

// The four 32-bit words in order, each salted in with the 32-bit word hash.
template <>
struct platform::Hashable<snowmark::UUID> : platform::HashableBase<snowmark::UUID, platform::Hashable<snowmark::UUID>> {
  static Int hashWithSalt(Int salt, const snowmark::UUID& u) {
    const auto [x0, x1, x2, x3] = snowmark::toWords(u);
    using W = Hashable<std::uint32_t>;
    return W::hashWithSalt(W::hashWithSalt(W::hashWithSalt(W::hashWithSalt(salt, x0), x1), x2), x3);
  }
  static Int hash(const snowmark::UUID& u) {
    const auto [x0, x1, x2, x3] = snowmark::toWords(u);
    using W = Hashable<std::uint32_t>;
    return W::hashWithSalt(W::hashWithSalt(W::hashWithSalt(W::hash(x0), x1), x2), x3);
  }
};

// No sub-terms; the constructor is named by the text form.
template <>
struct platform::Data<snowmark::UUID> : platform::DataLeaf<snowmark::UUID> {
  static const DataType& dataTypeOf() { return snowmark::uuidType(); }
  static Constr toConstr(const snowmark::UUID& u);
  template <class K>
  [[noreturn]] static snowmark::UUID gunfold(const Constr&, K&&) {
    error("gunfold");
  }
  template <class U, class F>
  [[noreturn]] static U gmapQi(std::size_t, const snowmark::UUID&, F&&) {
    error(texts::fromJustNothing);
  }
};

template <>
struct platform::Typeable<snowmark::UUID> {
  static TypeRep typeRep();
};

template <>
struct platform::Lift<snowmark::UUID> {
  static Q<Exp> lift(const snowmark::UUID& u) {
    return Q<Exp>::pure(snowmark::detail::applyUUID(integerLitE(Integer(u.high)), integerLitE(Integer(u.low))));
  }
  static Q<TExp<snowmark::UUID>> liftTyped(const snowmark::UUID& u) {
    // Each word through the typed lifting of 64-bit words, then the constructor applied.
    return platform::liftTyped(u.high).bind([low = u.low](TExp<std::uint64_t> h) {
      return platform::liftTyped(low).fmap([h](TExp<std::uint64_t> l) {
        return TExp<snowmark::UUID>{snowmark::detail::applyUUID(h.unType, l.unType)};
      });
    });
  }
};
