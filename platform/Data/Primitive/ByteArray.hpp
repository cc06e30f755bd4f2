#pragma once
// Runtime byte arrays: `MutableByteArray` and its frozen twin `ByteArray`.
//
// Both are handles to one reference-counted block of bytes allocated with malloc: the
// content of a fresh block is not cleared, its address never changes while any handle
// holds it (so it may be handed to C), and it records its own byte length. Copying a handle
// shares the block. `unsafeFreeze` and `unsafeThaw` change the view without copying; after
// freezing, the mutable handle must no longer be written, and after thawing the immutable
// source must no longer be read. Equality of mutable arrays is identity of the block.
//
// Cells are read and written with `memcpy` at cell offsets (byte offset = offset times the
// cell width), in the host's byte order, for the 8- to 64-bit integers, `float` and
// `double`; nothing is checked: the caller keeps offsets inside the array.
//
// The same block is the storage of `ShortByteString` and may be the storage of a
// `ByteString`, so conversions between them can share it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include <platform/Data/Int.hpp>
#include <platform/Data/SameObject.hpp>
#include <platform/System/SingleThreaded.hpp>

namespace platform {

namespace detail {

// A block of bytes with an atomic reference count; the bytes follow the 16-byte header, so
// they are 16-byte aligned.
struct alignas(16) ByteBlock {
  std::atomic<std::size_t> refs;
  std::size_t size;

  unsigned char* bytes() noexcept { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* bytes() const noexcept { return reinterpret_cast<const unsigned char*>(this + 1); }

  // A block of n bytes, uncleared, with one reference. Throws std::bad_alloc. (Inline: a
  // small string's whole cost is often this allocation.)
  static ByteBlock* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / 2 - sizeof(ByteBlock)) throw std::bad_alloc();
    void* raw = std::malloc(sizeof(ByteBlock) + n);
    if (!raw) throw std::bad_alloc();
    auto* b = static_cast<ByteBlock*>(raw);
    ::new (static_cast<void*>(&b->refs)) std::atomic<std::size_t>(1);
    b->size = n;
    return b;
  }
  // The block of a sole owner resized to n bytes (the first min(old, n) kept), in place
  // when the allocator can extend it, else moved; the old address is then no longer valid.
  // Throws std::bad_alloc, leaving the block as it was.
  static ByteBlock* resize(ByteBlock* b, std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / 2 - sizeof(ByteBlock)) throw std::bad_alloc();
    void* raw = std::realloc(static_cast<void*>(b), sizeof(ByteBlock) + n);
    if (!raw) throw std::bad_alloc();
    auto* r = static_cast<ByteBlock*>(raw);
    ::new (static_cast<void*>(&r->refs)) std::atomic<std::size_t>(1);
    r->size = n;
    return r;
  }
  // Slices of one chunk all count on its block, so decoding many small strings is mostly
  // these changes: while the process has a single thread they are plain ones.
  void retain() noexcept { countUp(refs); }
  // The last owner frees the block; an owner that sees itself alone frees it without the
  // decrement (no other handle exists that could retain it meanwhile).
  void release() noexcept {
    if (countDownOwned(refs)) free(this);
  }
  // Whether this is the only reference (the block may then be reused in place).
  bool unique() const noexcept { return refs.load(std::memory_order_acquire) == 1; }

 private:
  static void free(ByteBlock* b) noexcept { std::free(b); }
};
static_assert(sizeof(ByteBlock) == 16);

// An owning, possibly empty pointer to a block.
class BlockRef {
 public:
  BlockRef() noexcept = default;
  explicit BlockRef(ByteBlock* adopt) noexcept : p_(adopt) {}
  static BlockRef share(ByteBlock* b) noexcept {
    if (b) b->retain();
    return BlockRef(b);
  }
  BlockRef(const BlockRef& o) noexcept : p_(o.p_) {
    if (p_) p_->retain();
  }
  BlockRef(BlockRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  BlockRef& operator=(const BlockRef& o) noexcept {
    BlockRef copy(o);
    std::swap(p_, copy.p_);
    return *this;
  }
  BlockRef& operator=(BlockRef&& o) noexcept {
    BlockRef moved(std::move(o));
    std::swap(p_, moved.p_);
    return *this;
  }
  ~BlockRef() {
    if (p_) p_->release();
  }
  ByteBlock* get() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // Gives up the block without releasing it (the caller takes the reference over).
  ByteBlock* detach() noexcept { return std::exchange(p_, nullptr); }

 private:
  ByteBlock* p_ = nullptr;
};

// A non-negative byte count from an Int; a negative one stops with the caller's message.
[[noreturn]] void negativeByteCount(const char* operation);
inline std::size_t checkedByteCount(Int n, const char* operation) {
  if (n < 0) negativeByteCount(operation);
  return static_cast<std::size_t>(n);
}

}  // namespace detail

