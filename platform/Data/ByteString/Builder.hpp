#pragma once
// Byte builders: immutable descriptions of byte output, run into buffers on demand.
//
// A `Builder` is a shared immutable tree (copying is O(1), appending allocates at most one
// node) whose leaves write bytes; a small fixed-size write is held in the builder itself,
// and runs of such writes are packed into one node (see `Builder`). Running it (`toLazyByteString`) fills buffers from the front
// and yields a lazy byte string whose chunks are produced as the consumer walks them; a
// builder may be run any number of times, from any thread, and each run fills its own
// buffers. The runner walks the tree with a loop and an explicit stack, so builders of
// any size and shape (a million appends nested either way) run on a small stack, and long
// builders are destroyed with loops.
//
// Build steps. Other libraries write their own leaves as build steps: a step receives a
// free buffer range [next, end) and answers with one of three signals (`BuildSignal`):
//   - `done(position)`: it wrote up to position; the run goes on with whatever follows;
//   - `bufferFull(minSize, position, resume)`: it wrote up to position and needs a buffer
//     with at least minSize free bytes; the runner ends the current chunk there and calls
//     resume with a fresh range of at least minSize bytes;
//   - `insertChunk(position, chunk, resume)`: it wrote up to position; the runner ends the
//     current chunk there, puts the strict chunk into the output unchanged (nothing for an
//     empty one) and calls resume with a free range (an empty resume: the run goes on with
//     whatever follows).
// `Builder::step(f)` turns such a step into a builder; f is called afresh on every run and
// must be safe to call from several threads when the builder is shared.
//
// Bounded primitives (`FixedPrim<T>`, `BoundedPrim<T>`): a byte bound and a write action
// that stores a value at an address and returns the address after it. The runner makes
// sure the bound is free before calling the action, so the action never checks; a fixed
// primitive writes exactly its bound. `primFixed`/`primBounded` make a builder of one
// value; `primMapFixed`/`primMapBounded` one of a whole sequence, written in one loop
// without a node per element (the fast path for large homogeneous output).
//
// Byte strings: a strict string (or a chunk of a lazy one) longer than
// `byteStringCopyThreshold` (8160) bytes is inserted as a chunk of its own; a shorter one
// is copied, across buffers when it does not fit. Short byte strings are always copied.
//
// Chunk sizes come from an `AllocationStrategy`: the first buffer's size and the size of
// every later one (a step asking for more gets more), and whether a chunk that fills less
// than half of a buffer being left behind is copied into a block of its own.
// `toLazyByteString` uses `safeStrategy(smallChunkSize, defaultChunkSize)`.
//
// Laziness: `Builder::lazy` defers a builder until the run reaches it (then it is computed
// once and kept); `Builder::concat` of a `List` walks the list as the run goes. An
// exception raised while running surfaces when the chunk being produced is demanded; the
// chunks before it are already in the output.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/String.hpp>
#include <platform/System/SingleThreaded.hpp>

namespace platform {

// A free buffer range: bytes from next (inclusive) to end (exclusive) may be written.
struct BufferRange {
  Word8* next;
  Word8* end;
  std::size_t free() const noexcept { return static_cast<std::size_t>(end - next); }
};

class BuildSignal;
// A build step: writes into the range it is given and answers with a signal.
using BuildStep = std::function<BuildSignal(BufferRange)>;

class BuildSignal {
 public:
  enum class Kind : std::uint8_t { Done, BufferFull, InsertChunk };

  static BuildSignal done(Word8* position) noexcept { return BuildSignal(Kind::Done, position, 0, {}, {}); }
  static BuildSignal bufferFull(std::size_t minSize, Word8* position, BuildStep resume) {
    return BuildSignal(Kind::BufferFull, position, minSize, {}, std::move(resume));
  }
  static BuildSignal insertChunk(Word8* position, ByteString chunk, BuildStep resume) {
    return BuildSignal(Kind::InsertChunk, position, 0, std::move(chunk), std::move(resume));
  }

  Kind kind;
  Word8* position;
  std::size_t minSize;
  ByteString chunk;
  BuildStep resume;

