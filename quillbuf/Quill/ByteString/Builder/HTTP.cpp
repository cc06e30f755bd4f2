#include <quillbuf/Quill/ByteString/Builder/HTTP.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

#include <quillbuf/Quill/ByteString/Builder/ByteString.hpp>

namespace quillbuf {

namespace {

using platform::BuildStep;
using platform::ByteString;

constexpr std::size_t trailerReserve = 12;
constexpr std::size_t overhead = 22;
constexpr std::size_t minimalFree = 23;
constexpr std::size_t maxLength = std::numeric_limits<std::uint32_t>::max();
constexpr char hexDigits[] = "0123456789ABCDEF";

std::size_t hexWidth(std::size_t n) noexcept {
  std::size_t w = 1;
  while (n >>= 4) ++w;
  return w;
}
// n as exactly `width` hexadecimal digits, most significant first.
Word8* writeHex(std::size_t n, std::size_t width, Word8* op) noexcept {
  for (std::size_t i = width; i-- > 0;) {
    op[i] = static_cast<Word8>(hexDigits[n & 0xF]);
    n >>= 4;
  }
  return op + width;
}
Word8* writeCrLf(Word8* op) noexcept {
  op[0] = '\r';
  op[1] = '\n';
  return op + 2;
}

BuildSignal frame(const BuildStep& inner, BufferRange r);

BuildStep framing(BuildStep inner) {
  return [inner = std::move(inner)](BufferRange r) { return frame(inner, r); };
}

// CR LF after an inserted byte string, then the rest of it (when it was too long for one
// chunk) or the framing of the inner builder's next step.
BuildSignal afterInsert(const ByteString& rest, const BuildStep& next, BufferRange r);

// At op (with 10 free bytes): the header of the first piece of bs and the insert of it.
BuildSignal insertPiece(const ByteString& bs, const BuildStep& next, Word8* op) {
  ByteString piece = bs.take(static_cast<Int>(std::min(bs.size(), maxLength)));
  ByteString rest = bs.drop(piece.length());
  op = writeCrLf(writeHex(piece.size(), hexWidth(piece.size()), op));
  return BuildSignal::insertChunk(op, piece, [rest, next](BufferRange r) { return afterInsert(rest, next, r); });
}

BuildSignal afterInsert(const ByteString& rest, const BuildStep& next, BufferRange r) {
  const std::size_t need = rest.null() ? 2 : trailerReserve;
  if (r.free() < need) return BuildSignal::bufferFull(need, r.next, [rest, next](BufferRange r2) { return afterInsert(rest, next, r2); });
  Word8* op = writeCrLf(r.next);
  if (!rest.null()) return insertPiece(rest, next, op);
  return frame(next, BufferRange{op, r.end});
}

BuildSignal frame(const BuildStep& inner, BufferRange r) {
  if (r.free() < minimalFree) return BuildSignal::bufferFull(minimalFree, r.next, framing(inner));
  // The header width comes from the free space; a range beyond 32-bit lengths is used only
  // up to them, so every data length fits the header.
  Word8* const op = r.next;
  Word8* const end = op + std::min(r.free(), maxLength);
  const std::size_t width = hexWidth(static_cast<std::size_t>(end - op));
  Word8* const i0 = op + width + 2;
  BuildSignal sig = inner(BufferRange{i0, end - trailerReserve});
  Word8* const i1 = sig.position;
  Word8* after = op;
  if (i1 != i0) {
    writeCrLf(writeHex(static_cast<std::size_t>(i1 - i0), width, op));
    after = writeCrLf(i1);
  }
  switch (sig.kind) {
    case BuildSignal::Kind::Done:
      return BuildSignal::done(after);
    case BuildSignal::Kind::BufferFull: {
      std::size_t m = sig.minSize > std::numeric_limits<std::size_t>::max() - overhead ? sig.minSize : sig.minSize + overhead;
      return BuildSignal::bufferFull(m, after, framing(std::move(sig.resume)));
    }
    case BuildSignal::Kind::InsertChunk:
      if (sig.chunk.null()) return BuildSignal::insertChunk(after, ByteString(), framing(std::move(sig.resume)));
      return insertPiece(sig.chunk, sig.resume, after);
  }
  return BuildSignal::done(after);
}

}  // namespace

Builder chunkedTransferEncoding(const Builder& inner) {
  return Builder::step([inner](BufferRange r) { return frame(platform::builderStep(inner), r); });
}

Builder chunkedTransferTerminator() { return copyByteString(ByteString::pack(std::string_view("0\r\n\r\n", 5))); }

}  // namespace quillbuf
