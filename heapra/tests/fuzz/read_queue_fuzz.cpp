// libFuzzer target for reading priority queues from their printed forms. Not part of the
// test program; scripts/fuzz.sh builds and runs it. The input is UTF-8 text (byte 0 chooses
// the type). Checks: the readers never throw; a reading prints, and its printed form reads
// back as a queue that prints the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <heapra/BinomialQueue/Internals.hpp>
#include <heapra/Data/Heapra/Max.hpp>
#include <heapra/Data/Heapra/Min.hpp>
#include <heapra/Data/Heapra/Prio/Max/Internals.hpp>
#include <heapra/Data/Heapra/Prio/Min.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace {
template <class T>
void roundTrip(std::string_view text) {
  std::optional<T> v = platform::readMaybeUtf8<T>(text);
  if (!v) return;
  const platform::String shown = platform::show(*v);
  std::optional<T> back = platform::readMaybe<T>(shown);
  if (!back || platform::show(*back) != shown) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: roundTrip<heapra::MinQueue<std::int64_t>>(text); break;
    case 1: roundTrip<heapra::max::MaxQueue<std::int64_t>>(text); break;
    case 2: roundTrip<heapra::binomialqueue::MinQueue<std::int64_t>>(text); break;
    case 3: roundTrip<heapra::prio::MinHeapra<std::int64_t, std::int64_t>>(text); break;
    default: roundTrip<heapra::prio::max::MaxHeapra<std::int64_t, std::int64_t>>(text); break;
  }
  return 0;
}
