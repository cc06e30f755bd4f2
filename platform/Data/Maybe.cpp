/*
 * Holds the out-of-line failure path of the `fromJust` template.
 */
#include <platform/Data/Maybe.hpp>

#include <platform/Control/Exception.hpp>
#include <platform/Text/FixedTexts.hpp>

namespace platform::detail {

// Must not return, as `fromJust` dereferences right after.
void fromJustNothing() { error(texts::fromJustNothing); }

}  // namespace platform::detail
