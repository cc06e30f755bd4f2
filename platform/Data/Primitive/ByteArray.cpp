#include <platform/Data/Primitive/ByteArray.hpp>

#include <cstdlib>
#include <limits>

#include <platform/Control/Exception.hpp>

namespace platform {
namespace detail {

ByteBlock* ByteBlock::allocate(std::size_t n) {
  if (n > std::numeric_limits<std::size_t>::max() / 2 - sizeof(ByteBlock)) throw std::bad_alloc();
  void* raw = std::malloc(sizeof(ByteBlock) + n);
  if (!raw) throw std::bad_alloc();
  auto* b = static_cast<ByteBlock*>(raw);
  ::new (static_cast<void*>(&b->refs)) std::atomic<std::size_t>(1);
  b->size = n;
  return b;
}

void ByteBlock::free(ByteBlock* b) noexcept { std::free(b); }

std::size_t checkedByteCount(Int n, const char* operation) {
  if (n < 0) error(std::string(operation) + ": negative size");
  return static_cast<std::size_t>(n);
}

}  // namespace detail

MutableByteArray MutableByteArray::newByteArray(Int n) {
  return MutableByteArray(detail::BlockRef(detail::ByteBlock::allocate(detail::checkedByteCount(n, "newByteArray"))));
}

}  // namespace platform
