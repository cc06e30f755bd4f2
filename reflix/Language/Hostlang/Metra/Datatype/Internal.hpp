#pragma once
// Two fixed global names: the equality constraint constructor and the kind of ordinary types.
#include <platform/Language/Reflect/Name.hpp>

namespace reflix {

// "~", a type-constructor name of the built-in types module (package "base", module
// "Prelude", where the type representations put the built-in types).
platform::Name eqTypeName();
// "*", a type-constructor name of the primitive module (package "base", module "Prim", where
// the type representations put the kind of ordinary types).
platform::Name starKindName();

}  // namespace reflix
