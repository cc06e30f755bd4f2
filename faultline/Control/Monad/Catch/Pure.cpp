/*
 * Makes the exceptions that a CatchT carries as Left for empty and fail, and the error stop for
 * mfix.
 */
#include <faultline/Control/Monad/Catch/Pure.hpp>

namespace faultline::detail {

// The object is never deleted, so the reference stays valid even during static destruction.
const SomeException& emptyException() {
  static const SomeException* const shared = new SomeException(platform::toException(platform::userError(String())));
  return *shared;
}

SomeException failException(const String& message) { return platform::toException(platform::userError(message)); }

void emptyMfixArgument(std::source_location where) {
  platform::error(U"empty mfix argument",
                  platform::callSite(U"error", platform::srcLoc("faultline", "Control.Monad.Catch.Pure", where)));
}

}  // namespace faultline::detail
