// libFuzzer target for the UUID readers. Not part of the test program; scripts/fuzz.sh builds
// and runs it. Checks: the text, byte-string and shown-form readers never throw; a UUID read
// prints and reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include <platform/Text/Read.hpp>
#include <snowmark/Data/UUID/Types.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::String text;
  for (std::size_t i = 0; i < size; ++i) text.push_back(char32_t(data[i]));
  const platform::ByteString bytes = platform::ByteString::pack(std::span<const std::uint8_t>(data, size));
  std::optional<snowmark::UUID> a = snowmark::fromString(text);
  std::optional<snowmark::UUID> b = snowmark::fromASCIIBytes(bytes);
  std::optional<snowmark::UUID> c = platform::readMaybe<snowmark::UUID>(text);
  if (a != b) std::abort();
  if (a && snowmark::fromString(snowmark::toString(*a)) != a) std::abort();
  if (c && platform::readMaybe<snowmark::UUID>(platform::show(*c)) != c) std::abort();
  return 0;
}
