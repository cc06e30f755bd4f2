/*
 * Reports the library's internal errors through `platform::error`.
 */
#include <zipwise/Data/Zipwise/Internal.hpp>

namespace zipwise::detail {

// `what` must not be null, as std::string concatenation reads it.
void oops(const char* what) {
  platform::error(std::string("Data.Align: internal error: ") + what);
}

}  // namespace zipwise::detail
