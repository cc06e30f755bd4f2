/*
 * Turns a wrong-side access into an error whose text names both sides.
 */
#include <platform/Data/Either.hpp>

#include <platform/Control/Exception.hpp>

namespace platform::detail {

void eitherWrongSide(bool wantedLeft) {
  error(wantedLeft ? "Either.leftValue: Right" : "Either.rightValue: Left");
}

}  // namespace platform::detail
