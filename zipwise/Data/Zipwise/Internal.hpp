#pragma once
// Every alignment class, default, derived operation and instance of the library.
#include <zipwise/Data/Zipwise/Internal/Classes.hpp>
#include <zipwise/Data/Zipwise/Internal/HashMap.hpp>
#include <zipwise/Data/Zipwise/Internal/Ordered.hpp>
#include <zipwise/Data/Zipwise/Internal/Standard.hpp>
#include <zipwise/Data/Zipwise/Internal/Stream.hpp>
#include <zipwise/Data/Zipwise/Internal/Vector.hpp>

namespace zipwise::detail {
// Stops with "Data.Align: internal error: " followed by `what`.
[[noreturn]] void oops(const char* what);
}  // namespace zipwise::detail