 private:
  BuildSignal(Kind k, Word8* p, std::size_t n, ByteString c, BuildStep r) noexcept
      : kind(k), position(p), minSize(n), chunk(std::move(c)), resume(std::move(r)) {}
};

// Primitives with a byte bound and a write action (see the header comment).
template <class T>
struct FixedPrim {
  std::size_t size;
  Word8* (*write)(const T&, Word8*) noexcept;
};
template <class T>
struct BoundedPrim {
  std::size_t bound;
  Word8* (*write)(const T&, Word8*) noexcept;
};

// Chunk sizes for a run.
struct AllocationStrategy {
  std::size_t firstSize;
  std::size_t bufferSize;
  bool trim;
};
// Buffers of the given sizes; chunks are never copied.
AllocationStrategy untrimmedStrategy(Int firstSize, Int bufferSize);
// The same, copying a chunk that fills less than half of a buffer being left behind.
AllocationStrategy safeStrategy(Int firstSize, Int bufferSize);

// Strict byte strings longer than this are inserted as chunks rather than copied.
inline constexpr std::size_t byteStringCopyThreshold = 2 * static_cast<std::size_t>(smallChunkSize);

namespace detail {

class BuilderNode {
 public:
  enum class Kind : std::uint8_t {
    Append, Concat, Bounded, Step, Bytes, ShortBytes, LazyBytes, LazyBuilder, ListBuilder, Flush, Packed
  };

  explicit BuilderNode(Kind k) noexcept : kind(k) {}
  BuilderNode(const BuilderNode&) = delete;
  BuilderNode& operator=(const BuilderNode&) = delete;
  virtual ~BuilderNode();

  void retain() noexcept { countUp(refs_); }
  // Whether the caller's reference is the only one (then the node may change in place).
  bool unique() const noexcept { return refs_.load(std::memory_order_acquire) == 1; }
  // Drops a reference; the last one destroys the node, and the nodes only it held, with a
  // loop.
  void release() noexcept {
    if (countDown(refs_)) destroy(this);
  }

  const Kind kind;

 private:
  static void destroy(BuilderNode* n) noexcept;
  std::atomic<std::size_t> refs_{1};
  friend class BuilderNodeAccess;
};

// Leaves whose bytes have a bound known before they are written.
class BoundedNode : public BuilderNode {
 public:
  explicit BoundedNode(std::size_t b) noexcept : BuilderNode(Kind::Bounded), bound(b) {}
  // Writes at p (the bound is free there) and returns the position after.
  virtual Word8* write(Word8* p) const noexcept = 0;
  const std::size_t bound;
};

class StepNode : public BuilderNode {
 public:
  StepNode() noexcept : BuilderNode(Kind::Step) {}
  virtual BuildSignal run(BufferRange r) const = 0;
};

}  // namespace detail

// A builder is 16 bytes: a shared node, or, for one fixed-size write of up to 15 bytes
// (`word64BE`, `int32LE`, `word8`, ...), the bytes themselves, so that small builders cost
// no allocation. An inline builder behaves as a fixed leaf: the run makes sure all of its
// bytes are free in the current buffer before it writes them. `concat` packs each run of
// two or more adjacent inline builders of the same size into one node holding their bytes,
// written a buffer at a time with the same buffer boundaries.
class Builder {
 public:
  static constexpr std::size_t inlineCapacity = 15;

  // The empty builder: the identity of append.
  Builder() noexcept = default;
  Builder(const Builder& o) noexcept : w_{o.w_[0], o.w_[1]} {
    if (auto* n = node()) n->retain();
  }
  Builder(Builder&& o) noexcept : w_{o.w_[0], o.w_[1]} { o.w_[0] = o.w_[1] = 0; }
  Builder& operator=(Builder o) noexcept {
    std::swap(w_[0], o.w_[0]);
    std::swap(w_[1], o.w_[1]);
    return *this;
  }
  ~Builder() {
    if (auto* n = node()) n->release();
  }

