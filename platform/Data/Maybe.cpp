#include <platform/Data/Maybe.hpp>

#include <platform/Control/Exception.hpp>

namespace platform::detail {

void fromJustNothing() { error("Maybe.fromJust: Nothing"); }

}  // namespace platform::detail
