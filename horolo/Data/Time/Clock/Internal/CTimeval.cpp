/*
 * Reads the time of day through the C call, either returning its status or raising on failure, and
 * copies the result field by field into CTimeval.
 */
#include <horolo/Data/Time/Clock/Internal/CTimeval.hpp>

#include <cstring>

#include <sys/time.h>

#include <platform/System/IO/Error.hpp>

namespace horolo {

// Storable's raw byte copies depend on this layout.
static_assert(sizeof(struct timeval) == Storable<CTimeval>::sizeOf && alignof(struct timeval) == Storable<CTimeval>::alignment);
static_assert(offsetof(struct timeval, tv_sec) == 0 && offsetof(struct timeval, tv_usec) == 8);

std::int32_t gettimeofday(CTimeval* buffer, void* zone) noexcept {
  struct timeval t {};
  int r = ::gettimeofday(&t, static_cast<struct timezone*>(zone));
  // The buffer is written only on success, so a failed call keeps its old contents.
  if (r == 0) *buffer = CTimeval{t.tv_sec, t.tv_usec};
  return r;
}

CTimeval getCTimeval() {
  struct timeval t;
  std::memset(&t, 0, sizeof t);
  if (::gettimeofday(&t, nullptr) == -1) platform::throwErrnoIOError(U"gettimeofday");
  return CTimeval{t.tv_sec, t.tv_usec};
}

}  // namespace horolo