  // This builder's bytes, then the other's. Appending an inline builder to one of the same
  // size packs the two; appending it to a temporary (or moved-from) builder whose packed
  // node no one else holds adds the bytes to that node in place, so that a loop
  // `b = std::move(b).append(word64BE(x))` allocates no node per append.
  Builder append(const Builder& o) const&;
  Builder append(const Builder& o) && {
    if (appendInPlace(o)) return std::move(*this);
    // The out-of-line path gets o's two words, not its address, so that a temporary
    // argument stays in registers on the in-place path.
    return std::move(*this).appendSlow(o.w_[0], o.w_[1]);
  }
  // The builders in order (one node holding them all).
  static Builder concat(std::span<const Builder> parts);
  static Builder concat(std::initializer_list<Builder> parts) {
    return concat(std::span<const Builder>(parts.begin(), parts.size()));
  }
  // The builders of a list in order; the list is walked as the run reaches its elements.
  static Builder concat(const List<Builder>& parts);
  // The builder computed when a run first reaches it (once; later runs reuse it).
  static Builder lazy(Lazy<Builder> b);
  template <class F>
    requires std::is_invocable_r_v<Builder, std::decay_t<F>&>
  static Builder delay(F&& f) {
    return lazy(Lazy<Builder>::delay(std::forward<F>(f)));
  }
  // A builder from a build step (see the header comment).
  template <class F>
    requires std::is_invocable_r_v<BuildSignal, const std::decay_t<F>&, BufferRange>
  static Builder step(F&& f) {
    struct Node final : detail::StepNode {
      explicit Node(std::decay_t<F> g) : f(std::move(g)) {}
      BuildSignal run(BufferRange r) const override { return f(r); }
      std::decay_t<F> f;
    };
    return Builder(new Node(std::forward<F>(f)));
  }
  // A builder whose bytes are written by w(address) -> address after, at most bound bytes.
  template <class W>
  static Builder boundedWrite(std::size_t bound, W&& w) {
    struct Node final : detail::BoundedNode {
      Node(std::size_t b, std::decay_t<W> g) : detail::BoundedNode(b), w(std::move(g)) {}
      Word8* write(Word8* p) const noexcept override { return w(p); }
      std::decay_t<W> w;
    };
    return Builder(new Node(bound, std::forward<W>(w)));
  }
  // A fixed write of exactly `size` bytes by w(address) -> address after: held inline when
  // it fits (and w wrote exactly size bytes), else as a bounded leaf.
  template <class W>
  static Builder fixedWrite(std::size_t size, W&& w) {
    if (size > 0 && size <= inlineCapacity) {
      Word8 tmp[2 * sizeof(std::uint64_t)] = {};
      if (static_cast<std::size_t>(w(tmp) - tmp) == size) {
        Builder b;
        std::memcpy(b.w_, tmp, sizeof tmp);
        b.w_[1] = (b.w_[1] & ~lengthMask) | lengthBits(size);
        return b;
      }
    }
    return boundedWrite(size, std::forward<W>(w));
  }

  bool isEmpty() const noexcept { return (w_[0] | w_[1]) == 0; }
  // Whether the bytes are held inline (then `node()` is null), and those bytes.
  bool isInline() const noexcept { return (w_[1] & lengthMask) != 0; }
  std::size_t inlineSize() const noexcept {
    return static_cast<std::size_t>(std::endian::native == std::endian::little ? w_[1] >> 56 : w_[1] & 0xFF);
  }
  const Word8* inlineBytes() const noexcept { return reinterpret_cast<const Word8*>(w_); }
  // The inline bytes as the two words that hold them (read one by one: a copy of all 16
  // bytes at once right after they were stored as two words would stall the store buffer).
  std::uint64_t inlineWord(std::size_t i) const noexcept { return w_[i]; }

  // Internal access for the runner.
  detail::BuilderNode* node() const noexcept {
    return isInline() ? nullptr : reinterpret_cast<detail::BuilderNode*>(static_cast<std::uintptr_t>(w_[0]));
  }
  explicit Builder(detail::BuilderNode* adopt) noexcept
      : w_{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(adopt)), 0} {}
  static Builder share(const detail::BuilderNode* n) noexcept {
    if (n) const_cast<detail::BuilderNode*>(n)->retain();
    return Builder(const_cast<detail::BuilderNode*>(n));
  }

