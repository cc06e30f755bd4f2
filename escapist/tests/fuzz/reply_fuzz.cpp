// libFuzzer target for the terminal reply parsers. Not part of the test program;
// scripts/fuzz.sh builds and runs it. Byte 0 chooses the parser (cursor position, or the
// layer colour of the foreground or background); the rest is the reply, one character per
// byte. Checks: the parsers never throw (nor overflow), and every reading's rest is a suffix
// of the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <escapist/System/Console/ANSI.hpp>

namespace {
bool isSuffix(const platform::String& rest, const std::u32string& reply) {
  return rest.size() <= reply.size() && reply.compare(reply.size() - rest.size(), rest.size(), rest) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::u32string reply;
  for (std::size_t i = 1; i < size; ++i) reply.push_back(char32_t(data[i]));
  if (data[0] % 3 == 0) {
    for (const auto& [position, rest] : escapist::cursorPosition(reply))
      if (!isSuffix(rest, reply)) std::abort();
  } else {
    const auto layer = data[0] % 3 == 1 ? escapist::ConsoleLayer::Foreground : escapist::ConsoleLayer::Background;
    for (const auto& [rgb, rest] : escapist::layerColor(layer, reply))
      if (!isSuffix(rest, reply)) std::abort();
  }
  return 0;
}
