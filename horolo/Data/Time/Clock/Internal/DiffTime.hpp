#pragma once
// DiffTime: a length of time in SI seconds that may count a leap second, held as a
// picosecond count (see PicoDuration.hpp for the arithmetic, enumeration and text rules).
// It is the day time of a UTCTime, the payload of an AbsoluteTime and a clock's resolution.
#include <horolo/Data/Time/Clock/Internal/PicoDuration.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Enum.hpp>

namespace horolo {

struct DiffTime : detail::PicoDuration<DiffTime> {
  using PicoDuration::PicoDuration;
};

// k whole seconds.
inline DiffTime secondsToDiffTime(const Integer& k) { return DiffTime::fromInteger(k); }
// p picoseconds.
inline DiffTime picosecondsToDiffTime(Integer p) noexcept { return DiffTime::fromPicoseconds(std::move(p)); }
inline const Integer& diffTimeToPicoseconds(const DiffTime& d) noexcept { return d.picoseconds(); }

// The printed form: 1.5s, 0s, -0.25s (never parenthesised).
inline String showDiffTime(const DiffTime& d) { return showDuration(d); }
// Readings of the printed form at the start of s.
inline ReadResults<DiffTime> readsDiffTime(std::u32string_view s) { return DiffTime::reads(s); }

}  // namespace horolo

// Printed and read in the text form, enumerated one picosecond a step; one child, the Pico.
template <>
struct platform::Show<horolo::DiffTime> : horolo::detail::DurationShow<horolo::DiffTime> {};
template <>
struct platform::Read<horolo::DiffTime> : horolo::detail::DurationRead<horolo::DiffTime> {};
template <>
struct platform::Enum<horolo::DiffTime> : horolo::detail::DurationEnum<horolo::DiffTime> {};
template <>
struct platform::Declare<horolo::DiffTime> {
  static constexpr auto value = decl::newtype<horolo::DiffTime>(
      "DiffTime", "Data.Time.Clock.Internal.DiffTime", "horolo",
      decl::product<horolo::DiffTime>(
          "MkDiffTime", decl::fieldBy<horolo::DiffTime, horolo::Pico>("", &horolo::detail::durationPico<horolo::DiffTime>)));
};
