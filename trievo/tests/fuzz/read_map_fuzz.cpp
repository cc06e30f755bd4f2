// libFuzzer target for reading hash maps and sets from their printed forms. Not part of the
// test program; scripts/fuzz.sh builds and runs it. The input is UTF-8 text (byte 0 chooses
// the type). Checks: the readers never throw; a reading is a valid trie, and it prints and
// reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <trievo/Data/HashMap/Lazy.hpp>
#include <trievo/Data/HashMap/Internal/Debug.hpp>
#include <trievo/Data/HashSet.hpp>

namespace {
template <class K, class V>
bool valid(const trievo::HashMap<K, V>& m) { return trievo::valid(m).isValid; }
template <class A>
bool valid(const trievo::HashSet<A>& s) { return trievo::valid(s.asMap()).isValid; }

template <class T>
void roundTrip(std::string_view text) {
  std::optional<T> v = platform::readMaybeUtf8<T>(text);
  if (!v) return;
  if (!valid(*v)) std::abort();
  std::optional<T> back = platform::readMaybe<T>(platform::show(*v));
  if (!back || !(*back == *v)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: roundTrip<trievo::HashMap<std::int64_t, std::int64_t>>(text); break;
    case 1: roundTrip<trievo::HashSet<std::int64_t>>(text); break;
    default: roundTrip<trievo::HashMap<std::int64_t, trievo::HashSet<std::int64_t>>>(text); break;
  }
  return 0;
}
