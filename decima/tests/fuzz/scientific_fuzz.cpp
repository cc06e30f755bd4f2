// libFuzzer target for reading decimal numbers. Not part of the test program; scripts/fuzz.sh
// builds and runs it. The input is text, each byte one character. Checks: reading never
// throws; a reading prints and reads back as the same number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <decima/Data/Scientific.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::String text;
  for (std::size_t i = 0; i < size; ++i) text.push_back(char32_t(data[i]));
  std::optional<decima::Scientific> v = platform::readMaybe<decima::Scientific>(text);
  if (!v) return 0;
  platform::String shown;
  platform::Show<decima::Scientific>::showsPrec(0, *v, shown);
  std::optional<decima::Scientific> back = platform::readMaybe<decima::Scientific>(shown);
  if (!back || !(*back == *v)) std::abort();
  return 0;
}
