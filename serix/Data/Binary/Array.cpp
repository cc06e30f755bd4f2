/*
 * Compares an array's storage size with the physical memory sysconf reports, raising gridlo's
 * overflow error if it is larger.
 */
#include <serix/Data/Binary/Array.hpp>

#include <unistd.h>

namespace serix::detail {

void checkArrayStorage(Int scale, Int n) {
  if (n <= 0) return;  // a negative size is the construction's own error
  const Int bytes = gridlo::safe_scale(scale, n);
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return;
  // Dividing first avoids overflow in the product; a total beyond Int becomes its maximum, which
  // bytes cannot exceed.
  const Int memory = static_cast<Int>(pages) > std::numeric_limits<Int>::max() / pageSize
                         ? std::numeric_limits<Int>::max()
                         : static_cast<Int>(pages) * pageSize;
  if (bytes > memory) gridlo::scaleOverflow(scale, n);
}

}  // namespace serix::detail
