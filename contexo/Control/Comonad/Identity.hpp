#pragma once
// The identity comonad in one include: the comonad classes and combinators, the platform's
// `Identity` (a comonad here) and the identity transformer. Defines nothing of its own.
#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Trans/Identity.hpp>
#include <platform/Data/Functor/Identity.hpp>

namespace contexo {
using platform::Identity;
using platform::IdentityTag;
}  // namespace contexo
