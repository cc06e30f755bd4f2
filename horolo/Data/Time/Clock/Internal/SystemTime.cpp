/*
 * Turns timespec readings into SystemTime values and exact picosecond DiffTimes, and prints
 * SystemTime in record form. Clock reads pass through timespecToSystemTime, resolutions through
 * timespecToDiffTime. The first call of getTAISystemTime probes the TAI clock and keeps the
 * answer, and the reader it hands out is readTAIClock.
 */
#include <horolo/Data/Time/Clock/Internal/SystemTime.hpp>

#include <string>

#include <horolo/Data/Time/Clock/Internal/CTimespec.hpp>

namespace horolo {

SystemTime timespecToSystemTime(const CTimespec& t) noexcept {
  return SystemTime{t.tv_sec, static_cast<std::uint32_t>(static_cast<std::uint64_t>(t.tv_nsec))};
}
DiffTime timespecToDiffTime(const CTimespec& t) {
  // The product is formed in Integer because seconds * 10^12 leaves 64 bits once the seconds pass
  // about 9.2 million.
  return DiffTime::fromPicoseconds(Integer(t.tv_sec) * Integer(1'000'000'000'000) + Integer(t.tv_nsec) * Integer(1000));
}

void appendSystemTime(int precedence, const SystemTime& t, String& out) {
  if (precedence >= 11) out.push_back(U'(');
  std::string text = "MkSystemTime {systemSeconds = " + std::to_string(t.systemSeconds) +
                     ", systemNanoseconds = " + std::to_string(t.systemNanoseconds) + "}";
  out.append(text.begin(), text.end());
  if (precedence >= 11) out.push_back(U')');
}

String showSystemTime(int precedence, const SystemTime& t) {
  String out;
  appendSystemTime(precedence, t, out);
  return out;
}

SystemTime getSystemTime() { return timespecToSystemTime(clockGetTime(clock_REALTIME)); }

DiffTime getTime_resolution() { return timespecToDiffTime(realtimeRes()); }

namespace {
// Dereferences clock_TAI without a test, so call it only through the pair from getTAISystemTime,
// which exists only after that test.
SystemTime readTAIClock() { return timespecToSystemTime(clockGetTime(*clock_TAI)); }
}  // namespace

const std::optional<std::pair<DiffTime, SystemTimeReader>>& getTAISystemTime() {
  static const std::optional<std::pair<DiffTime, SystemTimeReader>> clock =
      []() -> std::optional<std::pair<DiffTime, SystemTimeReader>> {
    if (!clock_TAI) return std::nullopt;
    std::optional<CTimespec> res = clockResolution(*clock_TAI);
    if (!res) return std::nullopt;
    return std::pair<DiffTime, SystemTimeReader>(timespecToDiffTime(*res), &readTAIClock);
  }();
  return clock;
}

}  // namespace horolo
