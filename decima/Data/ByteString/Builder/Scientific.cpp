#include <decima/Data/ByteString/Builder/Scientific.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <decima/Data/Scientific/Render.hpp>

namespace decima::bytestring {

using platform::Builder;
using platform::BufferRange;
using platform::BuildSignal;
using platform::Word8;

namespace {

// Writes bytes [offset, size) of a source as far as the buffer holds them and asks for a
// fresh buffer for the rest, so a block of any length streams through the run's buffers.
// The source is a string of bytes, or (without one) that many "0" bytes.
struct Fill {
  std::shared_ptr<const std::string> bytes;
  std::uint64_t size;
  BuildSignal operator()(std::uint64_t offset, BufferRange r) const {
    const std::uint64_t n = std::min<std::uint64_t>(size - offset, r.free());
    if (bytes) {
      std::memcpy(r.next, bytes->data() + offset, static_cast<std::size_t>(n));
    } else {
      std::memset(r.next, '0', static_cast<std::size_t>(n));
    }
    Word8* at = r.next + n;
    if (offset + n == size) return BuildSignal::done(at);
    Fill self = *this;
    const std::uint64_t next = offset + n;
    return BuildSignal::bufferFull(1, at, [self, next](BufferRange fresh) { return self(next, fresh); });
  }
};

Builder filled(Fill f) {
  if (f.size == 0) return Builder();
  return Builder::step([f](BufferRange r) { return f(0, r); });
}

// The sink of the renderer: one builder per piece.
struct ByteSink {
  std::vector<Builder> parts;
  void ch(char32_t c) { parts.push_back(platform::word8(static_cast<Word8>(c))); }
  void run(const std::vector<Int>& ds, std::size_t from, std::size_t to) {
    if (from >= to) return;
    auto s = std::make_shared<std::string>();
    s->reserve(to - from);
    for (std::size_t i = from; i < to; ++i) s->push_back(static_cast<char>(i2d(ds[i]) & 0xFF));
    const std::uint64_t n = s->size();
    parts.push_back(filled(Fill{std::move(s), n}));
  }
  void literal(std::string_view s) { parts.push_back(platform::byteStringCopy(platform::ByteString::pack(s))); }
  void zeros(Int n) {
    if (n > 0) parts.push_back(filled(Fill{nullptr, static_cast<std::uint64_t>(n)}));
  }
  void zeroPart() { parts.push_back(platform::word8('0')); }
  void exponent(Int k) {
    parts.push_back(Builder::boundedWrite(20, [k](Word8* p) noexcept {
      char* c = reinterpret_cast<char*>(p);
      return reinterpret_cast<Word8*>(std::to_chars(c, c + 20, k).ptr);
    }));
  }
};

}  // namespace

Builder formatScientificBuilder(FormatStyle style, Maybe<Int> decimals, const Scientific& x) {
  ByteSink sink;
  detail::render(sink, style, decimals, x, "Data.ByteString.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []");
  return Builder::concat(std::span<const Builder>(sink.parts));
}

Builder scientificBuilder(const Scientific& x) { return formatScientificBuilder(FormatStyle::Generic, std::nullopt, x); }

}  // namespace decima::bytestring
