/*
 * Converts identifiers between their two 64-bit words and bytes, text, binary streams, raw memory
 * and reflection data. The text writers share one routine that fills 36 characters, and the text
 * readers check the length before handing a character accessor to one shared parser. Showing and
 * reading as text go through those same string functions. The binary instance moves two big-endian
 * words through a builder and a resumable decoder, whereas the storage instance copies the
 * unpacked fields in host order, so the two byte layouts are not interchangeable.
 */
#include <snowmark/Data/UUID/Types/Internal.hpp>

#include <bit>
#include <cstring>

#include <platform/Data/Char.hpp>
#include <platform/Language/Reflect/Name.hpp>
#include <platform/Language/Reflect/Syntax.hpp>
#include <serix/Data/Binary/Get/Internal.hpp>

namespace snowmark {

namespace {
constexpr std::size_t textLength = 36;

// Hexadecimal digit values; -1 for anything else.
constexpr int hexValue(std::uint32_t c) noexcept {
  // The argument is a whole 32-bit unit, so a wide character falls through to -1. Cut to eight
  // bits, U+0130 would have passed for '0' (0x30).
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}
constexpr bool isDashAt(std::size_t i) noexcept { return i == 8 || i == 13 || i == 18 || i == 23; }

// The 36 characters of an exactly 36-unit input: dashes at 8, 13, 18, 23 (tested first),
// hexadecimal digits everywhere else.
template <class At>
std::optional<UUID> parseText(At at) {
  // No bounds are checked here: callers must have made sure that at(0) to at(35) exist.
  for (std::size_t i : {8u, 13u, 18u, 23u})
    if (at(i) != '-') return std::nullopt;
  std::uint64_t words[2] = {0, 0};
  int nibbles = 0;
  for (std::size_t i = 0; i < textLength; ++i) {
    if (isDashAt(i)) continue;
    const int v = hexValue(at(i));
    if (v < 0) return std::nullopt;
    // Skipping four dashes leaves 32 digits, so the index stays 0 or 1. Digits 0 to 15 fill the
    // high word; the digit at text offset 19 is number 16 and starts the low word.
    std::uint64_t& w = words[nibbles / 16];
    w = (w << 4) | static_cast<std::uint64_t>(v);
    ++nibbles;
  }
  return UUID(words[0], words[1]);
}

// The eight lower-case hexadecimal digits of a 32-bit value, most significant first, as the
// bytes of a 64-bit word in memory order: each nibble is spread into its own byte, then
// turned into '0'-'9' or 'a'-'f' without a branch.
inline std::uint64_t hexDigits32(std::uint32_t v) noexcept {
  std::uint64_t x = v;
  // Spread the nibbles: nibble k (from the least significant) lands in byte 7 - k.
  x = ((x & 0xFFFF0000ULL) >> 16) | ((x & 0x0000FFFFULL) << 32);
  // For 0x89ABCDEF the step above gives 0x0000CDEF000089AB, this one 0x00EF00CD00AB0089 and the
  // next 0x0F0E0D0C0B0A0908, whose lowest byte is the first digit, 8.
  x = ((x & 0x0000FF000000FF00ULL) >> 8) | ((x & 0x000000FF000000FFULL) << 16);
  x = ((x & 0x00F000F000F000F0ULL) >> 4) | ((x & 0x000F000F000F000FULL) << 8);
  // Each byte now holds one nibble 0..15; add '0', and 'a' - '0' - 10 more for 10..15.
  const std::uint64_t letters = ((x + 0x0606060606060606ULL) >> 4) & 0x0101010101010101ULL;
  // No byte carries into its neighbour: the largest sum is 15 + 48 + 39 = 102, which is 'f'. For
  // nibble 9, 9 + 6 stays below 16, so its letters byte is 0 and the result is '9'.
  const std::uint64_t digits = x + 0x3030303030303030ULL + letters * ('a' - '0' - 10);
  // The spreading put the first digit in the least significant byte: memory order on a
  // little-endian machine.
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(digits);
  return digits;
}

// The text form: the sixteen bytes in order as hexadecimal pairs, a dash after bytes 4, 6,
// 8 and 10 (text offsets 8, 13, 18, 23).
void writeText(const UUID& u, Word8* out) noexcept {
  const std::uint64_t a = hexDigits32(static_cast<std::uint32_t>(u.high >> 32));
  const std::uint64_t b = hexDigits32(static_cast<std::uint32_t>(u.high));
  const std::uint64_t c = hexDigits32(static_cast<std::uint32_t>(u.low >> 32));
  const std::uint64_t d = hexDigits32(static_cast<std::uint32_t>(u.low));
  std::memcpy(out, &a, 8);
  out[8] = '-';
  std::memcpy(out + 9, &b, 4);
  out[13] = '-';
  // The second and third groups of eight digits are each cut in half by a dash. This copies digits
  // 4 to 7 of b to offsets 14 to 17; memcpy also copes with the unaligned targets.
  std::memcpy(out + 14, reinterpret_cast<const unsigned char*>(&b) + 4, 4);
  out[18] = '-';
  std::memcpy(out + 19, &c, 4);
  out[23] = '-';
  std::memcpy(out + 24, reinterpret_cast<const unsigned char*>(&c) + 4, 4);
  std::memcpy(out + 28, &d, 8);
}
}  // namespace

std::vector<Word8> toList(const UUID& u) {
  std::vector<Word8> out(16);
  for (int i = 0; i < 8; ++i) {
    // The shift runs from 56 down to 0, so byte 0 is the top of the high word. For a high word of
    // 0x0011223344556677, i = 1 shifts by 48 and gives 0x11.
    out[i] = static_cast<Word8>(u.high >> (56 - 8 * i));
    out[8 + i] = static_cast<Word8>(u.low >> (56 - 8 * i));
  }
  return out;
}

LazyByteString toByteString(const UUID& u) {
  const std::vector<Word8> bytes = toList(u);
  return LazyByteString::fromStrict(ByteString::pack(std::span<const Word8>(bytes)));
}

std::optional<UUID> fromByteString(const LazyByteString& bytes) {
  std::array<Word8, 16> b{};
  std::size_t n = 0;
  for (const ByteString& c : bytes.toChunks()) {
    for (Word8 x : c) {
      // Testing before the store keeps the index inside the array and lets an endless lazy input
      // be refused without walking on.
      if (n == 16) return std::nullopt;  // a 17th byte
      b[n++] = x;
    }
  }
  if (n != 16) return std::nullopt;
  return detail::fromBytes(b);
}

ByteString toASCIIBytes(const UUID& u) {
  return ByteString::create(static_cast<Int>(textLength), [&u](Word8* out) { writeText(u, out); });
}
LazyByteString toLazyASCIIBytes(const UUID& u) { return LazyByteString::fromStrict(toASCIIBytes(u)); }
Text toText(const UUID& u) {
  Word8 buf[textLength];
  writeText(u, buf);
  return platform::pack(String(buf, buf + textLength));
}
String toString(const UUID& u) {
  Word8 buf[textLength];
  writeText(u, buf);
  return String(buf, buf + textLength);
}

std::optional<UUID> fromASCIIBytes(const ByteString& s) {
  // The length test comes first because parseText indexes 36 positions without looking at the
  // size.
  if (s.size() != textLength) return std::nullopt;
  const Word8* p = s.data();
  return parseText([p](std::size_t i) { return static_cast<std::uint32_t>(p[i]); });
}
std::optional<UUID> fromLazyASCIIBytes(const LazyByteString& s) {
  // Only as many chunks as the length test needs.
  std::size_t n = 0, chunks = 0;
  for (const ByteString& c : s.toChunks()) {
    n += c.size();
    ++chunks;
    // Stopping inside the loop is what makes an endless input end in a refusal.
    if (n > textLength) return std::nullopt;
  }
  if (n != textLength) return std::nullopt;
  // A single chunk can be parsed as it stands; several are joined first, since the parser needs to
  // index any of the 36 positions directly.
  if (chunks == 1) return fromASCIIBytes(s.toChunks().head());
  return fromASCIIBytes(s.toStrict());
}
std::optional<UUID> fromText(const Text& t) {
  const std::string_view b = t.utf8();
  // This counts UTF-8 bytes, not characters. 36 characters with one two-byte character make 37
  // bytes and stop here; a non-ASCII text of exactly 36 bytes fails in the parser, as its bytes
  // are neither digits nor dashes.
  if (b.size() != textLength) return std::nullopt;
  return parseText([b](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); });
}
std::optional<UUID> fromString(std::u32string_view s) {
  if (s.size() != textLength) return std::nullopt;
  return parseText([s](std::size_t i) { return static_cast<std::uint32_t>(s[i]); });
}

