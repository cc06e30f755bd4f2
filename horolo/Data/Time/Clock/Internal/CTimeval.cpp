#include <horolo/Data/Time/Clock/Internal/CTimeval.hpp>

#include <cstring>

#include <sys/time.h>

#include <platform/System/IO/Error.hpp>

namespace horolo {

static_assert(sizeof(struct timeval) == CTimeval::sizeOf && alignof(struct timeval) == CTimeval::alignment);
static_assert(offsetof(struct timeval, tv_sec) == 0 && offsetof(struct timeval, tv_usec) == 8);

CTimeval CTimeval::peek(const void* p) noexcept {
  CTimeval v;
  std::memcpy(&v.tv_sec, static_cast<const unsigned char*>(p), 8);
  std::memcpy(&v.tv_usec, static_cast<const unsigned char*>(p) + 8, 8);
  return v;
}
void CTimeval::poke(void* p, const CTimeval& v) noexcept {
  std::memcpy(static_cast<unsigned char*>(p), &v.tv_sec, 8);
  std::memcpy(static_cast<unsigned char*>(p) + 8, &v.tv_usec, 8);
}
CTimeval CTimeval::peekByteOff(const void* p, std::ptrdiff_t off) noexcept {
  return peek(static_cast<const unsigned char*>(p) + off);
}
void CTimeval::pokeByteOff(void* p, std::ptrdiff_t off, const CTimeval& v) noexcept {
  poke(static_cast<unsigned char*>(p) + off, v);
}
CTimeval CTimeval::peekElemOff(const void* p, std::ptrdiff_t i) noexcept {
  return peekByteOff(p, i * static_cast<std::ptrdiff_t>(sizeOf));
}
void CTimeval::pokeElemOff(void* p, std::ptrdiff_t i, const CTimeval& v) noexcept {
  pokeByteOff(p, i * static_cast<std::ptrdiff_t>(sizeOf), v);
}

std::int32_t gettimeofday(CTimeval* buffer, void* zone) noexcept {
  struct timeval t {};
  int r = ::gettimeofday(&t, static_cast<struct timezone*>(zone));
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
