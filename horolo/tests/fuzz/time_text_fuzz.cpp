// libFuzzer target for the time-text readers. Not part of the test program; scripts/fuzz.sh
// builds and runs it. Byte 0 chooses the type and the reader; the rest is a %-pattern and an
// input separated by the first newline (each byte taken as one character), or, for the
// ISO 8601 readers, the input alone. Checks: no reader throws; an ISO 8601 reading prints
// and reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <type_traits>

#include <horolo/Data/Time/Calendar.hpp>
#include <horolo/Data/Time/Clock.hpp>
#include <horolo/Data/Time/Format.hpp>
#include <horolo/Data/Time/Format/ISO8601.hpp>
#include <horolo/Data/Time/LocalTime.hpp>
#include <platform/Control/Exception.hpp>

namespace {

using horolo::String;

String chars(std::string_view bytes) {
  String s;
  s.reserve(bytes.size());
  for (unsigned char b : bytes) s.push_back(char32_t(b));
  return s;
}

template <class T>
void pattern(bool ws, const String& pat, const String& input) {
  (void)horolo::parseTimeM<T>(ws, horolo::defaultTimeLocale(), pat, input);
}

template <class T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, horolo::ZonedTime>) {
    return a.zonedTimeToLocalTime == b.zonedTimeToLocalTime && a.zonedTimeZone == b.zonedTimeZone;
  } else {
    return a == b;
  }
}

template <class T>
void iso(const String& input) {
  std::optional<T> v = horolo::iso8601ParseM<std::optional<T>>(input);
  if (!v) return;
  String shown;
  try {
    shown = horolo::iso8601Show(*v);
  } catch (const platform::ErrorCall&) {
    return;  // a value the format refuses to print
  }
  std::optional<T> back = horolo::iso8601ParseM<std::optional<T>>(shown);
  if (!back || !same(*back, *v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned selector = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nl = rest.find('\n');
  const String pat = chars(rest.substr(0, nl));
  const String input = nl == std::string_view::npos ? String() : chars(rest.substr(nl + 1));
  const bool ws = (selector & 0x80) != 0;
  switch (selector % 20) {
    case 0: pattern<horolo::Day>(ws, pat, input); break;
    case 1: pattern<horolo::TimeOfDay>(ws, pat, input); break;
    case 2: pattern<horolo::LocalTime>(ws, pat, input); break;
    case 3: pattern<horolo::ZonedTime>(ws, pat, input); break;
    case 4: pattern<horolo::UTCTime>(ws, pat, input); break;
    case 5: pattern<horolo::TimeZone>(ws, pat, input); break;
    case 6: pattern<horolo::NominalDiffTime>(ws, pat, input); break;
    case 7: pattern<horolo::CalendarDiffTime>(ws, pat, input); break;
    case 8: pattern<horolo::DiffTime>(ws, pat, input); break;
    case 9: pattern<horolo::UniversalTime>(ws, pat, input); break;
    case 10: iso<horolo::Day>(chars(rest)); break;
    case 11: iso<horolo::TimeOfDay>(chars(rest)); break;
    case 12: iso<horolo::LocalTime>(chars(rest)); break;
    case 13: iso<horolo::ZonedTime>(chars(rest)); break;
    case 14: iso<horolo::UTCTime>(chars(rest)); break;
    case 15: iso<horolo::TimeZone>(chars(rest)); break;
    case 16: iso<horolo::CalendarDiffDays>(chars(rest)); break;
    case 17: iso<horolo::CalendarDiffTime>(chars(rest)); break;
    case 18: pattern<horolo::CalendarDiffDays>(ws, pat, input); break;
    default: pattern<horolo::Month>(ws, pat, input); break;
  }
  return 0;
}