// The element types a byte array stores in cells.
template <class T>
concept ByteArrayCell = std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::uint8_t> ||
                        std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
                        std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                        std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> ||
                        std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, char32_t>;

class ByteArray;

class MutableByteArray {
 public:
  // An array of n bytes whose content is not cleared. A negative n stops with ErrorCall
  // "newByteArray: negative size".
  static MutableByteArray newByteArray(Int n);
  // The same, under the name for blocks whose address is handed to C (every block is
  // non-moving here).
  static MutableByteArray newPinnedByteArray(Int n) { return newByteArray(n); }

  // The recorded byte length.
  Int size() const noexcept { return blk_ ? static_cast<Int>(blk_.get()->size) : 0; }
  // The address of the first byte; fixed while any handle holds the block.
  unsigned char* contents() const noexcept { return blk_ ? blk_.get()->bytes() : nullptr; }

  template <ByteArrayCell T>
  T read(Int k) const noexcept {
    T v;
    std::memcpy(&v, contents() + static_cast<std::size_t>(k) * sizeof(T), sizeof(T));
    return v;
  }
  template <ByteArrayCell T>
  void write(Int k, T v) const noexcept {
    std::memcpy(contents() + static_cast<std::size_t>(k) * sizeof(T), &v, sizeof(T));
  }

  // The same storage as an immutable array, without copying.
  ByteArray unsafeFreeze() const noexcept;

  // Identity: the same block.
  friend bool operator==(const MutableByteArray& a, const MutableByteArray& b) noexcept {
    return a.blk_.get() == b.blk_.get();
  }
  bool sameMutableByteArray(const MutableByteArray& o) const noexcept { return *this == o; }

  // Internal: the block itself.
  const detail::BlockRef& block() const noexcept { return blk_; }
  explicit MutableByteArray(detail::BlockRef b) noexcept : blk_(std::move(b)) {}

 private:
  detail::BlockRef blk_;
};

class ByteArray {
 public:
  // The empty array.
  ByteArray() noexcept = default;

  Int size() const noexcept { return blk_ ? static_cast<Int>(blk_.get()->size) : 0; }
  const unsigned char* contents() const noexcept { return blk_ ? blk_.get()->bytes() : nullptr; }

  template <ByteArrayCell T>
  T index(Int k) const noexcept {
    T v;
    std::memcpy(&v, contents() + static_cast<std::size_t>(k) * sizeof(T), sizeof(T));
    return v;
  }

  // The same storage as a mutable array, without copying.
  MutableByteArray unsafeThaw() const noexcept { return MutableByteArray(blk_); }

  // Identity of the storage.
  bool sameByteArray(const ByteArray& o) const noexcept { return blk_.get() == o.blk_.get(); }

  const detail::BlockRef& block() const noexcept { return blk_; }
  explicit ByteArray(detail::BlockRef b) noexcept : blk_(std::move(b)) {}

 private:
  detail::BlockRef blk_;
};

inline ByteArray MutableByteArray::unsafeFreeze() const noexcept { return ByteArray(blk_); }

// Block moves between arrays (byte offsets and counts; nothing is checked).
inline void copyByteArray(const ByteArray& src, Int srcOff, const MutableByteArray& dst, Int dstOff, Int n) noexcept {
  if (n > 0) std::memcpy(dst.contents() + dstOff, src.contents() + srcOff, static_cast<std::size_t>(n));
}
// Source and target may be the same array with overlapping ranges.
inline void copyMutableByteArray(const MutableByteArray& src, Int srcOff, const MutableByteArray& dst, Int dstOff,
                                 Int n) noexcept {
  if (n > 0) std::memmove(dst.contents() + dstOff, src.contents() + srcOff, static_cast<std::size_t>(n));
}
inline void setByteArray(const MutableByteArray& dst, Int off, Int n, std::uint8_t value) noexcept {
  if (n > 0) std::memset(dst.contents() + off, value, static_cast<std::size_t>(n));
}
// Unsigned lexicographic comparison of two ranges: negative, zero or positive. Ranges that
// begin at the same address compare equal without being read.
inline int compareByteArrays(const ByteArray& a, Int aOff, const ByteArray& b, Int bOff, Int n) noexcept {
  const unsigned char* pa = a.contents() + aOff;
  const unsigned char* pb = b.contents() + bOff;
  if (pa == pb || n <= 0) return 0;
  return std::memcmp(pa, pb, static_cast<std::size_t>(n));
}

// Reference identity: the same block.
template <>
struct SameObject<MutableByteArray> {
  static bool same(const MutableByteArray& a, const MutableByteArray& b) noexcept { return a.sameMutableByteArray(b); }
};

}  // namespace platform
