#include <horolo/Data/Time/Clock/TAI.hpp>

#include <horolo/Data/Time/Clock/System.hpp>
#include <horolo/Data/Time/LocalTime/Internal/ZonedTime.hpp>

namespace horolo {

namespace {
constexpr std::int64_t kPicosPerSecond = 1'000'000'000'000;
constexpr std::int64_t kPicosPerDay = 86400 * kPicosPerSecond;
// Under any table whose offsets change by a few seconds from day to day the search
// settles in one to three steps; this bound only ends it for a table that does not.
constexpr int kMaxSearchSteps = 128;
}  // namespace

std::optional<AbsoluteTime> dayStart(const LeapSecondTable& table, const Day& d) {
  std::optional<std::int64_t> offset = table(d);
  if (!offset) return std::nullopt;
  return AbsoluteTime{DiffTime::fromPicoseconds((d.toModifiedJulianDay * Integer(86400) + Integer(*offset)) *
                                                Integer(kPicosPerSecond))};
}

std::optional<DiffTime> utcDayLength(const LeapSecondTable& table, const Day& d) {
  std::optional<std::int64_t> here = table(d);
  if (!here) return std::nullopt;
  std::optional<std::int64_t> next = table(addDays(Integer(1), d));
  if (!next) return std::nullopt;
  return secondsToDiffTime(Integer(86400) + Integer(*next) - Integer(*here));
}

std::optional<AbsoluteTime> utcToTAITime(const LeapSecondTable& table, const UTCTime& u) {
  std::optional<AbsoluteTime> start = dayStart(table, u.utctDay);
  if (!start) return std::nullopt;
  return addAbsoluteTime(u.utctDayTime, *start);
}

std::optional<UTCTime> taiToUTCTime(const LeapSecondTable& table, const AbsoluteTime& a) {
  Day d{div(a.sinceEpoch.picoseconds(), Integer(kPicosPerDay))};
  for (int step = 0; step < kMaxSearchSteps; ++step) {
    std::optional<AbsoluteTime> start = dayStart(table, d);
    if (!start) return std::nullopt;
    std::optional<DiffTime> length = utcDayLength(table, d);
    if (!length) return std::nullopt;
    if (length->picoseconds().sign() <= 0) return std::nullopt;
    DiffTime t = diffAbsoluteTime(a, *start);
    Integer days = div(t.picoseconds(), length->picoseconds());
    if (days.isZero()) return UTCTime{std::move(d), std::move(t)};
    d = addDays(days, d);
  }
  return std::nullopt;
}

namespace {
AbsoluteTime readTAI() { return systemToTAITime(getTAISystemTime()->second()); }
}  // namespace

const std::optional<std::pair<DiffTime, AbsoluteTimeReader>>& taiClock() {
  static const std::optional<std::pair<DiffTime, AbsoluteTimeReader>> clock =
      []() -> std::optional<std::pair<DiffTime, AbsoluteTimeReader>> {
    const auto& system = getTAISystemTime();
    if (!system) return std::nullopt;
    return std::pair<DiffTime, AbsoluteTimeReader>(system->first, &readTAI);
  }();
  return clock;
}

void appendAbsoluteTime(const AbsoluteTime& a, String& out) {
  // The table that gives 0 for every day makes every UTC day 86400 s long, so the search
  // ends at once on the TAI day grid.
  auto [day, rest] = divMod(a.sinceEpoch.picoseconds(), Integer(kPicosPerDay));
  appendLocalTime(utcToLocalTime(utc(), UTCTime{Day{std::move(day)}, DiffTime::fromPicoseconds(std::move(rest))}), out);
  out += U" TAI";
}

String showAbsoluteTime(const AbsoluteTime& a) {
  String out;
  appendAbsoluteTime(a, out);
  return out;
}

}  // namespace horolo

void platform::Show<horolo::AbsoluteTime>::showsPrec(int, const horolo::AbsoluteTime& a, String& out) {
  horolo::appendAbsoluteTime(a, out);
}
