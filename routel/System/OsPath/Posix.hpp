#pragma once
// File paths as `PosixString` under POSIX rules, whatever the platform: the names of
// routel::Posix taking and returning `PosixString`; the unit constants (`PosixChar`) are in
// routel::Posix::ospath. `a / b` is `combine a b` (`</>`).
#include <routel/System/OsPath/Posix/Internal.hpp>

namespace routel {
inline PosixString operator/(const PosixString& a, const PosixString& b) { return Posix::combine(a, b); }
}  // namespace routel
