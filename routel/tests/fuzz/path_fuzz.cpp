// libFuzzer target for the path repair and normalisation of all four rule sets. Not part of
// the test program; build it with clang, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. routel/tests/fuzz/path_fuzz.cpp
//     -L<build>/lib -lroutel -lfaultline -lstrata-platform
// Checks: makeValid always gives a valid path and keeps valid ones; normalise never gives
// the empty path; nothing throws except the odd-length failure of a WindowsString.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <routel/System/Routel/Posix.hpp>
#include <routel/System/Routel/Windows.hpp>

namespace {

template <class P, bool Windows>
void check(const P& p) {
  auto valid = [](const P& x) {
    if constexpr (Windows) {
      return routel::Windows::isValid(x);
    } else {
      return routel::Posix::isValid(x);
    }
  };
  P fixed, normal;
  if constexpr (Windows) {
    fixed = routel::Windows::makeValid(p);
    normal = routel::Windows::normalise(p);
  } else {
    fixed = routel::Posix::makeValid(p);
    normal = routel::Posix::normalise(p);
  }
  if (!valid(fixed)) std::abort();
  if (valid(p) && !(fixed == p)) std::abort();
  if (normal == P{}) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::String chars;
  for (unsigned char c : bytes) chars.push_back(c);
  check<platform::String, false>(chars);
  check<platform::String, true>(chars);
  check<routel::PosixString, false>(routel::PosixString{platform::ShortByteString::pack(bytes)});
  if (size % 2 == 0) check<routel::WindowsString, true>(routel::WindowsString{platform::ShortByteString::pack(bytes)});
  return 0;
}
