#pragma once
// NominalDiffTime: a length of time in which every day counts 86400 seconds (a leap second
// is not counted). The twin of DiffTime in representation and rules (PicoDuration.hpp),
// but a distinct type: neither converts into the other implicitly.
#include <horolo/Data/Time/Clock/Internal/PicoDuration.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Enum.hpp>

namespace horolo {

struct NominalDiffTime : detail::PicoDuration<NominalDiffTime> {
  using PicoDuration::PicoDuration;
};

// The same picosecond count, no rounding.
inline NominalDiffTime secondsToNominalDiffTime(Pico s) noexcept { return NominalDiffTime(std::move(s)); }
inline const Pico& nominalDiffTimeToSeconds(const NominalDiffTime& t) noexcept { return t.pico(); }

// One day, 86400 s.
inline NominalDiffTime nominalDay() { return NominalDiffTime::fromPicoseconds(Integer(86'400'000'000'000'000)); }

// The printed form: 90s, -90s (never parenthesised).
inline String showNominalDiffTime(const NominalDiffTime& t) { return showDuration(t); }
inline ReadResults<NominalDiffTime> readsNominalDiffTime(std::u32string_view s) { return NominalDiffTime::reads(s); }

}  // namespace horolo

// The instances of DiffTime, under this type's own names.
template <>
struct platform::Show<horolo::NominalDiffTime> : horolo::detail::DurationShow<horolo::NominalDiffTime> {};
template <>
struct platform::Read<horolo::NominalDiffTime> : horolo::detail::DurationRead<horolo::NominalDiffTime> {};
template <>
struct platform::Enum<horolo::NominalDiffTime> : horolo::detail::DurationEnum<horolo::NominalDiffTime> {};
template <>
struct platform::Declare<horolo::NominalDiffTime> {
  static constexpr auto value = decl::newtype<horolo::NominalDiffTime>(
      "NominalDiffTime", "Data.Time.Clock.Internal.NominalDiffTime", "horolo",
      decl::product<horolo::NominalDiffTime>(
          "MkNominalDiffTime",
          decl::fieldBy<horolo::NominalDiffTime, horolo::Pico>("", &horolo::detail::durationPico<horolo::NominalDiffTime>)));
};
