// libFuzzer target for reading lists of integers and rationals. Not part of the test
// program; scripts/fuzz.sh builds and runs it. The input is UTF-8 text (byte 0 chooses the
// type). Checks: the readers never throw; a reading prints and reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <platform/Data/Ratio.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace {
template <class T>
void roundTrip(std::string_view text) {
  std::optional<T> v = platform::readMaybeUtf8<T>(text);
  if (!v) return;
  platform::String shown;
  platform::Show<T>::showsPrec(0, *v, shown);
  std::optional<T> back = platform::readMaybe<T>(shown);
  if (!back || !(*back == *v)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: roundTrip<std::vector<platform::Int>>(text); break;
    case 1: roundTrip<platform::Rational>(text); break;
    default: roundTrip<std::vector<std::vector<platform::Int>>>(text); break;
  }
  return 0;
}
