#pragma once
// File paths under Windows rules: '\\' (preferred) and '/' are separators, ';' divides
// search paths, drives are letters with ':', shares ("\\\\server\\") and the long forms
// ("\\\\?\\C:\\", "\\\\?\\UNC\\server\\").
//
// Every operation takes and returns character strings (`Routel`, a `String`); the same
// names also take `WindowsString` (the rules over 16-bit units; a string of odd byte count
// stops with the odd-length failure). The constants here are characters; their 16-bit forms
// are in routel::Windows::ospath. Names compare without regard to case in equalRoutel and
// makeRelative: per character for String, per 16-bit unit for WindowsString.
//
//   combine (also `/` for String after `using routel::Windows::operator/`), joinPath,
//   addExtension (`<.>`), replaceExtension (`-<.>`), equalRoutel, …
//   readDriveLetter, readDriveUNC, readDriveShare, readDriveShareName, addSlash
//   toLower          (WindowsChar) the unit case folding of equalRoutel
//   getSearchPath()  the environment's PATH split by these rules; PATH unset raises the
//                    does-not-exist IOError
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <routel/System/Routel/Internal/Convert.hpp>

namespace routel::Windows {

using Routel = platform::String;

inline constexpr Char pathSeparator = U'\\';
inline constexpr std::u32string_view pathSeparators = U"\\/";
inline constexpr Char searchPathSeparator = U';';
inline constexpr Char extSeparator = U'.';
constexpr bool isPathSeparator(Char c) noexcept { return c == U'\\' || c == U'/'; }
constexpr bool isSearchPathSeparator(Char c) noexcept { return c == U';'; }
constexpr bool isExtSeparator(Char c) noexcept { return c == U'.'; }
constexpr bool isPathSeparator(WindowsChar c) noexcept { return c.getWindowsChar == '\\' || c.getWindowsChar == '/'; }
constexpr bool isSearchPathSeparator(WindowsChar c) noexcept { return c.getWindowsChar == ';'; }
constexpr bool isExtSeparator(WindowsChar c) noexcept { return c.getWindowsChar == '.'; }

inline WindowsChar toLower(WindowsChar c) noexcept {
  return WindowsChar{static_cast<Word16>(detail::lowerUnit(static_cast<char16_t>(c.getWindowsChar)))};
}

namespace ospath {
inline constexpr WindowsChar pathSeparator{'\\'};
inline constexpr std::array<WindowsChar, 2> pathSeparators{WindowsChar{'\\'}, WindowsChar{'/'}};
inline constexpr WindowsChar searchPathSeparator{';'};
inline constexpr WindowsChar extSeparator{'.'};
}  // namespace ospath

#define ROUTEL_RULES_WINDOWS true
#include <routel/System/Routel/Internal/Operations.inc>
#undef ROUTEL_RULES_WINDOWS

// The drive readers: nothing when the form does not match.
#define ROUTEL_READER(NAME)                                       \
  template <class P>                                              \
    requires detail::RuleSetPath<true, P>                         \
  std::optional<std::pair<P, P>> NAME(const P& p) {               \
    using B = detail::Bind<true, P>;                              \
    return B::out(B::R::NAME(B::in(p)));                          \
  }
ROUTEL_READER(readDriveLetter)
ROUTEL_READER(readDriveUNC)
ROUTEL_READER(readDriveShare)
#undef ROUTEL_READER
// The server part of a share (n follows the two leading separators) and the rest.
template <class P>
  requires detail::RuleSetPath<true, P>
std::pair<P, P> readDriveShareName(const P& n) {
  using B = detail::Bind<true, P>;
  return B::out(B::R::readDriveShareName(B::in(n)));
}
// (a followed by the separators that begin xs, what follows them).
template <class P>
  requires detail::RuleSetPath<true, P>
std::pair<P, P> addSlash(const P& a, const P& xs) {
  using B = detail::Bind<true, P>;
  return B::out(B::R::addSlash(B::in(a), B::in(xs)));
}

std::vector<Routel> getSearchPath();

// `a / b` is `combine a b` (`</>`).
inline Routel operator/(const Routel& a, const Routel& b) { return combine(a, b); }

}  // namespace routel::Windows