 private:
  // Adds an inline o to this builder's packed node when no one else holds it and it has
  // room (the common step of an append loop); false when it cannot.
  inline bool appendInPlace(const Builder& o) noexcept;
  // The rest of the rvalue append, for the builder whose words are lo and hi (borrowed:
  // the caller's builder stays alive for the call).
  Builder appendSlow(std::uint64_t lo, std::uint64_t hi) &&;
  // The last of the 16 bytes holds the inline length (0 for a node or nothing).
  static constexpr std::uint64_t lengthMask =
      std::endian::native == std::endian::little ? std::uint64_t{0xFF} << 56 : std::uint64_t{0xFF};
  static constexpr std::uint64_t lengthBits(std::size_t n) noexcept {
    return std::endian::native == std::endian::little ? static_cast<std::uint64_t>(n) << 56 : static_cast<std::uint64_t>(n);
  }
  // A node pointer in the first word and 0 in the second, or up to 15 inline bytes and
  // their count.
  std::uint64_t w_[2] = {0, 0};
};

namespace detail {
// The bytes of a run of inline builders of one size (`unit`), in order, in one block;
// written as that many fixed leaves would be, as many whole units into each buffer as fit.
// A node no one else holds grows in place as inline builders are appended to it. Bytes
// before `size` never change once written (output chunks may be slices of the block);
// the block has room for a whole inline builder (16 bytes) past `capacity`.
class PackedNode final : public BuilderNode {
 public:
  static constexpr std::size_t slack = 2 * sizeof(std::uint64_t);
  // Room for n bytes; the caller fills them and sets size.
  PackedNode(std::size_t u, std::size_t n);
  Word8* bytes() const noexcept { return block.get()->bytes(); }
  // Makes room for at least n more bytes: the block extended when no one else holds it,
  // else a new block with the bytes copied.
  void grow(std::size_t n);
  // Cuts the room down to n bytes (at least size); for a block no one else holds.
  void shrink(std::size_t n) noexcept;
  // Adds an inline builder's bytes (its size is unit; room for it is free).
  void pushUnchecked(std::uint64_t lo, std::uint64_t hi) noexcept {
    Word8* at = bytes() + size;
    std::memcpy(at, &lo, sizeof lo);
    if (unit > sizeof lo) std::memcpy(at + sizeof lo, &hi, sizeof hi);
    size += unit;
  }

  const std::size_t unit;
  std::size_t size = 0;
  std::size_t capacity = 0;
  BlockRef block;
};
}  // namespace detail

inline bool Builder::appendInPlace(const Builder& o) noexcept {
  if (!o.isInline() || isInline() || !w_[0]) return false;
  auto* n = reinterpret_cast<detail::BuilderNode*>(static_cast<std::uintptr_t>(w_[0]));
  if (n->kind != detail::BuilderNode::Kind::Packed || !n->unique()) return false;
  auto* packed = static_cast<detail::PackedNode*>(n);
  // The node's fields are read once and the new size stored before the bytes: a byte store
  // may alias anything, so fields read after it would be loaded again, and an append loop
  // would wait on that chain of loads.
  const std::size_t unit = packed->unit;
  const std::size_t size = packed->size;
  if (unit != o.inlineSize() || packed->capacity - size < unit) return false;
  Word8* at = packed->bytes() + size;
  packed->size = size + unit;
  const std::uint64_t lo = o.w_[0], hi = o.w_[1];
  std::memcpy(at, &lo, sizeof lo);
  if (unit > sizeof lo) std::memcpy(at + sizeof lo, &hi, sizeof hi);
  return true;
}

