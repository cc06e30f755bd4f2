/*
 * Wraps the C clock calls in two styles: thin forms that return the C status, and forms that turn
 * failure into an exception, an Either or an empty optional. Resolution queries go through
 * clockGetResWith, which takes the C call as a parameter. realtimeRes alone uses the outcome kept
 * by resolutionOnce, and raises from it if it holds an error.
 */
#include <horolo/Data/Time/Clock/Internal/CTimespec.hpp>

#include <cerrno>
#include <cstring>

#include <platform/System/IO/Error.hpp>

namespace horolo {

// Storable copies raw bytes, so CTimespec must match the C struct exactly; a platform with another
// layout stops the build here.
static_assert(sizeof(struct timespec) == Storable<CTimespec>::sizeOf && alignof(struct timespec) == Storable<CTimespec>::alignment);
static_assert(offsetof(struct timespec, tv_sec) == 0 && offsetof(struct timespec, tv_nsec) == 8);
static_assert(sizeof(CTimespec) == Storable<CTimespec>::sizeOf && alignof(CTimespec) == Storable<CTimespec>::alignment);

namespace {
CTimespec fromC(const struct timespec& t) noexcept { return CTimespec{t.tv_sec, t.tv_nsec}; }
}  // namespace

std::int32_t clock_gettime(ClockId clock, CTimespec* buffer) noexcept {
  struct timespec t;
  int r = ::clock_gettime(static_cast<clockid_t>(clock), &t);
  // On failure the caller's buffer is left untouched.
  if (r == 0) *buffer = fromC(t);
  return r;
}

std::int32_t clock_getres(ClockId clock, CTimespec* buffer) noexcept {
  struct timespec t;
  int r = ::clock_getres(static_cast<clockid_t>(clock), &t);
  if (r == 0) *buffer = fromC(t);
  return r;
}

CTimespec clockGetTime(ClockId clock) {
  struct timespec t;
  if (::clock_gettime(static_cast<clockid_t>(clock), &t) == -1) platform::throwErrnoIOError(U"clock_gettime");
  return fromC(t);
}

namespace detail {

platform::Either<int, CTimespec> clockGetResWith(ClockGetresFn getres, ClockId clock) {
  struct timespec t {};
  // errno is captured at once, before another call can overwrite it.
  if (getres(static_cast<clockid_t>(clock), &t) != 0) return platform::Left(errno);
  return platform::Right(fromC(t));
}

CTimespec resolutionOrRaise(const platform::Either<int, CTimespec>& outcome) {
  // Uses the kept number, not the current errno, since the failing call may have happened long
  // before this use.
  if (outcome.isLeft()) throw platform::errnoToIOError(U"clock_getres", outcome.leftValue(), nullptr, std::nullopt);
  return outcome.rightValue();
}

namespace {
// Serves both as a plain function pointer and as the template argument that selects
// resolutionOnce's static outcome.
int systemClockGetres(clockid_t clock, struct timespec* t) { return ::clock_getres(clock, t); }
}  // namespace

}  // namespace detail

platform::Either<int, CTimespec> clockGetRes(ClockId clock) {
  return detail::clockGetResWith(detail::systemClockGetres, clock);
}

std::optional<CTimespec> clockResolution(ClockId clock) {
  platform::Either<int, CTimespec> r = clockGetRes(clock);
  if (r.isLeft()) return std::nullopt;
  return r.rightValue();
}

CTimespec realtimeRes() {
  return detail::resolutionOrRaise(detail::resolutionOnce<detail::systemClockGetres, clock_REALTIME>());
}

}  // namespace horolo
