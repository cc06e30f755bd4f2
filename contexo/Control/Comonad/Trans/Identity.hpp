#pragma once
// The identity comonad transformer: the platform's `IdentityT` with its comonad instances
// (contexo/Control/Comonad.hpp), `lower` and `cohoist`. Defines nothing of its own.
#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <platform/Control/Monad/Trans/Identity.hpp>

namespace contexo {
using platform::IdentityT;
using platform::IdentityTTag;
}  // namespace contexo