// The builder as one build step, for code that runs builders into ranges of its own
// (framings, runners with their own buffer rules). Run on a range, the step writes the
// builder's bytes and answers `done` at its end, or the first `bufferFull` (a bounded leaf
// that does not fit asks for its bound; a copy that does not fit asks for 1 byte after
// filling the range) or `insertChunk` (inserted byte strings; `flush` is an empty insert)
// on the way, whose resume goes on from there. Leaf steps get the range left, which may be
// empty (unlike under the runner, which gives them at least one byte), so a step tests its
// free space before every write. Every call of the step starts a fresh run;
// a resume should be called once (calling a copy again replays from the same point on a
// copy of the run's state).
BuildStep builderStep(const Builder& b);

// Running.
LazyByteString toLazyByteString(const Builder& b);
// With a chosen strategy, and the lazy string that follows the builder's output.
LazyByteString toLazyByteStringWith(const AllocationStrategy& strategy, const LazyByteString& rest, const Builder& b);

// Primitive write actions, as bounded primitives.
namespace prim {

template <class T>
inline Word8* storeHost(const T& x, Word8* p) noexcept {
  std::memcpy(p, &x, sizeof(T));
  return p + sizeof(T);
}
template <class U>
inline U byteSwap(U x) noexcept {
  if constexpr (sizeof(U) == 1) {
    return x;
  } else if constexpr (sizeof(U) == 2) {
    return static_cast<U>(__builtin_bswap16(static_cast<std::uint16_t>(x)));
  } else if constexpr (sizeof(U) == 4) {
    return static_cast<U>(__builtin_bswap32(static_cast<std::uint32_t>(x)));
  } else {
    return static_cast<U>(__builtin_bswap64(static_cast<std::uint64_t>(x)));
  }
}
// Integers through their unsigned bits; floats through their IEEE bits.
template <class T>
using Bits = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t, std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
template <class T>
inline Word8* storeBE(const T& x, Word8* p) noexcept {
  Bits<T> u = byteSwap(std::bit_cast<Bits<T>>(x));
  std::memcpy(p, &u, sizeof u);
  return p + sizeof u;
}
template <class T>
inline Word8* storeLE(const T& x, Word8* p) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    return storeHost(x, p);
  } else {
    Bits<T> u = byteSwap(std::bit_cast<Bits<T>>(x));
    std::memcpy(p, &u, sizeof u);
    return p + sizeof u;
  }
}
// UTF-8 of a code point: 1 to 4 bytes by the code point's range (surrogates take the
// three-byte form; values above U+10FFFF are written as U+FFFD).
inline Word8* storeCharUtf8(const Char& c0, Word8* p) noexcept {
  Char c = c0 > 0x10FFFF ? Char(0xFFFD) : c0;
  if (c < 0x80) {
    p[0] = static_cast<Word8>(c);
    return p + 1;
  }
  if (c < 0x800) {
    p[0] = static_cast<Word8>(0xC0 | (c >> 6));
    p[1] = static_cast<Word8>(0x80 | (c & 0x3F));
    return p + 2;
  }
  if (c < 0x10000) {
    p[0] = static_cast<Word8>(0xE0 | (c >> 12));
    p[1] = static_cast<Word8>(0x80 | ((c >> 6) & 0x3F));
    p[2] = static_cast<Word8>(0x80 | (c & 0x3F));
    return p + 3;
  }
  p[0] = static_cast<Word8>(0xF0 | (c >> 18));
  p[1] = static_cast<Word8>(0x80 | ((c >> 12) & 0x3F));
  p[2] = static_cast<Word8>(0x80 | ((c >> 6) & 0x3F));
  p[3] = static_cast<Word8>(0x80 | (c & 0x3F));
  return p + 4;
}

template <class T>
inline constexpr FixedPrim<T> fixedBE{sizeof(T), &storeBE<T>};
template <class T>
inline constexpr FixedPrim<T> fixedLE{sizeof(T), &storeLE<T>};
template <class T>
inline constexpr FixedPrim<T> fixedHost{sizeof(T), &storeHost<T>};
inline constexpr BoundedPrim<Char> charUtf8{4, &storeCharUtf8};

}  // namespace prim

template <class T>
Builder primFixed(FixedPrim<T> p, T x) {
  return Builder::fixedWrite(p.size, [p, x](Word8* at) noexcept { return p.write(x, at); });
}
template <class T>
Builder primBounded(BoundedPrim<T> p, T x) {
  return Builder::boundedWrite(p.bound, [p, x](Word8* at) noexcept { return p.write(x, at); });
}

