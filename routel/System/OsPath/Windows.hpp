#pragma once
// File paths as `WindowsString` under Windows rules, whatever the platform: the names of
// routel::Windows taking and returning `WindowsString`; the unit constants (`WindowsChar`)
// are in routel::Windows::ospath. `a / b` is `combine a b` (`</>`).
#include <routel/System/OsPath/Windows/Internal.hpp>

namespace routel {
inline WindowsString operator/(const WindowsString& a, const WindowsString& b) { return Windows::combine(a, b); }
}  // namespace routel
