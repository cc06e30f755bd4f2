#pragma once
// Arithmetic on UTC instants, through POSIX time: a leap second is not counted, so moving a
// leap-second instant by zero seconds gives the next midnight, and the results never have
// a day time of 86400 s or more. Allocation-free for present-day instants.
//
// Both operations first try machine arithmetic, inline: when the day number, the day time
// and the duration each fit 64 bits (every present-day value does), the POSIX count
// (day - epoch) * D + min(day time, D), D the length of a day, is never built. The day and
// the clamped day time are handled apart, which gives the same results exactly:
//   addUTCTime: day' = day + floor(s / D), time' = s mod D, where s = min(t, D) + x;
//   diffUTCTime: (dayA - dayB) * D + (min(tA, D) - min(tB, D)), which fits 128 bits.
// Anything larger takes the general path through Integer, in the library.
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>

namespace horolo {

namespace detail {
UTCTime addUTCTimeGeneral(const NominalDiffTime& x, const UTCTime& u);
NominalDiffTime diffUTCTimeGeneral(const UTCTime& a, const UTCTime& b);
inline constexpr Int kUTCPicosPerDay = 86'400'000'000'000'000;
}  // namespace detail

// u moved by x (the duration comes first).
inline UTCTime addUTCTime(const NominalDiffTime& x, const UTCTime& u) {
  constexpr Int D = detail::kUTCPicosPerDay;
  const Integer& day = u.utctDay.toModifiedJulianDay;
  const Integer& time = u.utctDayTime.picoseconds();
  const Integer& step = x.picoseconds();
  if (day.fitsInt() && time.fitsInt() && step.fitsInt()) [[likely]] {
    const Int t = time.toIntWrapping();
    Int s;
    if (!__builtin_add_overflow(t < D ? t : D, step.toIntWrapping(), &s)) [[likely]] {
      Int q = 0;
      if (s < 0 || s >= D) [[unlikely]] {
        q = s / D;
        s %= D;
        if (s < 0) {
          s += D;
          --q;
        }
      }
      // The day moves by q in 64 bits (a 128-bit sum goes through memory and costs about a
      // sixth of the operation); only a day number at the very edge of Int widens.
      Int d;
      if (!__builtin_add_overflow(day.toIntWrapping(), q, &d)) [[likely]]
        return UTCTime{Day{Integer(d)}, DiffTime::fromPicoseconds(Integer(s))};
      return UTCTime{Day{Integer::fromInt128(static_cast<platform::detail::I128>(day.toIntWrapping()) + q)},
                     DiffTime::fromPicoseconds(Integer(s))};
    }
  }
  return detail::addUTCTimeGeneral(x, u);
}

// a - b, positive when a is later. Flattened: the by-value moves that build the result are
// inlined whole, so no out-of-line destructor of a moved-from number runs per call.
[[gnu::flatten]] inline NominalDiffTime diffUTCTime(const UTCTime& a, const UTCTime& b) {
  using platform::detail::I128;
  constexpr Int D = detail::kUTCPicosPerDay;
  const Integer& dayA = a.utctDay.toModifiedJulianDay;
  const Integer& dayB = b.utctDay.toModifiedJulianDay;
  const Integer& timeA = a.utctDayTime.picoseconds();
  const Integer& timeB = b.utctDayTime.picoseconds();
  if (dayA.fitsInt() && dayB.fitsInt() && timeA.fitsInt() && timeB.fitsInt()) [[likely]] {
    const Int tA = timeA.toIntWrapping() < D ? timeA.toIntWrapping() : D;
    const Int tB = timeB.toIntWrapping() < D ? timeB.toIntWrapping() : D;
    Int days, dt;
    if (!__builtin_sub_overflow(dayA.toIntWrapping(), dayB.toIntWrapping(), &days) &&
        !__builtin_sub_overflow(tA, tB, &dt)) [[likely]]
      return NominalDiffTime::fromPicoseconds(Integer::fromInt128(static_cast<I128>(days) * D + dt));
  }
  return detail::diffUTCTimeGeneral(a, b);
}

}  // namespace horolo
