// libFuzzer target for tParm. Not part of the test program; scripts/fuzz.sh builds and runs
// it (clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -I. <this file> -lcapsdb
// -lstrata-platform -ltinfo). Input: byte 0 the parameter count, bytes 1-18 nine 16-bit
// little-endian parameters, the rest the capability string (bytes as Latin-1).
// Checks: substitution never crashes nor throws; with parameters that are addresses of a
// marker string, a string let through never prints the marker (the library would have
// taken a parameter as a string).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <capsdb/System/Console/Terminfo.hpp>

#include "../terminfo_fixture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static capsdb::Terminal t = [] {
    fixture::install({{"t-fuzz", {}, {{"cols", 80}}, {{"cuu", "\x1b[%p1%dA"}}}});
    return capsdb::setupTerm(U"t-fuzz");
  }();
  static const char marker[] = "MARKER";
  std::vector<capsdb::Int> params;
  const std::size_t count = size == 0 ? 0 : data[0] % 10;
  for (std::size_t i = 0; i < count && 2 * i + 2 < size; ++i)
    params.push_back(static_cast<std::int16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8)));
  capsdb::String cap;
  for (std::size_t i = 19; i < size; ++i) cap.push_back(data[i]);
  (void)capsdb::tParm(cap, t)(params);
  const std::vector<capsdb::Int> addresses(9, static_cast<capsdb::Int>(reinterpret_cast<std::intptr_t>(marker)));
  capsdb::String out = capsdb::tParm(cap, t)(addresses);
  if (out.find(U"MARK") != capsdb::String::npos && cap.find(U"MARK") == capsdb::String::npos) std::abort();
  return 0;
}
