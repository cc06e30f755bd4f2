#pragma once
// The platform path types: a path is a platform string.
#include <routel/System/OsString/Internal/Types/Hidden.hpp>

namespace routel {
using OsPath = OsString;
}  // namespace routel
