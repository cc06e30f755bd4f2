/*
 * Stops with a fixed message when a positional index is out of bounds.
 */
#include <horolo/Data/Time/Calendar/Numbered.hpp>

namespace horolo::detail {

void arrayIndexError() { platform::error("Error in array index"); }

}  // namespace horolo::detail
