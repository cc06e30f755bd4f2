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

// The sink of the renderer. Short pieces gather in one pending block, written by a single
// builder node that copies it across buffers; a long run of zeros streams through the
// buffers without being made first.
struct ByteSink {
  static constexpr bool streamsZeros = true;
  std::vector<Builder> parts;
  std::shared_ptr<std::string> pending;
  static constexpr Int kGatherLimit = 4096;

  std::string& block() {
    if (!pending) pending = std::make_shared<std::string>();
    return *pending;
  }
  void flush() {
    if (!pending) return;
    const std::uint64_t n = pending->size();
    parts.push_back(filled(Fill{std::move(pending), n}));
    pending.reset();
  }
  Builder finish() {
    flush();
    if (parts.size() == 1) return parts[0];
    return Builder::concat(std::span<const Builder>(parts));
  }
  void ch(char32_t c) { block().push_back(static_cast<char>(c & 0xFF)); }
  void run(const std::vector<Int>& ds, std::size_t from, std::size_t to) {
    std::string& b = block();
    for (std::size_t i = from; i < to; ++i) b.push_back(static_cast<char>(i2d(ds[i]) & 0xFF));
  }
  void literal(std::string_view s) { block().append(s); }
  void zeros(Int n) {
    if (n <= 0) return;
    if (n <= kGatherLimit) {
      block().append(static_cast<std::size_t>(n), '0');
      return;
    }
    flush();
    parts.push_back(filled(Fill{nullptr, static_cast<std::uint64_t>(n)}));
  }
  void zeroPart() { block().push_back('0'); }
  void exponent(Int k) {
    char buf[24];
    block().append(buf, std::to_chars(buf, buf + sizeof buf, k).ptr);
  }
};

}  // namespace

Builder formatScientificBuilder(FormatStyle style, Maybe<Int> decimals, const Scientific& x) {
  ByteSink sink;
  detail::render(sink, style, decimals, x, "Data.ByteString.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []");
  return sink.finish();
}

Builder scientificBuilder(const Scientific& x) { return formatScientificBuilder(FormatStyle::Generic, std::nullopt, x); }

}  // namespace decima::bytestring
