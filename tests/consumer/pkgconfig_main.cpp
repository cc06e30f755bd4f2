// A program built outside the suite's build with nothing but the compiler and pkg-config:
//   g++ pkgconfig_main.cpp $(pkg-config --cflags --libs strata-horolo strata-trievo)
// It calls code compiled into the installed libraries (horolo's calendar, trievo's maps and
// the platform's errors beneath them) and checks each result; any wrong one fails the run.
#include <cstdint>
#include <cstdio>
#include <optional>

#include <horolo/Data/Time/Calendar.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/String.hpp>
#include <trievo/Data/HashMap/Lazy.hpp>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "pkg-config consumer: wrong result: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  using platform::Integer;
  using platform::String;

  // horolo: the leap day of 2024 is day 60369 of the Modified Julian Day count, a Thursday;
  // 29 February 2023 does not exist.
  const std::optional<horolo::Day> leap = horolo::fromGregorianValid(Integer(2024), 2, 29);
  check(leap.has_value(), "2024-02-29 is a valid date");
  if (leap) {
    check(leap->toModifiedJulianDay == Integer(60369), "2024-02-29 is Modified Julian Day 60369");
    check(horolo::dayOfWeek(*leap) == horolo::Thursday, "2024-02-29 is a Thursday");
    check(horolo::showGregorian(*leap) == String(U"2024-02-29"), "2024-02-29 prints as 2024-02-29");
  }
  check(!horolo::fromGregorianValid(Integer(2023), 2, 29).has_value(), "2023-02-29 is not a date");

  // trievo: enough keys for the trie to grow several levels, each found again with its value;
  // a key never inserted is absent, and `at` of it raises the library's error.
  trievo::HashMap<std::int64_t, std::int64_t> squares;
  for (std::int64_t k = 0; k < 2000; ++k) squares = trievo::insert(k, k * k, squares);
  check(trievo::size(squares) == 2000, "the map holds 2000 keys");
  bool allFound = true;
  for (std::int64_t k = 0; k < 2000; ++k) {
    const std::optional<std::int64_t> v = trievo::lookup(k, squares);
    if (!v || *v != k * k) allFound = false;
  }
  check(allFound, "every inserted key is found with its value");
  check(!trievo::lookup(std::int64_t{2000}, squares).has_value(), "a key never inserted is absent");
  bool raised = false;
  try {
    (void)trievo::at(squares, std::int64_t{-1});
  } catch (const platform::ErrorCall& e) {
    raised = e.message() == String(U"Data.HashMap.Internal.(!): key not found");
  }
  check(raised, "at of a missing key raises ErrorCall \"key not found\"");

  if (failures != 0) return 1;
  std::printf("pkg-config consumer: %s is a %s; the map finds its 2000 keys\n",
              platform::toUtf8(horolo::showGregorian(*leap)).c_str(), platform::showUtf8(horolo::dayOfWeek(*leap)).c_str());
  return 0;
}
