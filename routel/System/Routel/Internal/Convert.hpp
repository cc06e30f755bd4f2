#pragma once
// How each string type reaches the path rules: `Bind<Windows, P>` names the rule set's
// `PathRules` for P's units, reads a P as a view (`in`) and turns results back into P
// (`out`, and the pair, list and optional forms).
//
//   String         the characters themselves
//   PosixString    the bytes in place (no copy)
//   OsString       as its PosixString
//   WindowsString  the 16-bit units, read low byte first; a byte count that is odd stops
//                  with the odd-length failure of the 16-bit unit layer before any unit is read
#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/String.hpp>
#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>
#include <routel/System/OsString/Internal/Types/Hidden.hpp>
#include <routel/System/Routel/Internal.hpp>

namespace routel::detail {

template <class P>
struct Repr;

template <>
struct Repr<platform::String> {
  using Unit = char32_t;
  static std::u32string_view in(const platform::String& s) noexcept { return s; }
  static platform::String out(std::u32string s) noexcept { return s; }
  static platform::String out(std::u32string_view s) { return platform::String(s); }
};
template <>
struct Repr<PosixString> {
  using Unit = char;
  static std::string_view in(const PosixString& s) noexcept { return s.getPosixString.view(); }
  static PosixString out(std::string_view s) { return PosixString{ShortByteString::pack(s)}; }
};
template <>
struct Repr<OsString> {
  using Unit = char;
  static std::string_view in(const OsString& s) noexcept { return s.getOsString.getPosixString.view(); }
  static OsString out(std::string_view s) { return OsString{PosixString{ShortByteString::pack(s)}}; }
};
std::u16string windowsUnits(const ShortByteString& s);
ShortByteString windowsBytes(std::u16string_view units);
template <>
struct Repr<WindowsString> {
  using Unit = char16_t;
  static std::u16string in(const WindowsString& s) { return windowsUnits(s.getWindowsString); }
  static WindowsString out(std::u16string_view s) { return WindowsString{windowsBytes(s)}; }
};

// The string types each rule set takes.
template <bool Windows, class P>
concept RuleSetPath = std::same_as<P, platform::String> ||
                      (Windows ? std::same_as<P, WindowsString>
                               : (std::same_as<P, PosixString> || std::same_as<P, OsString>));

template <bool Windows, class P>
struct Bind {
  using R = PathRules<Windows, typename Repr<P>::Unit>;
  static decltype(auto) in(const P& p) { return Repr<P>::in(p); }
  static P out(const typename R::Str& s) { return Repr<P>::out(s); }
  static std::pair<P, P> out(const typename R::Split& s) { return {out(s.first), out(s.second)}; }
  static std::optional<std::pair<P, P>> out(const std::optional<typename R::Split>& s) {
    if (!s) return std::nullopt;
    return out(*s);
  }
  static std::optional<P> out(const std::optional<typename R::Str>& s) {
    if (!s) return std::nullopt;
    return out(*s);
  }
  static std::vector<P> out(const std::vector<typename R::Str>& v) {
    std::vector<P> r;
    r.reserve(v.size());
    for (const auto& s : v) r.push_back(out(s));
    return r;
  }
  // The pieces of splitPath, each made straight from the units it spans.
  template <class Units>
  static std::vector<P> splitPath(const Units& units) {
    const typename R::View v(units);
    std::size_t count = 0;
    R::forEachPathPiece(v, [&count](auto, auto) { ++count; });
    std::vector<P> r;
    r.reserve(count);
    R::forEachPathPiece(v, [&](auto a, auto b) { r.push_back(Repr<P>::out(v.substr(a, b - a))); });
    return r;
  }
  // The units of every element of a list, held for the length of one call.
  static std::vector<typename R::Str> ins(const std::vector<P>& ps) {
    std::vector<typename R::Str> r;
    r.reserve(ps.size());
    for (const auto& p : ps) r.emplace_back(in(p));
    return r;
  }
};

}  // namespace routel::detail
