/*
 * Holds the compiled code of the four path rule sets, the step between a Windows string's bytes
 * and the 16-bit units those rules work on, and the search path lookup for both rule sets.
 */
#include <routel/System/Routel/Internal.hpp>

#include <platform/System/Environment.hpp>
#include <platform/System/IO/Error.hpp>
#include <routel/System/Routel/Internal/Convert.hpp>
#include <routel/System/Routel/Posix.hpp>
#include <routel/System/Routel/Windows.hpp>

namespace routel::detail {

// This list has to match the extern template declarations in the header: a rule set declared there
// but not instantiated here would fail to link.
template struct PathRules<false, char32_t>;
template struct PathRules<true, char32_t>;
template struct PathRules<false, char>;
template struct PathRules<true, char16_t>;

std::u16string windowsUnits(const ShortByteString& s) {
  checkEven(s);
  std::u16string units(s.size() / 2, u'\0');
  const Word8* b = s.data();
  // Unit i comes from bytes 2i and 2i + 1, low byte first: 0x41, 0x01 becomes 0x0141.
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(decodeWord16LERaw(b[2 * i], b[2 * i + 1]));
  return units;
}

ShortByteString windowsBytes(std::u16string_view units) {
  return ShortByteString::create(static_cast<Int>(units.size() * 2), [&](Word8* out) {
    for (std::size_t i = 0; i < units.size(); ++i) {
      auto [low, high] = encodeWord16LERaw(static_cast<Word16>(units[i]));
      out[2 * i] = low;
      out[2 * i + 1] = high;
    }
  });
}

namespace {
// The environment's PATH; unset raises the does-not-exist error of the environment lookup.
String searchPathVariable() {
  auto value = platform::lookupEnv(std::u32string_view(U"PATH"));
  if (!value)
    platform::ioError(platform::IOError(nullptr, platform::IOErrorType::NoSuchThing, U"getEnv",
                                        U"no environment variable", std::nullopt, String(U"PATH")));
  return *value;
}
}  // namespace

}  // namespace routel::detail

namespace routel::Posix {
std::vector<Routel> getSearchPath() { return splitSearchPath(detail::searchPathVariable()); }
}  // namespace routel::Posix

namespace routel::Windows {
// The variable read is the same for both rule sets; only the splitting differs. An empty value
// gives one entry, ".", under the POSIX rules and no entry here.
std::vector<Routel> getSearchPath() { return splitSearchPath(detail::searchPathVariable()); }
}  // namespace routel::Windows
