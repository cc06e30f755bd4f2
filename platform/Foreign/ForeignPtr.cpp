/*
 * Allocates a 16-byte-aligned block and hands it to a new owner, freeing it here if creating the
 * owner throws.
 */
#include <platform/Foreign/ForeignPtr.hpp>

#include <platform/Data/Primitive/ByteArray.hpp>

namespace platform {

ForeignPtr<void> mallocForeignPtrBytesRaw(Int n) {
  std::size_t len = detail::checkedByteCount(n, "mallocForeignPtrBytes");
  // Rounds up to a multiple of 16: 20 gives 32, and 0 gives 16.
  void* block = std::aligned_alloc(16, (len + 15) / 16 * 16 + (len == 0 ? 16 : 0));
  if (!block) throw std::bad_alloc();
  try {
    return ForeignPtr<void>(block, std::make_shared<detail::ForeignOwner>(block));
  } catch (...) {
    std::free(block);
    throw;
  }
}

}  // namespace platform