const platform::DataType& uuidType() {
  // Allocated on the first call and not freed, so the returned reference stays valid even while
  // other static objects are being destroyed.
  static const platform::DataType* t = new platform::DataType("Data.UUID.Types.UUID", platform::DataRepKind::NoRep);
  return *t;
}

// Both lift and liftTyped build their result here, which is why they give equal expressions. The
// high word has to come first, as in the constructor.
platform::Exp detail::applyUUID(platform::Exp high, platform::Exp low) {
  return platform::appsE(platform::ConE{platform::mkNameG_d("snowmark", "Data.UUID.Types.Internal", "UUID")},
                         {std::move(high), std::move(low)});
}

}  // namespace snowmark

using snowmark::UUID;
using snowmark::UnpackedUUID;

// The precedence is ignored, so the text gets no parentheses even as a constructor argument.
void platform::Show<UUID>::showsPrec(int, const UUID& u, String& out) { out += snowmark::toString(u); }

// White space skipped, then the next 36 characters (fewer at the end of input) read as the
// text form; what follows is left unread.
platform::ReadPrec<UUID> platform::Read<UUID>::readPrec() {
  ReadP<UUID> p([](std::u32string_view in, std::size_t pos, ParseResults<UUID>& out) {
    while (pos < in.size() && isSpace(in[pos])) ++pos;
    // substr shortens the piece near the end of input, and the length test in fromString then
    // refuses it. An opening parenthesis is not skipped, so parenthesised text gives no result.
    const std::u32string_view next = in.substr(pos, 36);
    if (auto u = snowmark::fromString(next)) out.emplace_back(*u, pos + next.size());
  });
  return ReadPrec<UUID>([p](int) { return p; });
}

