/*
 * Lets one test body run against both rule sets and their string types. A test receives one of the
 * tag types, builds its inputs from narrow text with mk, and calls an operation through PATH_CALL,
 * which picks the namespace from the tag at compile time. The result then passes through txt, so
 * expected values can be plain narrow strings or bools. A result that must go into another
 * operation has to be kept in its own type or rebuilt with mk, because PATH_CALL hands back the
 * converted form.
 */
#pragma once
// Shared pieces of the path tests: the four rule sets as test types, and conversions of
// ASCII text to and from each string type (one character, byte or 16-bit unit per char).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <routel/System/OsPath.hpp>
#include <routel/System/Routel/Posix.hpp>
#include <routel/System/Routel/Windows.hpp>

namespace pathtest {

using platform::String;
using routel::PosixString;
using routel::WindowsString;

// A tag with no objects: windows picks the namespace and the table of expected values, and P is
// the string type to build.
struct PosixChars {
  static constexpr bool windows = false;
  using P = String;
};
struct PosixBytes {
  static constexpr bool windows = false;
  using P = PosixString;
};
struct WindowsChars {
  static constexpr bool windows = true;
  using P = String;
};
struct WindowsUnits {
  static constexpr bool windows = true;
  using P = WindowsString;
};
using RuleSets = ::testing::Types<PosixChars, PosixBytes, WindowsChars, WindowsUnits>;

// Gives the typed suites readable names in place of type indexes. The last type is the fallback,
// so a new tag needs its own line above it.
class RuleSetNames {
 public:
  template <class T>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<T, PosixChars>) return "PosixChars";
    if constexpr (std::is_same_v<T, PosixBytes>) return "PosixBytes";
    if constexpr (std::is_same_v<T, WindowsChars>) return "WindowsChars";
    return "WindowsUnits";
  }
};

template <class P>
P mk(std::string_view s) {
  if constexpr (std::is_same_v<P, String>) {
    String r;
    // The cast keeps a char of 0x80 or more from being sign-extended into a huge code point where
    // char is signed.
    for (char c : s) r.push_back(static_cast<unsigned char>(c));
    return r;
  } else if constexpr (std::is_same_v<P, PosixString>) {
    return PosixString{platform::ShortByteString::pack(s)};
  } else if constexpr (std::is_same_v<P, routel::OsString>) {
    return routel::OsString{PosixString{platform::ShortByteString::pack(s)}};
  } else {
    // Each char becomes a 16-bit unit, low byte first with a zero high byte: 'a' is stored as 61
    // 00. The view carries its length, so embedded NULs survive.
    std::string bytes;
    for (char c : s) {
      bytes.push_back(c);
      bytes.push_back('\0');
    }
    return WindowsString{platform::ShortByteString::pack(std::string_view(bytes))};
  }
}

inline std::string txt(const String& s) {
  std::string r;
  // A character that does not fit one byte shows as '#', so two different wide characters give the
  // same text. Tests that depend on such characters should compare the strings themselves.
  for (char32_t c : s) r.push_back(c < 0x100 ? static_cast<char>(c) : '#');
  return r;
}
inline std::string txt(const PosixString& s) { return std::string(s.getPosixString.view()); }
inline std::string txt(const routel::OsString& s) { return txt(s.getOsString); }
inline std::string txt(const WindowsString& s) {
  std::string r;
  auto b = s.getWindowsString.view();
  // Reads one unit per step. The bound i + 1 keeps the high byte inside the buffer, so an odd last
  // byte would be left out.
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) r.push_back(b[i + 1] == 0 ? b[i] : '#');
  return r;
}
// Lets PATH_CALL and the nested conversions take predicates as well as operations that return
// strings.
inline bool txt(bool b) { return b; }
template <class A, class B>
auto txt(const std::pair<A, B>& p) {
  return std::make_pair(txt(p.first), txt(p.second));
}
template <class A>
auto txt(const std::vector<A>& v) {
  // The call to front() only names the element type and is not evaluated, so an empty vector is
  // fine.
  std::vector<decltype(txt(v.front()))> r;
  for (const auto& x : v) r.push_back(txt(x));
  return r;
}
template <class A>
auto txt(const std::optional<A>& o) -> std::optional<decltype(txt(*o))> {
  if (!o) return std::nullopt;
  return txt(*o);
}

// One expected value per rule-set family; std::nullopt where the case belongs to the other.
template <class T>
struct Both {
  std::optional<T> posix;
  std::optional<T> windows;
};
template <class T>
Both<T> all(T v) {
  return {v, v};
}
template <class T>
const std::optional<T>& pick(bool windows, const Both<T>& b) {
  return windows ? b.windows : b.posix;
}

using Pair = std::pair<std::string, std::string>;
using Strings = std::vector<std::string>;

}  // namespace pathtest

// The operation NAME of the rule set R, applied to the arguments, its result as text.
#define PATH_CALL(R, NAME, ...)                                   \
  ::pathtest::txt([&]() {                                         \
    if constexpr (R::windows) {                                   \
      return ::routel::Windows::NAME(__VA_ARGS__);                \
    } else {                                                      \
      return ::routel::Posix::NAME(__VA_ARGS__);                  \
    }                                                             \
  }())
