#include <quillbuf/Quill/ByteString/Builder.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <platform/Data/Primitive/ByteArray.hpp>

namespace quillbuf {

namespace {

using platform::List;
using Chunks = List<ByteString>;
namespace pd = platform::detail;

struct Buffer {
  pd::BlockRef block;
  Word8* start = nullptr;
  Word8* end = nullptr;

  static Buffer allocate(std::size_t n) {
    Buffer b;
    b.block = pd::BlockRef(pd::ByteBlock::allocate(n));
    b.start = b.block.get()->bytes();
    b.end = b.start + n;
    return b;
  }
  std::size_t size() const noexcept { return static_cast<std::size_t>(end - start); }
  ByteString prefix(Word8* op) const { return ByteString(block, start, static_cast<std::size_t>(op - start)); }
};

// One lazy run: each call of `advance` runs the steps until a chunk is ready or the run
// ends.
class LazyRun {
 public:
  LazyRun(std::size_t s, std::size_t f, const Builder& b, LazyByteString k)
      : size_(s), next_(platform::builderStep(b)), buf_(Buffer::allocate(f)), k_(std::move(k)) {}

  static Chunks output(std::shared_ptr<LazyRun> self) {
    return Chunks::delay([self]() -> Chunks {
      std::vector<ByteString> ready = self->advance();
      if (ready.empty()) return self->k_.toChunks();
      Chunks tail = output(self);
      for (std::size_t i = ready.size(); i-- > 0;) tail = Chunks::cons(std::move(ready[i]), std::move(tail));
      return tail;
    });
  }

 private:
  enum class Cut { None, Copied, Shared };

  // The bytes from the buffer start to op as a chunk: none when empty, a copy when they
  // use less than half of the buffer, else shared with it.
  Cut cut(Word8* op, std::vector<ByteString>& out) const {
    std::size_t n = static_cast<std::size_t>(op - buf_.start);
    if (n == 0) return Cut::None;
    ByteString c = buf_.prefix(op);
    if (2 * n < buf_.size()) {
      out.push_back(c.copy());
      return Cut::Copied;
    }
    out.push_back(std::move(c));
    return Cut::Shared;
  }

  std::vector<ByteString> advance() {
    std::vector<ByteString> out;
    while (out.empty() && next_) {
      platform::BuildStep step = std::move(next_);
      next_ = nullptr;
      BuildSignal sig = step(BufferRange{buf_.start, buf_.end});
      switch (sig.kind) {
        case BuildSignal::Kind::Done:
          cut(sig.position, out);
          buf_ = Buffer();
          break;
        case BuildSignal::Kind::BufferFull:
          cut(sig.position, out);
          buf_ = Buffer::allocate(std::max(sig.minSize, size_));
          next_ = std::move(sig.resume);
          break;
        case BuildSignal::Kind::InsertChunk: {
          Cut c = cut(sig.position, out);
          if (!sig.chunk.null()) out.push_back(sig.chunk);
          if (c == Cut::Shared) buf_ = Buffer::allocate(size_);
          next_ = std::move(sig.resume);
          break;
        }
      }
    }
    return out;
  }

  std::size_t size_;
  platform::BuildStep next_;
  Buffer buf_;
  LazyByteString k_;
};

std::size_t atLeastMinimal(Int n) { return static_cast<std::size_t>(std::max<Int>(n, minimalBufferSize)); }

}  // namespace

LazyByteString toLazyByteStringWith(Int bufferSize, Int, Int firstSize, const Builder& b, const LazyByteString& k) {
  auto run = std::make_shared<LazyRun>(atLeastMinimal(bufferSize), atLeastMinimal(firstSize), b, k);
  return LazyByteString(LazyRun::output(std::move(run)));
}

ByteString toByteString(const Builder& b) {
  LazyByteString l = platform::toLazyByteString(b);
  std::size_t total = 0;
  for (const ByteString& c : l.toChunks()) {
    if (__builtin_add_overflow(total, c.size(), &total) || total > static_cast<std::size_t>(INT64_MAX))
      pd::checkedByteCount(-1, "toByteString");
  }
  return ByteString::create(static_cast<Int>(total), [&](Word8* p) {
    for (const ByteString& c : l.toChunks()) {
      std::memcpy(p, c.data(), c.size());
      p += c.size();
    }
  });
}

void toByteStringIOWith(Int bufferSize, const std::function<void(const ByteString&)>& io, const Builder& b) {
  const std::size_t s = pd::checkedByteCount(bufferSize, "mallocForeignPtrBytes");
  Buffer buf = Buffer::allocate(s);
  platform::BuildStep step = platform::builderStep(b);
  for (;;) {
    BuildSignal sig = step(BufferRange{buf.start, buf.end});
    const bool wrote = sig.position != buf.start;
    switch (sig.kind) {
      case BuildSignal::Kind::Done:
        io(buf.prefix(sig.position));
        return;
      case BuildSignal::Kind::BufferFull:
        io(buf.prefix(sig.position));
        // A request for nothing still gets a byte, so that the run always moves on.
        buf = Buffer::allocate(std::max({s, sig.minSize, std::size_t{1}}));
        break;
      case BuildSignal::Kind::InsertChunk:
        if (wrote) io(buf.prefix(sig.position));
        if (!sig.chunk.null()) io(sig.chunk);
        if (wrote) buf = Buffer::allocate(s);
        break;
    }
    step = std::move(sig.resume);
    if (!step) return;
  }
}

void toByteStringIO(const std::function<void(const ByteString&)>& io, const Builder& b) {
  toByteStringIOWith(defaultBufferSize, io, b);
}

ByteString writeToByteString(const Write& w) {
  const std::size_t n = pd::checkedByteCount(w.bound, "mallocForeignPtrBytes");
  if (n == 0) {
    Word8 none[1];
    w.poke.runPoke(none);
    return ByteString();
  }
  Buffer buf = Buffer::allocate(n);
  Word8* end = w.poke.runPoke(buf.start);
  return buf.prefix(end);
}

}  // namespace quillbuf