void platform::Show<UnpackedUUID>::showsPrec(int precedence, const UnpackedUUID& u, String& out) {
  showRecord(precedence, out, "UnpackedUUID", field("time_low", u.time_low), field("time_mid", u.time_mid),
             field("time_hi_and_version", u.time_hi_and_version), field("clock_seq_hi_res", u.clock_seq_hi_res),
             field("clock_seq_low", u.clock_seq_low), field("node_0", u.node_0), field("node_1", u.node_1),
             field("node_2", u.node_2), field("node_3", u.node_3), field("node_4", u.node_4), field("node_5", u.node_5));
}
platform::ReadPrec<UnpackedUUID> platform::Read<UnpackedUUID>::readPrec() {
  using W8 = std::uint8_t;
  using readprec::field;
  // The parsers below are matched to the lambda's parameters by position, so their order must
  // follow the struct, and their names must match those that showsPrec writes.
  return readprec::record(
      "UnpackedUUID",
      [](std::uint32_t a, std::uint16_t b, std::uint16_t c, W8 d, W8 e, W8 f, W8 g, W8 h, W8 i, W8 j, W8 k) {
        return UnpackedUUID{a, b, c, d, e, f, g, h, i, j, k};
      },
      field<std::uint32_t>("time_low"), field<std::uint16_t>("time_mid"), field<std::uint16_t>("time_hi_and_version"),
      field<W8>("clock_seq_hi_res"), field<W8>("clock_seq_low"), field<W8>("node_0"), field<W8>("node_1"),
      field<W8>("node_2"), field<W8>("node_3"), field<W8>("node_4"), field<W8>("node_5"));
}

// ---- binary -------------------------------------------------------------------------------

namespace {
void storeBE(std::uint64_t w, platform::Word8* p) noexcept {
  w = __builtin_bswap64(w);
  std::memcpy(p, &w, 8);
}
std::uint64_t loadBE(const platform::Word8* p) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return __builtin_bswap64(w);
}
// Needs 16 free bytes in r and does not check for them; both uses in put establish that first.
platform::BuildSignal writeUUID(std::uint64_t h, std::uint64_t l, platform::BufferRange r) {
  storeBE(h, r.next);
  storeBE(l, r.next + 8);
  return platform::BuildSignal::done(r.next + 16);
}