// One value with a primitive fixed at compile time (its write action is inlined).
template <const auto& P, class T>
Builder primFixed(T x) {
  return Builder::fixedWrite(P.size, [x](Word8* at) noexcept { return P.write(x, at); });
}

namespace detail {
// Writes the elements of *v from i on with a write action of the given bound, asking for a
// new buffer whenever fewer than `bound` bytes are free; the free room is checked once for
// as many elements as fit.
template <class T, class W>
Builder primMap(std::size_t bound, W write, std::shared_ptr<const std::vector<T>> v) {
  if (!v || v->empty()) return Builder();
  struct Loop {
    std::shared_ptr<const std::vector<T>> v;
    std::size_t bound;
    W write;
    BuildSignal operator()(std::size_t i, BufferRange r) const {
      const T* data = v->data();
      const std::size_t n = v->size();
      Word8* p = r.next;
      while (i < n) {
        std::size_t room = static_cast<std::size_t>(r.end - p) / bound;
        if (room == 0) {
          Loop self = *this;
          return BuildSignal::bufferFull(bound, p, [self, i](BufferRange r2) { return self(i, r2); });
        }
        std::size_t stop = n - i < room ? n : i + room;
        for (; i < stop; ++i) p = write(data[i], p);
      }
      return BuildSignal::done(p);
    }
  };
  Loop loop{std::move(v), bound, write};
  return Builder::step([loop](BufferRange r) { return loop(0, r); });
}
}  // namespace detail

// A whole sequence written with one primitive, in one loop per buffer. The elements are
// copied into the builder (from a span), taken over (from a vector) or shared.
template <class T>
Builder primMapFixed(FixedPrim<T> p, std::shared_ptr<const std::vector<T>> xs) {
  return detail::primMap<T>(p.size, p.write, std::move(xs));
}
template <class T>
Builder primMapFixed(FixedPrim<T> p, std::vector<T> xs) {
  return primMapFixed(p, std::make_shared<const std::vector<T>>(std::move(xs)));
}
template <class T>
Builder primMapFixed(FixedPrim<T> p, std::span<const T> xs) {
  return primMapFixed(p, std::vector<T>(xs.begin(), xs.end()));
}
template <class T>
Builder primMapBounded(BoundedPrim<T> p, std::shared_ptr<const std::vector<T>> xs) {
  return detail::primMap<T>(p.bound, p.write, std::move(xs));
}
template <class T>
Builder primMapBounded(BoundedPrim<T> p, std::vector<T> xs) {
  return primMapBounded(p, std::make_shared<const std::vector<T>>(std::move(xs)));
}
// The same with the primitive fixed at compile time (`primMapFixed<prim::fixedBE<Word64>>`),
// so that its write action is inlined into the loop.
template <const auto& P, class T>
Builder primMapFixed(std::shared_ptr<const std::vector<T>> xs) {
  return detail::primMap<T>(P.size, [](const T& x, Word8* at) noexcept { return P.write(x, at); }, std::move(xs));
}
template <const auto& P, class T>
Builder primMapFixed(std::vector<T> xs) {
  return primMapFixed<P>(std::make_shared<const std::vector<T>>(std::move(xs)));
}

