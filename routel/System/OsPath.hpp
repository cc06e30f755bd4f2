#pragma once
// File paths as platform strings (`OsPath`, the same type as `OsString`) under the rules of
// this platform, the POSIX rules: the names of routel/System/Routel.hpp taking and
// returning `OsPath`. The unit constants are `OsChar`s in routel::ospath; `a / b` is
// `combine a b` (`</>`), found for OsPath, PosixString and WindowsString by their namespace,
// each under its own rule set.
#include <array>

#include <routel/System/OsPath/Posix.hpp>
#include <routel/System/OsPath/Types.hpp>
#include <routel/System/OsPath/Windows.hpp>
#include <routel/System/Routel.hpp>

namespace routel {

namespace ospath {
inline constexpr OsChar pathSeparator{Posix::ospath::pathSeparator};
inline constexpr std::array<OsChar, 1> pathSeparators{OsChar{Posix::ospath::pathSeparator}};
inline constexpr OsChar searchPathSeparator{Posix::ospath::searchPathSeparator};
inline constexpr OsChar extSeparator{Posix::ospath::extSeparator};
}  // namespace ospath

constexpr bool isPathSeparator(OsChar c) noexcept { return Posix::isPathSeparator(c.getOsChar); }
constexpr bool isSearchPathSeparator(OsChar c) noexcept { return Posix::isSearchPathSeparator(c.getOsChar); }
constexpr bool isExtSeparator(OsChar c) noexcept { return Posix::isExtSeparator(c.getOsChar); }

inline OsPath operator/(const OsPath& a, const OsPath& b) { return Posix::combine(a, b); }

}  // namespace routel
