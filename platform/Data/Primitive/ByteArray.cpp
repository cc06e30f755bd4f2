/*
 * Creates byte arrays, rejecting a negative size before memory is requested.
 */
#include <platform/Data/Primitive/ByteArray.hpp>

#include <cstdlib>
#include <limits>

#include <platform/Control/Exception.hpp>

namespace platform {
namespace detail {

void negativeByteCount(const char* operation) { error(std::string(operation) + ": negative size"); }

}  // namespace detail

MutableByteArray MutableByteArray::newByteArray(Int n) {
  // The fresh block already counts one reference, which `BlockRef` adopts without retaining.
  return MutableByteArray(detail::BlockRef(detail::ByteBlock::allocate(detail::checkedByteCount(n, "newByteArray"))));
}

}  // namespace platform