// One big-endian word: straight from the chunk when it holds 8 bytes, else gathered.
template <class K>
serix::Internal::Decoder getWord(platform::ByteString c, K k) {
  if (c.size() >= 8) return k(c.drop(8), loadBE(c.data()));
  // The slow path gathers input until 8 bytes are there, fails if the input ends before that, and
  // passes on whatever follows the 8 bytes as the rest.
  return serix::withInputChunks<platform::ByteString>(
      platform::Int{8}, &serix::consumeAtLeast, &serix::joinChunks, &serix::failOnEOF<platform::ByteString>, std::move(c),
      serix::Cont<platform::ByteString>(
          [k](platform::ByteString, platform::ByteString joined) { return k(joined.drop(8), loadBE(joined.data())); }));
}
}  // namespace

serix::Put serix::Binary<UUID>::put(const UUID& u) {
  // The words are copied out because the builder step runs later, when u may no longer exist.
  const std::uint64_t h = u.high, l = u.low;
  return Put(PairS<Unit>(Unit{}, platform::Builder::step([h, l](platform::BufferRange r) -> platform::BuildSignal {
    if (r.free() >= 16) return writeUUID(h, l, r);
    // Nothing has been written yet, so r.next is handed back unchanged and the whole identifier
    // goes into the next buffer, which is requested with room for 16 bytes.
    return platform::BuildSignal::bufferFull(16, r.next, [h, l](platform::BufferRange r2) { return writeUUID(h, l, r2); });
  })));
}
serix::Get<UUID> serix::Binary<UUID>::get() {
  return Get<UUID>::make([](platform::ByteString c, const Cont<UUID>& k) {
    // The high word is read first and its leftover feeds the second read. The continuation and h
    // are captured by value because decoding may pause for input between the words.
    return getWord(std::move(c), [k](platform::ByteString rest, std::uint64_t h) {
      return getWord(std::move(rest), [k, h](platform::ByteString rest2, std::uint64_t l) { return k(std::move(rest2), UUID(h, l)); });
    });
  });
}
// The list form is an eight-byte count followed by the elements, so two identifiers take 8 + 2 *
// 16 = 40 bytes.
serix::Put serix::Binary<UUID>::putList(const std::vector<UUID>& xs) { return defaultPutList<UUID>(xs); }

// ---- storage ------------------------------------------------------------------------------

UUID platform::Storable<UUID>::peekByteOff(const void* base, Int off) noexcept {
  const auto* p = static_cast<const unsigned char*>(base) + off;
  UnpackedUUID f;
  // Copying with memcpy puts no alignment demand on the address. The offsets here must mirror
  // those in pokeByteOff.
  std::memcpy(&f.time_low, p, 4);
  std::memcpy(&f.time_mid, p + 4, 2);
  std::memcpy(&f.time_hi_and_version, p + 6, 2);
  f.clock_seq_hi_res = p[8];
  f.clock_seq_low = p[9];
  f.node_0 = p[10];
  f.node_1 = p[11];
  f.node_2 = p[12];
  f.node_3 = p[13];
  f.node_4 = p[14];
  f.node_5 = p[15];
  return snowmark::pack(f);
}
void platform::Storable<UUID>::pokeByteOff(void* base, Int off, const UUID& u) noexcept {
  auto* p = static_cast<unsigned char*>(base) + off;
  const UnpackedUUID f = snowmark::unpack(u);
  std::memcpy(p, &f.time_low, 4);
  std::memcpy(p + 4, &f.time_mid, 2);
  std::memcpy(p + 6, &f.time_hi_and_version, 2);
  p[8] = f.clock_seq_hi_res;
  p[9] = f.clock_seq_low;
  p[10] = f.node_0;
  p[11] = f.node_1;
  p[12] = f.node_2;
  p[13] = f.node_3;
  p[14] = f.node_4;
  p[15] = f.node_5;
}

// ---- reflection ---------------------------------------------------------------------------

platform::Constr platform::Data<UUID>::toConstr(const UUID& u) {
  // The constructor's name is computed from the value, so different identifiers give differently
  // named constructors. It carries no fixity, and asking for one raises an error.
  return Constr::withoutFixity(
      Constr::algebraic(snowmark::uuidType(), 1, toUtf8(snowmark::toString(u)), {}, ConstrFixity::Prefix));
}
platform::TypeRep platform::Typeable<UUID>::typeRep() {
  return platform::detail::cachedTyConRep("snowmark", "Data.UUID.Types.Internal", "UUID", 0);
}
