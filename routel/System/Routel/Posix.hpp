#pragma once
// File paths under POSIX rules: '/' is the only separator, ':' divides search paths, the
// drive is the leading run of '/'.
//
// Every operation takes and returns character strings (`Routel`, a `String`); the same
// names also take `PosixString` and `OsString` (the rules over bytes). The constants here are
// characters; their byte forms are in routel::Posix::ospath.
//
//   combine (also `/` for String after `using routel::Posix::operator/`), joinPath,
//   addExtension (`<.>`), replaceExtension (`-<.>`), equalRoutel, …
//   getSearchPath()  the environment's PATH split by these rules; PATH unset raises the
//                    does-not-exist IOError
// Lists are vectors: splitSearchPath cuts its whole input at once.
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <routel/System/Routel/Internal/Convert.hpp>

namespace routel::Posix {

using Routel = platform::String;

inline constexpr Char pathSeparator = U'/';
inline constexpr std::u32string_view pathSeparators = U"/";
inline constexpr Char searchPathSeparator = U':';
inline constexpr Char extSeparator = U'.';
constexpr bool isPathSeparator(Char c) noexcept { return c == U'/'; }
constexpr bool isSearchPathSeparator(Char c) noexcept { return c == U':'; }
constexpr bool isExtSeparator(Char c) noexcept { return c == U'.'; }
constexpr bool isPathSeparator(PosixChar c) noexcept { return c.getPosixChar == '/'; }
constexpr bool isSearchPathSeparator(PosixChar c) noexcept { return c.getPosixChar == ':'; }
constexpr bool isExtSeparator(PosixChar c) noexcept { return c.getPosixChar == '.'; }

namespace ospath {
inline constexpr PosixChar pathSeparator{'/'};
inline constexpr std::array<PosixChar, 1> pathSeparators{PosixChar{'/'}};
inline constexpr PosixChar searchPathSeparator{':'};
inline constexpr PosixChar extSeparator{'.'};
}  // namespace ospath

#define ROUTEL_RULES_WINDOWS false
#include <routel/System/Routel/Internal/Operations.inc>
#undef ROUTEL_RULES_WINDOWS

std::vector<Routel> getSearchPath();

// `a / b` is `combine a b` (`</>`).
inline Routel operator/(const Routel& a, const Routel& b) { return combine(a, b); }

}  // namespace routel::Posix
