// libFuzzer target for the digit-string conversions. Not part of the test program;
// scripts/fuzz.sh builds and runs it. Byte 0 chooses the alphabet: the ten digits only (the
// numeral path) or any byte (each unit counts as its code minus 48). Checks: the byte string,
// character string and text conversions all give the value of a digit-by-digit fold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <digitize/Data/Integer/Conversion.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool digitsOnly = data[0] % 2 == 0;
  std::vector<std::uint8_t> units;
  for (std::size_t i = 1; i < size; ++i) units.push_back(digitsOnly ? std::uint8_t('0' + data[i] % 10) : data[i]);

  platform::Integer expected(0);
  platform::String chars;
  for (std::uint8_t u : units) {
    expected = expected * platform::Integer(10) + platform::Integer(static_cast<int>(u) - 48);
    chars.push_back(char32_t(u));
  }
  const platform::ByteString bytes = platform::ByteString::pack(std::span<const std::uint8_t>(units));
  if (!(digitize::byteStringToInteger(bytes) == expected)) std::abort();
  if (!(digitize::stringToInteger(chars) == expected)) std::abort();
  if (digitsOnly && !(digitize::textToInteger(platform::Text(std::u32string_view(chars))) == expected)) std::abort();
  return 0;
}
