#pragma once
// Two fixed global names: the equality constraint constructor and the kind of ordinary types.
#include <platform/Language/Reflect/Name.hpp>

namespace reflix {

// "~", a type-constructor name of the built-in types module.
platform::Name eqTypeName();
// "*", a type-constructor name of the primitive module.
platform::Name starKindName();

}  // namespace reflix