// Single bytes and machine integers.
inline Builder word8(std::uint8_t x) { return primFixed<prim::fixedHost<std::uint8_t>>(x); }
inline Builder int8(std::int8_t x) { return primFixed<prim::fixedHost<std::int8_t>>(x); }
inline Builder word16BE(std::uint16_t x) { return primFixed<prim::fixedBE<std::uint16_t>>(x); }
inline Builder word16LE(std::uint16_t x) { return primFixed<prim::fixedLE<std::uint16_t>>(x); }
inline Builder word16Host(std::uint16_t x) { return primFixed<prim::fixedHost<std::uint16_t>>(x); }
inline Builder word32BE(std::uint32_t x) { return primFixed<prim::fixedBE<std::uint32_t>>(x); }
inline Builder word32LE(std::uint32_t x) { return primFixed<prim::fixedLE<std::uint32_t>>(x); }
inline Builder word32Host(std::uint32_t x) { return primFixed<prim::fixedHost<std::uint32_t>>(x); }
inline Builder word64BE(std::uint64_t x) { return primFixed<prim::fixedBE<std::uint64_t>>(x); }
inline Builder word64LE(std::uint64_t x) { return primFixed<prim::fixedLE<std::uint64_t>>(x); }
inline Builder word64Host(std::uint64_t x) { return primFixed<prim::fixedHost<std::uint64_t>>(x); }
inline Builder int16BE(std::int16_t x) { return primFixed<prim::fixedBE<std::int16_t>>(x); }
inline Builder int16LE(std::int16_t x) { return primFixed<prim::fixedLE<std::int16_t>>(x); }
inline Builder int16Host(std::int16_t x) { return primFixed<prim::fixedHost<std::int16_t>>(x); }
inline Builder int32BE(std::int32_t x) { return primFixed<prim::fixedBE<std::int32_t>>(x); }
inline Builder int32LE(std::int32_t x) { return primFixed<prim::fixedLE<std::int32_t>>(x); }
inline Builder int32Host(std::int32_t x) { return primFixed<prim::fixedHost<std::int32_t>>(x); }
inline Builder int64BE(std::int64_t x) { return primFixed<prim::fixedBE<std::int64_t>>(x); }
inline Builder int64LE(std::int64_t x) { return primFixed<prim::fixedLE<std::int64_t>>(x); }
inline Builder int64Host(std::int64_t x) { return primFixed<prim::fixedHost<std::int64_t>>(x); }
// The machine-sized Int and Word, 8 bytes in host order.
inline Builder intHost(Int x) { return primFixed<prim::fixedHost<Int>>(x); }
inline Builder wordHost(Word x) { return primFixed<prim::fixedHost<Word>>(x); }
// IEEE bit patterns (NaN payloads, infinities and negative zero kept).
inline Builder floatBE(float x) { return primFixed<prim::fixedBE<float>>(x); }
inline Builder floatLE(float x) { return primFixed<prim::fixedLE<float>>(x); }
inline Builder floatHost(float x) { return primFixed<prim::fixedHost<float>>(x); }
inline Builder doubleBE(double x) { return primFixed<prim::fixedBE<double>>(x); }
inline Builder doubleLE(double x) { return primFixed<prim::fixedLE<double>>(x); }
inline Builder doubleHost(double x) { return primFixed<prim::fixedHost<double>>(x); }

// Byte strings (see the header comment for copying and inserting).
Builder byteString(const ByteString& bs);
Builder lazyByteString(const LazyByteString& lbs);
Builder shortByteString(const ShortByteString& sbs);
// Always copied / always inserted as a chunk of its own (an empty one adds nothing).
Builder byteStringCopy(const ByteString& bs);
Builder byteStringInsert(const ByteString& bs);

// UTF-8. Each character reserves 4 free bytes, whatever its length.
inline Builder charUtf8(Char c) { return primBounded(prim::charUtf8, c); }
Builder stringUtf8(String s);

// Ends the current chunk here (adds no bytes).
Builder flush();

// The classes of the functional core: append is the semigroup, the empty builder the
// monoid's identity and `concat` its `mconcat`. A builder is a program for filling buffers,
// with nothing to evaluate before a run, so deep evaluation does no work. Builders have no
// equality and no printed form (two builders are alike only in the bytes they produce).
template <>
struct Semigroup<Builder> : SemigroupBase<Builder, Semigroup<Builder>> {
  static Builder sappend(const Builder& a, const Builder& b) { return a.append(b); }
};
template <>
struct Monoid<Builder> : MonoidBase<Builder, Monoid<Builder>> {
  static Builder mempty() noexcept { return Builder(); }
  static Builder mconcat(const std::vector<Builder>& xs) { return Builder::concat(std::span<const Builder>(xs)); }
};

}  // namespace platform
